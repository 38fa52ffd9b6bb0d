#pragma once
// The rows of the article history as the grid of "storico" shows them: code, description,
// purchase cost (titled "Prezzo_costo"), selling price, reason and date of each line, in table
// order. A search keeps the row ids of the lines it found; all the lines (an empty search) are
// fetched a page of row ids at a time as the grid scrolls, and so are the lines of a text so
// common that listing them all would keep the user waiting: found in stretches of the table
// while the listing goes on, a slice at a time between the window's events, until the listing
// is complete and takes over. A line's values are
// read when the grid paints it, so a history of a million lines opens at once and costs
// little memory.

#include "platform/database.h"
#include "warehouse/historysearch.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

class QTimer;

namespace qv {

class StoricoModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StoricoModel(QObject* parent = nullptr);
    ~StoricoModel() override;

    // Shows the lines that begin with the text in one of the searched fields (all of them for
    // an empty text). False when the search failed: the grid is then empty.
    bool search(Database* db, const QString& text);
    // Index entries beyond which a text counts as common (findHistoryLines()).
    void setListLimit(size_t limit) { m_listLimit = limit; }
    QString text() const { return m_text; }
    // Why the last search failed (the cause first), empty when it did not.
    QString error() const { return m_error; }

    // The row id of a row, -1 outside.
    qint64 rowId(int row) const;
    // Fetches every remaining row id (before going to the last line).
    void fetchAll();
    // Takes a deleted line out of the grid.
    void removeLine(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

private:
    const QStringList& valuesOf(qint64 id) const;
    // The next row ids of all the lines (limit < 0: all that remain); marks the end.
    std::vector<qint64> nextIds(int limit);
    void append(const std::vector<qint64>& more);
    // One slice of a common text's search between two events.
    void goOn();

    enum class Mode { List, All, Dense };

    Database* m_db = nullptr;
    QString m_text;
    QString m_error;
    std::vector<qint64> m_ids;
    bool m_complete = true;
    Mode m_mode = Mode::List;
    size_t m_listLimit = kHistoryListLimit;
    qint64 m_scanned = 0;  // common text: the stretch read so far ends here
    qint64 m_stretch = 0;
    qint64 m_maxRowId = 0;
    QTimer* m_more = nullptr;
    std::unique_ptr<HistoryListing> m_listing; // a common text's listing, going on
    QSet<qint64> m_removed;                    // lines deleted while it goes on
    mutable QHash<qint64, QStringList> m_cache;
};

} // namespace qv
