/*
 * Serves the grids a list of row ids. setRows swaps the list and the archive in one model reset,
 * and data reads a row's texts through readRow the first time the grid shows it, keeping them by
 * row id. Captions and the right-aligned columns come from issuedColumns.
 */
#include "sales/ui/issuedmodel.h"

namespace qv {

IssuedModel::IssuedModel(IssuedTable table, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
{
}

void IssuedModel::setRows(Database* db, std::vector<qint64> rowids)
{
    beginResetModel();
    m_db = db;
    m_rowids = std::move(rowids);
    // Cached texts belong to the old list and archive, so they go with them.
    m_cache.clear();
    endResetModel();
}

int IssuedModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rowids.size());
}

int IssuedModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(issuedColumns(m_table).size());
}

QVariant IssuedModel::data(const QModelIndex& index, int role) const
{
    // Before the first setRows there is no archive and nothing to show.
    if (!index.isValid() || !m_db || size_t(index.row()) >= m_rowids.size())
        return {};
    if (role == Qt::TextAlignmentRole) {
        // Numbers, amounts and rates stand right-aligned, as on paper.
        const QString field = issuedColumns(m_table)[size_t(index.column())].field;
        const bool amount = index.column() == 0 || field == u"TOTALE_LIRE" || field == u"TARIFFA" || field == u"PESO";
        return QVariant::fromValue(amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    const qint64 id = m_rowids[size_t(index.row())];
    auto it = m_cache.find(id);
    if (it == m_cache.end()) {
        // A grid draws a screenful at a time; the cache keeps the rows seen, up to a bound.
        if (m_cache.size() > 2000)
            m_cache.clear();
        it = m_cache.insert(id, readRow(*m_db, m_table, id));
    }
    // A column past the row's texts shows an empty text.
    return it->value(index.column());
}

QVariant IssuedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const auto& cols = issuedColumns(m_table);
    return size_t(section) < cols.size() ? QVariant(cols[size_t(section)].caption) : QVariant();
}

} // namespace qv
