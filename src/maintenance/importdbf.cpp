// A dBase III/IV file read through shapelib's DBF functions.

#include "maintenance/importsource.h"
#include "maintenance/importtext.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <shapefil.h>

namespace qv {

namespace {

struct DbfColumn {
    SourceField field;
    int index = 0;
    char native = 'C';
};

// The code page of a dBase language byte (the Windows and DOS ones an Italian office meets).
QString charsetOfLanguageByte(int ldid)
{
    switch (ldid) {
    case 0x01: return QStringLiteral("CP437");
    case 0x02: return QStringLiteral("CP850");
    case 0x03: return QStringLiteral("CP1252");
    case 0x57: case 0x58: case 0x59: return QStringLiteral("CP1252");
    case 0x64: return QStringLiteral("CP852");
    case 0x66: return QStringLiteral("CP865");
    case 0x67: return QStringLiteral("CP861");
    case 0x6A: return QStringLiteral("CP737");
    case 0x6B: return QStringLiteral("CP857");
    case 0xC8: return QStringLiteral("CP1250");
    case 0xC9: return QStringLiteral("CP1251");
    case 0xCA: return QStringLiteral("CP1254");
    case 0xCB: return QStringLiteral("CP1253");
    default: return {};
    }
}

class DbfSource : public TableSource {
public:
    DbfSource(DBFHandle h, QString table, QByteArray charset)
        : m_dbf(h), m_table(std::move(table)), m_decoder(charset)
    {
        const int n = DBFGetFieldCount(h);
        for (int i = 0; i < n; ++i) {
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            int width = 0;
            int decimals = 0;
            DBFGetFieldInfo(h, i, name, &width, &decimals);
            DbfColumn c;
            c.index = i;
            c.native = DBFGetNativeFieldType(h, i);
            c.field.name = m_decoder.decode(name, qstrlen(name)).trimmed();
            c.field.size = width;
            switch (c.native) {
            case 'N': case 'F':
                c.field.kind = decimals == 0 && width <= 18 ? SourceField::Kind::Integer : SourceField::Kind::Number;
                break;
            case 'D': c.field.kind = SourceField::Kind::Date; break;
            case 'L': c.field.kind = SourceField::Kind::Logical; break;
            case 'C': c.field.kind = SourceField::Kind::Text; break;
            default: continue;   // memo and binary fields live in another file: not offered
            }
            m_columns.push_back(c);
        }
    }
    ~DbfSource() override { DBFClose(m_dbf); }

    QStringList tables() const override { return {m_table}; }
    bool openTable(const QString& table) override
    {
        if (table.compare(m_table, Qt::CaseInsensitive) != 0) {
            m_error = QStringLiteral("Tabella %1 non trovata").arg(table);
            return false;
        }
        m_row = 0;
        return true;
    }
    QList<SourceField> fields() const override
    {
        QList<SourceField> out;
        for (const DbfColumn& c : m_columns)
            out << c.field;
        return out;
    }
    qint64 rowCount() const override { return DBFGetRecordCount(m_dbf); }

    bool next(QVariantList* row) override
    {
        const int count = DBFGetRecordCount(m_dbf);
        while (m_row < count && DBFIsRecordDeleted(m_dbf, m_row))
            ++m_row;
        if (m_row >= count)
            return false;
        row->clear();
        row->reserve(m_columns.size());
        for (const DbfColumn& c : m_columns)
            row->append(value(c));
        ++m_row;
        return true;
    }

private:
    QVariant value(const DbfColumn& c)
    {
        const char* raw = DBFReadStringAttribute(m_dbf, m_row, c.index);
        if (!raw) {
            m_error = QStringLiteral("Record %1 illeggibile").arg(m_row + 1);
            return {};
        }
        switch (c.native) {
        case 'C': {
            qsizetype n = qstrlen(raw);
            while (n > 0 && raw[n - 1] == ' ')
                --n;
            return m_decoder.decode(raw, n);
        }
        case 'N': case 'F': {
            const QByteArray text = QByteArray(raw).trimmed();
            if (text.isEmpty() || text.startsWith('*'))
                return {};
            if (c.field.kind == SourceField::Kind::Integer) {
                bool ok = false;
                const qint64 v = text.toLongLong(&ok);
                if (ok)
                    return v;
            }
            return QString::fromLatin1(text);
        }
        case 'D': {
            const QDate d = QDate::fromString(QString::fromLatin1(QByteArray(raw).trimmed()),
                                              QStringLiteral("yyyyMMdd"));
            return d.isValid() ? QVariant(d) : QVariant();
        }
        case 'L':
            switch (raw[0]) {
            case 'T': case 't': case 'Y': case 'y': case 'S': case 's': return true;
            case 'F': case 'f': case 'N': case 'n': return false;
            default: return {};
            }
        default:
            return {};
        }
    }

    DBFHandle m_dbf;
    QString m_table;
    LegacyDecoder m_decoder;
    QList<DbfColumn> m_columns;
    int m_row = 0;
};

} // namespace

QString dbfCharset(const QString& declared)
{
    const QString d = declared.trimmed();
    if (d.startsWith(QLatin1String("LDID/")))
        return charsetOfLanguageByte(d.mid(5).toInt());
    bool digits = false;
    d.toInt(&digits);
    if (digits)
        return QStringLiteral("CP") + d;
    return d;
}

std::unique_ptr<TableSource> openDbfSource(const QString& path, DbfEncoding encoding, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("Il file %1 non esiste.").arg(path);
        return nullptr;
    }
    DBFHandle h = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!h) {
        *error = QStringLiteral("Il file %1 non è un archivio dBase leggibile.").arg(path);
        return nullptr;
    }
    QString charset;
    switch (encoding) {
    case DbfEncoding::Windows1252: charset = QStringLiteral("CP1252"); break;
    case DbfEncoding::Dos850: charset = QStringLiteral("CP850"); break;
    case DbfEncoding::Dos437: charset = QStringLiteral("CP437"); break;
    case DbfEncoding::Utf8: charset = QStringLiteral("UTF-8"); break;
    case DbfEncoding::Automatic:
        charset = dbfCharset(QString::fromLatin1(DBFGetCodePage(h)));
        // A file that declares nothing is most often a DOS file: CP850 reads the accented
        // letters of Italian (à è é ì ò ù) as CP437 does.
        if (charset.isEmpty())
            charset = QStringLiteral("CP850");
        break;
    }
    auto src = std::make_unique<DbfSource>(h, QFileInfo(path).completeBaseName(), charset.toLatin1());
    return src;
}

} // namespace qv
