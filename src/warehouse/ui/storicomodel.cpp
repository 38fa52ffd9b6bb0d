#include "warehouse/ui/storicomodel.h"

#include "frame/editing/fieldvalue.h"
#include "warehouse/historysearch.h"

#include <limits>

namespace qv {

namespace {

// The grid's columns, the cost titled "Prezzo_costo".
constexpr const char* kTitles[] = {"Codice", "Descrizione", "Prezzo_costo", "Prezzo_Vendita", "Causale_mov",
                                   "Data_Ultimo_Mov"};
constexpr int kColumnCount = int(std::size(kTitles));
constexpr int kCacheLimit = 4000;
// Row ids fetched at a time when every line is shown.
constexpr int kPage = 512;

} // namespace

StoricoModel::StoricoModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

bool StoricoModel::search(Database* db, const QString& text)
{
    beginResetModel();
    m_db = db;
    m_text = text;
    m_ids.clear();
    m_cache.clear();
    m_complete = true;
    bool ok = db != nullptr;
    if (ok) {
        HistoryMatches m = findHistoryLines(*db, text);
        ok = m.ok;
        if (m.ok && m.all) {
            m_complete = false;
            m_ids = nextIds(kPage);
        } else if (m.ok) {
            m_ids = std::move(m.ids);
        }
    }
    endResetModel();
    return ok;
}

std::vector<qint64> StoricoModel::nextIds(int limit)
{
    std::vector<qint64> more;
    if (m_complete || !m_db)
        return more;
    const bool ok = historyIdsAfter(*m_db, m_ids.empty() ? std::numeric_limits<qint64>::min() : m_ids.back(), limit, &more);
    // A failed read ends the list where it is rather than asking again at every scroll.
    m_complete = !ok || limit < 0 || int(more.size()) < limit;
    return more;
}

void StoricoModel::append(const std::vector<qint64>& more)
{
    if (more.empty())
        return;
    const int first = int(m_ids.size());
    beginInsertRows({}, first, first + int(more.size()) - 1);
    m_ids.insert(m_ids.end(), more.begin(), more.end());
    endInsertRows();
}

qint64 StoricoModel::rowId(int row) const
{
    return row >= 0 && size_t(row) < m_ids.size() ? m_ids[size_t(row)] : -1;
}

void StoricoModel::fetchAll()
{
    append(nextIds(-1));
}

void StoricoModel::removeLine(int row)
{
    if (row < 0 || size_t(row) >= m_ids.size())
        return;
    beginRemoveRows({}, row, row);
    m_cache.remove(m_ids[size_t(row)]);
    m_ids.erase(m_ids.begin() + row);
    endRemoveRows();
}

bool StoricoModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_complete;
}

void StoricoModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        append(nextIds(kPage));
}

int StoricoModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int StoricoModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

const QStringList& StoricoModel::valuesOf(qint64 id) const
{
    auto it = m_cache.constFind(id);
    if (it != m_cache.constEnd())
        return *it;
    if (m_cache.size() >= kCacheLimit)
        m_cache.clear();
    QStringList values;
    HistoryRow r;
    if (m_db && readHistoryRow(*m_db, id, &r))
        values = {r.codice, r.descrizione, r.costo, r.prezzo, r.causale, fieldText(r.data, FieldKind::Date)};
    return *m_cache.insert(id, values);
}

QVariant StoricoModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= kColumnCount || size_t(index.row()) >= m_ids.size())
        return {};
    if (role == Qt::TextAlignmentRole) {
        const int c = index.column();
        if (c == 2 || c == 3)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    return valuesOf(m_ids[size_t(index.row())]).value(index.column());
}

QVariant StoricoModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole || o != Qt::Horizontal)
        return {};
    return section >= 0 && section < kColumnCount ? QString::fromUtf8(kTitles[section]) : QVariant();
}

} // namespace qv
