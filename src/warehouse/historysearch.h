#pragma once
// The search of the article history window ("Trova Articolo" of "storico") on an archive of
// any size.
//
// A line is found when one of its ten searched fields (code, descriptions, selling price,
// supplier code, location, reason, date of the movement as stored or as shown dd/mm/yyyy,
// minimum and initial quantity) begins with the text typed, letters compared without regard
// to case, "%" and "_" taken as characters. This is exactly what historySearch() of
// warehousesearch.h selects with LIKE; here every field is read through its own index, as the
// range of index entries that can begin with the text, and the row ids of the ranges are
// merged in table order. The work is proportional to the lines found, not to the history.

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

// The indexes the search reads, one per searched field. Creates those missing on an archive
// whose history table has the field, each through `write` (the upgrade's writer, which opens its
// transaction at the first write). Returns how many it created, or -1 when a write failed.
int ensureHistorySearchIndexes(Database& db, const std::function<bool(const QString&)>& write);

// The statements that create them (CREATE INDEX IF NOT EXISTS ...), and their names.
QStringList historySearchIndexStatements();
QStringList historySearchIndexNames();

// The range of values, under the NOCASE collation, that holds every value beginning with the
// text without regard to case: low <= value (and value < high when bounded). It may hold a few
// more values (the search checks each entry again with LIKE), never fewer.
struct PrefixRange {
    QString low;
    QString high;
    bool bounded = false;
};
PrefixRange nocasePrefixRange(const QString& text);
// The range, compared byte by byte, of the values that begin with the text exactly.
PrefixRange exactPrefixRange(const QString& text);

// The lines a search finds. For an empty text every line is found and `all` is set (the ids
// are then read page by page, historyIdsAfter()). Otherwise, when the index entries of the
// text are at most `listLimit`, `ids` holds the row ids of the lines found, in table order;
// beyond it the text is so common that listing every line would keep the user waiting: `dense`
// is set and the lines are read in table order a stretch of row ids at a time (historyScan()),
// which finds the first screen at once since such lines are everywhere. A limit of 0 lists
// every line whatever their number.
struct HistoryMatches {
    bool ok = true;
    QString error;
    bool all = false;
    bool dense = false;
    std::vector<qint64> ids;
};
constexpr size_t kHistoryListLimit = 30000;
HistoryMatches findHistoryLines(Database& db, const QString& text, size_t listLimit = kHistoryListLimit);

// The listing of a text's lines through the index ranges, read a number of index entries at a
// time, so that it can go on between the window's events (its statement stays open meanwhile).
class HistoryListing {
public:
    HistoryListing(Database& db, const QString& text);
    ~HistoryListing();
    HistoryListing(const HistoryListing&) = delete;
    HistoryListing& operator=(const HistoryListing&) = delete;
    // Reads up to maxEntries more index entries (0: all that remain). True when it stopped
    // because the listing is done or failed (see error()), false when the entries ran out.
    bool advance(size_t maxEntries);
    bool done() const { return m_done; }
    QString error() const { return m_error; }
    // The row ids found so far, in table order; every line found once done().
    std::vector<qint64> ids() const;

private:
    bool openField();

    Database& m_db;
    QString m_text;
    int m_field = 0;
    std::unique_ptr<Statement> m_st;
    std::vector<quint64> m_bits;
    bool m_done = false;
    QString m_error;
};

// The highest row id of the history (0 when empty).
qint64 historyMaxRowId(Database& db);
// Appends the row ids of the lines found by the text among the row ids after `after` up to
// `upTo` included, in table order: the search's own condition on a stretch of the table.
bool historyScan(Database& db, const QString& text, qint64 after, qint64 upTo, std::vector<qint64>* out,
                 QString* error = nullptr);

// Up to `limit` row ids of the history after `after`, in table order (limit < 0: all of them).
// False on error.
bool historyIdsAfter(Database& db, qint64 after, int limit, std::vector<qint64>* out, QString* error = nullptr);

// The six values of a line that the history grid shows: code, description, purchase cost,
// selling price, reason, date (as stored). False when the line no longer exists.
struct HistoryRow {
    QString codice, descrizione, costo, prezzo, causale;
    QVariant data;
};
bool readHistoryRow(Database& db, qint64 rowId, HistoryRow* out);

} // namespace qv
