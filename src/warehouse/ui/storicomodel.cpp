#include "warehouse/ui/storicomodel.h"

#include "frame/editing/fieldvalue.h"
#include "warehouse/historysearch.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace qv {

namespace {

// The grid's columns, the cost titled "Prezzo_costo".
constexpr const char* kTitles[] = {"Codice", "Descrizione", "Prezzo_costo", "Prezzo_Vendita", "Causale_mov",
                                   "Data_Ultimo_Mov"};
constexpr int kColumnCount = int(std::size(kTitles));
constexpr int kCacheLimit = 4000;
// Row ids fetched at a time when every line is shown, or found in the stretches of a common
// text.
constexpr int kPage = 512;
// The lines that fill a screen of the grid.
constexpr int kFirstScreen = 100;
// A common text is looked for in stretches of row ids, the first short (such a text is found
// everywhere), each next one twice as long up to the last size, for at most this long at a
// time, so that the window answers between two slices.
constexpr qint64 kFirstStretch = 1024;
constexpr qint64 kLastStretch = 65536;
constexpr qint64 kSliceMs = 20;
// Index entries the listing of a common text reads between two events.
constexpr size_t kEntriesPerSlice = 20000;

} // namespace

StoricoModel::StoricoModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_more(new QTimer(this))
{
    m_more->setSingleShot(true);
    m_more->setInterval(0);
    connect(m_more, &QTimer::timeout, this, &StoricoModel::goOn);
}

StoricoModel::~StoricoModel() = default;

bool StoricoModel::search(Database* db, const QString& text)
{
    m_more->stop(); // a search still going on gives way to the new one
    beginResetModel();
    m_db = db;
    m_text = text;
    m_error.clear();
    m_ids.clear();
    m_cache.clear();
    m_mode = Mode::List;
    m_complete = true;
    m_scanned = 0;
    m_stretch = kFirstStretch;
    m_maxRowId = 0;
    m_listing.reset();
    m_removed.clear();
    bool ok = db != nullptr;
    if (!ok)
        m_error = QStringLiteral("Nessun archivio aperto.");
    if (ok && text.isEmpty()) {
        m_mode = Mode::All;
        m_complete = false;
        m_ids = nextIds(kPage);
    } else if (ok) {
        auto listing = std::make_unique<HistoryListing>(*db, text);
        listing->advance(m_listLimit);
        ok = listing->error().isEmpty();
        m_error = listing->error();
        if (ok && listing->done()) {
            m_ids = listing->ids();
        } else if (ok) {
            // A common text: the first screen comes from the first stretches of the table; the
            // listing goes on between events and completes the grid once it is done.
            m_mode = Mode::Dense;
            m_complete = false;
            m_maxRowId = historyMaxRowId(*db);
            m_listing = std::move(listing);
            m_ids = nextIds(kFirstScreen);
        }
    }
    endResetModel();
    if (!m_complete)
        m_more->start();
    return ok;
}

void StoricoModel::goOn()
{
    if (m_complete)
        return;
    if (m_listing) {
        m_listing->advance(kEntriesPerSlice);
        if (m_listing->done()) {
            // Every line is known: the lines not shown yet follow the ones shown, in order.
            const qint64 last = m_ids.empty() ? std::numeric_limits<qint64>::min() : m_ids.back();
            std::vector<qint64> rest;
            for (qint64 id : m_listing->ids())
                if (id > last && !m_removed.contains(id))
                    rest.push_back(id);
            m_listing.reset();
            m_complete = true;
            append(rest);
            return;
        }
        if (!m_listing->error().isEmpty())
            m_listing.reset(); // the stretches go on alone
    }
    if (int(m_ids.size()) < kFirstScreen)
        append(nextIds(kFirstScreen));
    if (!m_complete && (m_listing || int(m_ids.size()) < kFirstScreen))
        m_more->start();
}

std::vector<qint64> StoricoModel::nextIds(int limit)
{
    std::vector<qint64> more;
    if (m_complete || !m_db)
        return more;
    bool ok = true;
    if (m_mode == Mode::All) {
        ok = historyIdsAfter(*m_db, m_ids.empty() ? std::numeric_limits<qint64>::min() : m_ids.back(), limit, &more);
        m_complete = limit < 0 || int(more.size()) < limit;
    } else if (limit < 0) {
        // Every remaining line of a common text: the listing completed, after the lines shown.
        if (!m_listing)
            m_listing = std::make_unique<HistoryListing>(*m_db, m_text);
        m_listing->advance(0);
        ok = m_listing->error().isEmpty();
        const qint64 last = m_ids.empty() ? std::numeric_limits<qint64>::min() : m_ids.back();
        for (qint64 id : m_listing->ids())
            if (id > last && !m_removed.contains(id))
                more.push_back(id);
        m_listing.reset();
        m_complete = true;
    } else {
        // Stretches of the table in order, until a page is found or the time of one slice is
        // spent; the rest comes as the grid scrolls.
        QElapsedTimer t;
        t.start();
        while (ok && int(more.size()) < limit && m_scanned < m_maxRowId && t.elapsed() < kSliceMs) {
            const qint64 upTo = std::min(m_maxRowId, m_scanned + m_stretch);
            ok = historyScan(*m_db, m_text, m_scanned, upTo, &more);
            m_scanned = upTo;
            m_stretch = std::min(kLastStretch, 2 * m_stretch);
        }
        m_complete = m_scanned >= m_maxRowId;
        if (m_complete)
            m_listing.reset(); // its statement would hold a snapshot of the archive for nothing
    }
    // A failed read ends the list where it is rather than asking again at every scroll.
    if (!ok)
        m_complete = true;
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
    if (m_listing)
        m_removed.insert(m_ids[size_t(row)]);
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
