// An Access archive read through libmdb. Text comes out of libmdb already in UTF-8 (libmdb
// decodes the archive's code page with iconv itself); dates are asked for in ISO form.

#include "maintenance/importsource.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <mdbtools.h>
#include <vector>

namespace qv {

namespace {

// Any column type not listed here, text and memo among them, is read as Text.
SourceField::Kind kindOf(int colType)
{
    switch (colType) {
    case MDB_BOOL: return SourceField::Kind::Logical;
    case MDB_BYTE: case MDB_INT: case MDB_LONGINT: return SourceField::Kind::Integer;
    case MDB_MONEY: case MDB_FLOAT: case MDB_DOUBLE: case MDB_NUMERIC: return SourceField::Kind::Number;
    case MDB_DATETIME: return SourceField::Kind::Date;
    case MDB_OLE: case MDB_BINARY: return SourceField::Kind::Binary;
    default: return SourceField::Kind::Text;
    }
}

class AccessSource : public TableSource {
public:
    explicit AccessSource(MdbHandle* mdb) : m_mdb(mdb)
    {
        // The date format is the one that value() parses for Date columns, and booleans come out
        // as digits so that value() can compare them with "1".
        mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
        mdb_set_boolean_fmt_numbers(mdb);
        mdb_set_bind_size(mdb, MDB_BIND_SIZE);
        // The catalog is read once here, and entries() walks it for every lookup.
        mdb_read_catalog(mdb, MDB_TABLE);
    }
    // The open table definition is freed before the handle it was read from is closed.
    ~AccessSource() override
    {
        closeTable();
        mdb_close(m_mdb);
    }

    // Tables whose names begin with "MSys", in any case, are left out.
    QStringList tables() const override
    {
        QStringList out;
        for (MdbCatalogEntry* e : entries()) {
            const QString name = QString::fromUtf8(e->object_name);
            if (!name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
                out << name;
        }
        return out;
    }

    // The first table whose name matches regardless of case is read. Each column gets its own
    // buffer of MDB_BIND_SIZE bytes, bound by its 1-based index, and every fetch writes the value
    // and its length there. The buffers are sized before binding and are not touched again until
    // the next openTable.
    bool openTable(const QString& table) override
    {
        closeTable();
        for (MdbCatalogEntry* e : entries()) {
            if (QString::fromUtf8(e->object_name).compare(table, Qt::CaseInsensitive) != 0)
                continue;
            m_table = mdb_read_table(e);
            if (!m_table)
                break;
            mdb_read_columns(m_table);
            mdb_rewind_table(m_table);
            const unsigned n = m_table->num_cols;
            m_buffers.assign(n, std::vector<char>(MDB_BIND_SIZE, 0));
            m_lengths.assign(n, 0);
            m_fields.clear();
            for (unsigned i = 0; i < n; ++i) {
                auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, i));
                mdb_bind_column(m_table, static_cast<int>(i + 1), m_buffers[i].data(), &m_lengths[i]);
                SourceField f;
                f.name = QString::fromUtf8(col->name);
                f.kind = kindOf(col->col_type);
                // Size in characters: a Jet 4 file stores two bytes per text character, so a
                // col_size of 100 gives 50; a Jet 3 file stores one.
                f.size = col->col_type == MDB_TEXT ? col->col_size / (IS_JET3(m_mdb) ? 1 : 2) : 0;
                m_fields << f;
            }
            return true;
        }
        // Reached both when no name matches and when the definition cannot be read.
        m_error = QStringLiteral("Tabella %1 non leggibile").arg(table);
        return false;
    }

    QList<SourceField> fields() const override { return m_fields; }
    qint64 rowCount() const override { return m_table ? m_table->num_rows : 0; }

    bool next(QVariantList* row) override
    {
        if (!m_table || !mdb_fetch_row(m_table))
            return false;
        row->clear();
        for (int i = 0; i < m_fields.size(); ++i)
            row->append(value(i));
        return true;
    }

private:
    QList<MdbCatalogEntry*> entries() const
    {
        QList<MdbCatalogEntry*> out;
        for (unsigned i = 0; m_mdb->catalog && i < m_mdb->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
            if (e->object_type == MDB_TABLE)
                out << e;
        }
        return out;
    }

    // Booleans are tested before the empty-length check, so an empty boolean reads false rather
    // than null. Numbers stay as their trimmed text. A date whose time is 00:00:00 becomes a
    // QDate, and any other becomes a QDateTime; unparsable text gives null.
    QVariant value(int i)
    {
        const int len = m_lengths[i];
        const char* raw = m_buffers[i].data();
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, i));
        if (col->col_type == MDB_BOOL)
            return QByteArray(raw, len).trimmed() == "1";
        if (len == 0)
            return {};
        const QByteArray bytes(raw, len);
        switch (m_fields.at(i).kind) {
        case SourceField::Kind::Text: return QString::fromUtf8(bytes);
        case SourceField::Kind::Integer: return bytes.trimmed().toLongLong();
        case SourceField::Kind::Number: return QString::fromLatin1(bytes.trimmed());
        case SourceField::Kind::Date: {
            const QDateTime dt = QDateTime::fromString(QString::fromLatin1(bytes), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!dt.isValid())
                return {};
            return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
        }
        case SourceField::Kind::Logical: return bytes.trimmed() == "1";
        case SourceField::Kind::Binary: {
            size_t size = 0;
            // Binary content is read in full through mdb_ole_read_full rather than taken from the
            // bound buffer. The memory it returns is copied and then released with free. A failed
            // read gives an empty QByteArray, not null.
            void* data = mdb_ole_read_full(m_mdb, col, &size);
            if (!data)
                return QByteArray();
            QByteArray out(static_cast<const char*>(data), static_cast<qsizetype>(size));
            free(data);
            return out;
        }
        }
        return {};
    }

    void closeTable()
    {
        if (m_table) {
            mdb_free_tabledef(m_table);
            m_table = nullptr;
        }
    }

    MdbHandle* m_mdb;
    MdbTableDef* m_table = nullptr;
    std::vector<std::vector<char>> m_buffers;
    std::vector<int> m_lengths;
    QList<SourceField> m_fields;
};

} // namespace

// A missing file is reported separately from one libmdb cannot open. On success, the handle passes
// to AccessSource, whose destructor closes it.
std::unique_ptr<TableSource> openAccessSource(const QString& path, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("Il file %1 non esiste.").arg(path);
        return nullptr;
    }
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb) {
        *error = QStringLiteral("Il file %1 non è un archivio Access leggibile.").arg(path);
        return nullptr;
    }
    return std::make_unique<AccessSource>(mdb);
}

} // namespace qv
