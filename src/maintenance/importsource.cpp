/*
 * Serves an in-memory table to the import. openTable picks a table by name, without regard to
 * case, and rewinds it to its first row, and next then hands out that table's rows in order.
 */
#include "maintenance/importsource.h"

namespace qv {

QStringList MemorySource::tables() const
{
    QStringList out;
    for (const Table& t : m_tables)
        out << t.name;
    return out;
}

bool MemorySource::openTable(const QString& table)
{
    for (int i = 0; i < m_tables.size(); ++i) {
        if (m_tables.at(i).name.compare(table, Qt::CaseInsensitive) == 0) {
            m_current = i;
            m_row = 0;
            return true;
        }
    }
    m_error = QStringLiteral("Tabella %1 non trovata").arg(table);
    return false;
}

QList<SourceField> MemorySource::fields() const
{
    return m_current < 0 ? QList<SourceField>() : m_tables.at(m_current).fields;
}

qint64 MemorySource::rowCount() const
{
    return m_current < 0 ? 0 : m_tables.at(m_current).rows.size();
}

bool MemorySource::next(QVariantList* row)
{
    // With no table open (m_current is -1) or past the last row, next reports the end and leaves
    // error() as it was.
    if (m_current < 0 || m_row >= m_tables.at(m_current).rows.size())
        return false;
    *row = m_tables.at(m_current).rows.at(m_row++);
    return true;
}

} // namespace qv
