#include "platform/ui/sqlrowsmodel.h"

namespace qv {

void SqlRowsModel::setRows(SqlRows rows, const QStringList& headers)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_headers = headers.isEmpty() ? m_rows.columns : headers;
    endResetModel();
}

int SqlRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.rows.size());
}

int SqlRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant SqlRowsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= m_rows.rows.size())
        return {};
    return m_rows.rows[size_t(index.row())].value(index.column()).toString();
}

QVariant SqlRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_headers.value(section);
    return section + 1;
}

} // namespace qv
