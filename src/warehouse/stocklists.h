#pragma once
// The two read-only lists over the stock records: the reorder list ("Articoli fine scorta",
// the records that ask to be warned and have fallen below their minimum stock) and the stock
// list ("Elenco articoli di magazzino", every record with its price), the moves of their
// navigation buttons, and the pages of the printed list and of its preview.
//
// Quantities are stored as Italian text ("2,5", "1.000"). The reorder test reads both sides as
// numbers: an empty quantity counts as 0, and so does text that holds no number; text that
// begins with a number counts as that number ("5 pz" is 5), as every stored figure is read.
// Both lists keep table order.

#include "platform/database.h"
#include "platform/decimal.h"
#include "platform/drawing/printfont.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

class DrawingSurface;

// A stored quantity as a number: empty or unreadable text is 0; a number too large to hold
// stands as the largest value of its sign, so that it still compares the right way.
Decimal stockQuantity(const QString& stored);

// Whether a quantity is below its minimum, both as stored (a quantity equal to the minimum is
// not).
bool belowMinimum(const QString& quantity, const QString& minimum);

// The reorder list: Codice, Descrizione, prezzo_vendita, Qt_Presente of each record that asks
// to be warned (AVVISO_MINIMA set) and is below its minimum, in table order. A read that fails
// gives ok false and the cause in error.
SqlRows reorderList(Database& db);
// The stock list: Codice, Descrizione, Prezzo_vendita of every record, in table order.
SqlRows stockList(Database& db);

// The navigation buttons of a list ("<<", "<", ">", ">>") over `count` rows with `current`
// the current one (-1 for none). Stepping before the first or past the last row stays there
// and beeps; an empty list neither moves nor beeps (row -1).
enum class ListMove { First, Previous, Next, Last };
struct ListStep {
    int row = -1;
    bool beep = false;
};
ListStep moveInList(ListMove move, int current, int count);

// What a list print shows: its columns (heading and left edge in millimetres) and its rows,
// each value as stored, in the print font.
struct StockListPrint {
    QString title = QStringLiteral("**** Elenco articoli di magazzino ****");
    PrintFont font{QStringLiteral("Courier New"), 10};
    QStringList headings;
    QList<double> columnX;
    QList<QStringList> rows;
    bool ok = true;
    QString error;
};

// The printed list: code, description and price at 5, 25 and 130 mm.
StockListPrint readStockListPrint(Database& db, const PrintFont& font);
// The preview of the list: code, description, extended description and price at 5, 60, 116 and
// 172 mm.
StockListPrint readStockListPreview(Database& db, const PrintFont& font);

// Draws the list and ends the document: the title, two empty lines, the heading line, then one
// line per record. A value wider than the room up to the next column goes on in its column on
// the lines below, so that nothing is cut and nothing overlaps; a record that does not fit on
// the page goes whole onto a new page, which repeats the heading line.
void drawStockList(DrawingSurface& s, const StockListPrint& list);

// The lines a value takes in a column `width` millimetres wide in the surface's font: broken
// at blanks where it can, inside a word where a word alone is wider. Joined again they give
// the value back (less the blanks at the breaks).
QStringList fitToColumn(const DrawingSurface& s, const QString& value, double width);

} // namespace qv
