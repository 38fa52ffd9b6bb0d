// A dBase III/IV file read through shapelib's DBF functions.

#include "maintenance/importsource.h"
#include "maintenance/importtext.h"
#include "platform/decimal.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <shapefil.h>

namespace qv {

namespace {

// shapelib reads a record with a seek and a read of its own; through these hooks it reads from
// the file mapped in memory instead, without a system call per record. Read-only.
struct MappedFile {
    QFile file;
    const uchar* data = nullptr;
    QByteArray copy;   // when the file cannot be mapped
    SAOffset size = 0;
    SAOffset pos = 0;
};

SAFile mappedOpen(const char* name, const char* access)
{
    if (access && (std::strchr(access, 'w') || std::strchr(access, '+') || std::strchr(access, 'a')))
        return nullptr;
    auto* f = new MappedFile;
    f->file.setFileName(QFile::decodeName(name));
    if (!f->file.open(QIODevice::ReadOnly)) {
        delete f;
        return nullptr;
    }
    f->size = SAOffset(f->file.size());
    f->data = f->size > 0 ? f->file.map(0, qint64(f->size)) : nullptr;
    if (!f->data && f->size > 0) {
        f->copy = f->file.readAll();
        f->data = reinterpret_cast<const uchar*>(f->copy.constData());
        f->size = SAOffset(f->copy.size());
    }
    return reinterpret_cast<SAFile>(f);
}

SAOffset mappedRead(void* p, SAOffset size, SAOffset nmemb, SAFile file)
{
    auto* f = reinterpret_cast<MappedFile*>(file);
    if (size == 0 || f->pos >= f->size)
        return 0;
    const SAOffset items = std::min(nmemb, (f->size - f->pos) / size);
    std::memcpy(p, f->data + f->pos, items * size);
    f->pos += items * size;
    return items;
}

SAOffset mappedWrite(void*, SAOffset, SAOffset, SAFile) { return 0; }

SAOffset mappedSeek(SAFile file, SAOffset offset, int whence)
{
    auto* f = reinterpret_cast<MappedFile*>(file);
    switch (whence) {
    case SEEK_SET: f->pos = offset; break;
    case SEEK_CUR: f->pos += offset; break;
    case SEEK_END: f->pos = f->size + offset; break;
    default: return SAOffset(-1);
    }
    return 0;
}

SAOffset mappedTell(SAFile file) { return reinterpret_cast<MappedFile*>(file)->pos; }
int mappedFlush(SAFile) { return 0; }
int mappedClose(SAFile file)
{
    delete reinterpret_cast<MappedFile*>(file);
    return 0;
}
int mappedRemove(const char*) { return -1; }
void mappedError(const char*) {}
double mappedAtof(const char* s) { return std::atof(s); }

SAHooks mappedHooks()
{
    SAHooks h;
    SASetupDefaultHooks(&h);
    h.FOpen = mappedOpen;
    h.FRead = mappedRead;
    h.FWrite = mappedWrite;
    h.FSeek = mappedSeek;
    h.FTell = mappedTell;
    h.FFlush = mappedFlush;
    h.FClose = mappedClose;
    h.Remove = mappedRemove;
    h.Error = mappedError;
    h.Atof = mappedAtof;
    return h;
}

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

// A character field holds one line. A control character inside it (a NUL left by a C program,
// a line break or a tab typed into a DOS form) becomes a space, a run of them one space: a
// code or a name never carries one into the archive, where it would break a list, a label or
// a mail header. *out receives the text; returns its length.
qsizetype oneLine(const char* raw, qsizetype length, QByteArray* out)
{
    out->resize(length);
    char* dst = out->data();
    qsizetype n = 0;
    bool control = false;
    for (qsizetype i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(raw[i]);
        if (b < 0x20 || b == 0x7F) {
            if (!control)
                dst[n++] = ' ';
            control = true;
            continue;
        }
        control = false;
        dst[n++] = char(b);
    }
    return n;
}

// What the header claims checked against the file itself: the records it declares must be
// there. Empty when they are; otherwise the reason, in Italian.
QString truncationOf(DBFHandle h, const QString& path, qint64 fileSize)
{
    const qint64 declared = DBFGetRecordCount(h);
    const qint64 header = h->nHeaderLength;
    const qint64 record = h->nRecordLength;
    if (declared < 0 || record <= 0 || header > fileSize)
        return QStringLiteral("Il file %1 è danneggiato: la sua intestazione non descrive un archivio dBase leggibile.").arg(path);
    const qint64 held = (fileSize - header) / record;
    if (held >= declared)
        return {};
    return QStringLiteral("Il file %1 è troncato o danneggiato: dichiara %2 record, ne contiene %3.")
        .arg(path, Decimal(declared).toItalianGrouped(0), Decimal(held).toItalianGrouped(0));
}

// The text of every character field of the records, for the code page guess: the first values
// that have a byte beyond ASCII are enough.
CodePageGuess guessOfRecords(DBFHandle h)
{
    CodePageJudge judge;
    const int count = DBFGetRecordCount(h);
    QByteArray line;
    for (int r = 0; r < count && !judge.enough(); ++r) {
        const char* record = DBFReadTuple(h, r);
        if (!record || record[0] == '*')
            continue;
        for (int i = 0; i < h->nFields; ++i) {
            if (h->pachFieldType[i] != 'C')
                continue;
            const char* raw = record + h->panFieldOffset[i];
            judge.add(line.constData(), oneLine(raw, h->panFieldSize[i], &line));
        }
    }
    return judge.result();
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
        const char* record = nullptr;
        // The whole record at once: the first byte marks a deleted record, the fields follow at
        // the offsets of the header.
        while (m_row < count) {
            record = DBFReadTuple(m_dbf, m_row);
            if (!record) {
                m_error = QStringLiteral("il record %1 non si può leggere, il file è troncato o danneggiato").arg(m_row + 1);
                return false;
            }
            if (record[0] != '*')
                break;
            ++m_row;
        }
        if (m_row >= count)
            return false;
        row->resize(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i) {
            const DbfColumn& c = m_columns.at(i);
            (*row)[i] = value(c, record + m_dbf->panFieldOffset[c.index], m_dbf->panFieldSize[c.index]);
        }
        ++m_row;
        return true;
    }

private:
    QVariant value(const DbfColumn& c, const char* raw, int width)
    {
        qsizetype start = 0;
        qsizetype end = width;
        while (end > 0 && (raw[end - 1] == ' ' || raw[end - 1] == '\0'))
            --end;
        if (c.native == 'C')
            return m_decoder.decode(m_line.constData(), oneLine(raw, end, &m_line));
        while (start < end && raw[start] == ' ')
            ++start;
        const QByteArray text = QByteArray::fromRawData(raw + start, end - start);
        switch (c.native) {
        case 'N': case 'F': {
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
            const QDate d = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
            return d.isValid() ? QVariant(d) : QVariant();
        }
        case 'L':
            switch (text.isEmpty() ? '?' : text.at(0)) {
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
    QByteArray m_line;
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

QString dbfEncodingCaption(const QString& charset)
{
    if (charset == QLatin1String("CP1252"))
        return QStringLiteral("Windows (1252)");
    if (charset == QLatin1String("CP850"))
        return QStringLiteral("DOS (850)");
    if (charset == QLatin1String("CP437"))
        return QStringLiteral("DOS (437)");
    return charset;
}

std::unique_ptr<TableSource> openDbfSource(const QString& path, DbfEncoding encoding, QString* error, DbfReading* reading)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = QStringLiteral("Il file %1 non esiste.").arg(path);
        return nullptr;
    }
    SAHooks hooks = mappedHooks();
    DBFHandle h = DBFOpenLL(QFile::encodeName(path).constData(), "rb", &hooks);
    if (!h) {
        *error = QStringLiteral("Il file %1 non è un archivio dBase leggibile.").arg(path);
        return nullptr;
    }
    // Nothing is reserved or read by the count in the header before the file shows it holds
    // that many records.
    if (const QString cut = truncationOf(h, path, info.size()); !cut.isEmpty()) {
        DBFClose(h);
        *error = cut;
        return nullptr;
    }
    DbfReading read;
    switch (encoding) {
    case DbfEncoding::Windows1252: read.charset = QStringLiteral("CP1252"); break;
    case DbfEncoding::Dos850: read.charset = QStringLiteral("CP850"); break;
    case DbfEncoding::Dos437: read.charset = QStringLiteral("CP437"); break;
    case DbfEncoding::Utf8: read.charset = QStringLiteral("UTF-8"); break;
    case DbfEncoding::Automatic:
        read.charset = dbfCharset(QString::fromLatin1(DBFGetCodePage(h)));
        read.origin = DbfReading::Origin::Declared;
        if (read.charset.isEmpty()) {
            // A file that declares nothing was written either by a DOS program (CP850 reads the
            // accented letters of Italian as CP437 does) or by a Windows one: its letters tell.
            const CodePageGuess guess = guessOfRecords(h);
            read.charset = QString::fromLatin1(guess.charset);
            read.origin = DbfReading::Origin::Guessed;
            if (guess.differing > 0) {
                const QString other = read.charset == QLatin1String("CP850") ? QStringLiteral("CP1252") : QStringLiteral("CP850");
                read.warning = QStringLiteral("Il file %1 non dichiara la sua codifica: è letto come %2, la più probabile. "
                                              "%3 valori contengono caratteri che in %4 si leggono in un altro modo, "
                                              "per esempio «%5», che in %4 sarebbe «%6».\n\n"
                                              "Se i nomi non appaiono giusti, scegliere la codifica in \"Codifica\".")
                                   .arg(info.fileName(), dbfEncodingCaption(read.charset))
                                   .arg(guess.differing)
                                   .arg(dbfEncodingCaption(other), guess.sample, guess.sampleOther);
            }
        }
        break;
    }
    if (reading)
        *reading = read;
    return std::make_unique<DbfSource>(h, info.completeBaseName(), read.charset.toLatin1());
}

} // namespace qv
