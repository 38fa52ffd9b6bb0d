#pragma once
// The inventory: every stock record valued at the weighted average price of its loads, on the
// cost or on the sale basis, the listing page that shows it (screen and paper draw the same
// placed texts), the bar chart of the quantities in stock, and the reading of the whole history
// for the grid of "movintario".
//
// The weighted average of an article is P / Q rounded to 2 decimals (ties to the even digit),
// where P sums, over the article's history lines, the price on the basis times MOLTIPLICO (the
// quantity a load added) and Q sums MOLTIPLICO: only loads weigh in. The value is the average
// times the quantity in stock, rounded to 2 decimals. Every figure is an exact Decimal read from
// the stored Italian texts ("2,5" is two and a half, "1.234,50" is 1234,50).

#include "platform/decimal.h"
#include "platform/drawing/barchart.h"

#include <QDate>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qv {

class Database;
class DrawingSurface;

enum class InventoryBasis { Cost, Sale };

// One stock record as the listing shows it.
struct InventoryRow {
    QString code;          // CODICE as stored
    QString description;   // DESCRIZIONE
    QString extended;      // DESCR_ESTESA
    QString quantityText;  // QT_PRESENTE as stored
    QString costText;      // TOTALE_IVATO as stored
    QString priceText;     // PREZZO_VENDITA as stored
    Decimal quantity;      // QT_PRESENTE; an empty or unreadable text counts as 0
    // The weighted average, absent when the history holds no load for the code.
    std::optional<Decimal> average;
    Decimal value;         // the average (0 when absent) times the quantity, rounded to 2
};

struct Inventory {
    InventoryBasis basis = InventoryBasis::Cost;
    QList<InventoryRow> rows;      // the stock records in table order
    Decimal total;                 // the running warehouse value after the last row
    QString totaleBox;             // the box "Importo Totale": selling value of the stock
    bool ok = true;
    QString error;                 // Italian message, cause first, when reading failed
};

// The sums of one article's loads on one basis.
struct LoadSums {
    Decimal weighted;   // P: sum of price x MOLTIPLICO
    Decimal quantity;   // Q: sum of MOLTIPLICO
};

// P / Q rounded to 2 decimals (ties to the even digit); absent when Q is not above 0.
std::optional<Decimal> weightedAverage(const LoadSums& sums);
// The value of a row: the average (0 when absent) times the quantity, rounded to 2 decimals.
Decimal rowValue(const std::optional<Decimal>& average, const Decimal& quantity);
// The box "Importo Totale" from the sum of selling price x quantity: rounded to 2 decimals, plain
// Italian text without grouping or trailing zeros ("1234,5"); "0" when there is no stock record.
QString totaleBoxText(const std::optional<Decimal>& sum);

// The code as the history is matched to a stock record: blanks around removed, capitals folded
// (codes compare without regard to case).
QString inventoryCodeKey(const QString& code);

// Reads the stock records and the loads of the history and values them on the basis.
Inventory readInventory(Database& db, InventoryBasis basis);

// ---------------------------------------------------------------- the listing page

// A text at a position across the line, in millimetres from the left edge of the printable area.
struct PlacedText {
    double x = 0;
    QString text;
};

// One line of the listing; an empty line has no texts.
struct ListingLine {
    QList<PlacedText> texts;
    bool bold = false;
    bool heading = false;   // the column titles, repeated at the top of every following page
};

// Column positions of the listing in millimetres.
inline constexpr double kListingColumns[] = {0, 32, 65, 131, 143, 178, 209, 255};

// The texts of the listing: the heading with today's date and the basis ("valori al costo",
// "valori a prezzo di vendita"), the column titles (the average's says cost or selling price),
// one line per stock record, the rule and "Valore Magazzino" with the total.
QList<ListingLine> inventoryListing(const Inventory& inventory, const QDate& today);

// The page of the listing: landscape A4.
inline QSizeF inventoryPageSize() { return {297.0, 210.0}; }
// The margins that stand for the printer's printable area, in millimetres.
inline constexpr double kListingLeftMargin = 6;
inline constexpr double kListingTopMargin = 8;
inline constexpr double kListingBottomMargin = 8;

// Draws the listing in "Courier New" 8 points on pages of the surface's size: a line that
// would pass the bottom margin starts a new page, which repeats the column titles. Ends the
// document.
void drawInventoryListing(DrawingSurface& s, const QList<ListingLine>& lines);
// The same in two steps, for a screen that draws only the pages it shows: the lines of each
// page (indices into `lines`, the repeated titles first), and one page drawn.
QList<QList<int>> listingPages(const QList<ListingLine>& lines, const QSizeF& pageSize);
void drawListingPage(DrawingSurface& s, const QList<ListingLine>& lines, const QList<int>& page);

// The chart of the quantities in stock: one bar per stock record in table order, labelled with
// its description.
BarChart inventoryChart(const Inventory& inventory);

// ---------------------------------------------------------------- the history grid

enum class HistoryOrder { Table, ByCode };

// The row ids of every history line, in table order or grouped by article (code, then date,
// then table order). Empty with *ok false when the reading failed.
std::vector<qint64> historyLineIds(Database& db, HistoryOrder order, bool* ok = nullptr);

// The fields of the history grid, in the order of its columns.
const QStringList& historyGridFields();
// Their captions.
const QStringList& historyGridCaptions();
// Reads the lines of the history grid one by one, as the grid paints them.
class HistoryGridReader {
public:
    explicit HistoryGridReader(Database& db);
    // The texts one line shows: currency columns written as amounts ("1.234,50"), the date as
    // dd/mm/yyyy, the others as stored. Empty for a line that is gone.
    QStringList texts(qint64 rowId);

private:
    Database& m_db;
    QString m_sql;
};

} // namespace qv
