/*
 * Reads the two stock lists from MAGAZZINO_EURO, filters the reorder list, steps an index through
 * a list and lays out the printed list. readRows runs a query and, when it fails, sets the error
 * to the database's failure message. readPrint turns that result into a StockListPrint of text
 * cells, with column edges supplied by the caller. drawStockList wraps each cell with fitToColumn
 * inside the width that columnWidth derives from the next column's edge, and breaks pages only
 * between whole records. moveInList stands apart: it only clamps and steps an index.
 */
#include "warehouse/stocklists.h"

#include "platform/drawing/surface.h"

#include <algorithm>

namespace qv {

namespace {

// The sheet's edge is outside what a printer reaches: the list starts 10 mm down and stops
// 12 mm above the bottom edge; the last column may run to 5 mm from the right edge.
constexpr double kTopMm = 10.0;
constexpr double kBottomMarginMm = 12.0;
constexpr double kRightMarginMm = 5.0;
constexpr double kTitleXMm = 5.0;
// The room between a value and the next column.
constexpr double kColumnGapMm = 2.0;

const char* const kReadAction = "impossibile leggere gli articoli di magazzino";

const char* const kStockListSql = "SELECT Codice AS Codice, Descrizione AS Descrizione, Prezzo_vendita AS Prezzo_vendita"
                                  " FROM MAGAZZINO_EURO ORDER BY rowid";

// Rows and columns come back as the query gave them; only the error text is set, and only when ok
// is false, so callers test ok before trusting the rows.
SqlRows readRows(Database& db, const QString& sql, const QVariantList& params = {})
{
    SqlRows r = db.query(sql, params);
    if (!r.ok)
        r.error = db.failureMessage(QString::fromLatin1(kReadAction));
    return r;
}

StockListPrint readPrint(Database& db, const PrintFont& font, const QString& sql, QList<double> columnX)
{
    StockListPrint out;
    out.font = font;
    const SqlRows r = readRows(db, sql);
    out.ok = r.ok;
    out.error = r.error;
    // The headings are the field names as the query writes them (the aliases keep their case).
    out.headings = r.ok ? r.columns : QStringList{};
    // On a failed read both headings and edges are emptied, so drawStockList's column count, the
    // smaller of the two sizes, is 0 and only the title and an empty heading line are drawn.
    out.columnX = r.ok ? std::move(columnX) : QList<double>{};
    out.rows.reserve(qsizetype(r.rows.size()));
    for (const QVariantList& row : r.rows) {
        QStringList line;
        line.reserve(row.size());
        // Every value becomes text as it stands, so the print shows stored figures unformatted.
        for (const QVariant& v : row)
            line << v.toString();
        out.rows << line;
    }
    return out;
}

// A column's room runs from its edge to 2 mm before the next edge, or, for the last column, to 5
// mm from the right page edge. For example, the print edges 5, 25 and 130 on a page 210 mm wide
// give 18, 103 and 75 mm. Overlapping edges give 0, not a negative width.
double columnWidth(const StockListPrint& list, int column, double pageWidth)
{
    const double x = list.columnX.at(column);
    const double end = column + 1 < list.columnX.size() ? list.columnX.at(column + 1) - kColumnGapMm
                                                        : pageWidth - kRightMarginMm;
    return std::max(0.0, end - x);
}

} // namespace

// The sign of an overflowing number is taken from the first non-blank character of the stored
// text, so " -9…" stands as -max. A text that cannot be read falls back to a default-constructed
// Decimal.
Decimal stockQuantity(const QString& stored)
{
    bool tooLarge = false;
    const std::optional<Decimal> d = readStoredDecimal(stored, &tooLarge);
    if (tooLarge)
        return stored.trimmed().startsWith(u'-') ? -Decimal::max() : Decimal::max();
    return d.value_or(Decimal());
}

bool belowMinimum(const QString& quantity, const QString& minimum)
{
    // The comparison is strict: "3" against "3,0" is not below, while "" against "1" is (0 < 1).
    return stockQuantity(quantity) < stockQuantity(minimum);
}

SqlRows reorderList(Database& db)
{
    // The flag is selected by SQL; the comparison of the two quantities is made on numbers here,
    // since SQLite would compare the stored texts.
    SqlRows r = readRows(db,
                         QStringLiteral("SELECT Codice AS Codice, Descrizione AS Descrizione, prezzo_vendita AS prezzo_vendita,"
                                        " Qt_Presente AS Qt_Presente, QT_MINIMA"
                                        " FROM MAGAZZINO_EURO WHERE AVVISO_MINIMA <> ? ORDER BY rowid"),
                         {0});
    // A failed read is returned as it is, with no filtering.
    if (!r.ok)
        return r;
    // The positions follow the SELECT: Qt_Presente is the fourth column and QT_MINIMA the fifth.
    constexpr int kQuantity = 3;
    constexpr int kMinimum = 4;
    std::vector<QVariantList> below;
    // Rows that are not below their minimum are dropped, and the kept rows stay in rowid order.
    for (QVariantList& row : r.rows) {
        if (!belowMinimum(row.at(kQuantity).toString(), row.at(kMinimum).toString()))
            continue;
        // QT_MINIMA is needed only for the test, so it is dropped from each kept row here and from
        // the column names below, which leaves four columns.
        row.removeLast();
        below.push_back(std::move(row));
    }
    r.rows = std::move(below);
    r.columns.removeLast();
    return r;
}

SqlRows stockList(Database& db)
{
    return readRows(db, QString::fromLatin1(kStockListSql));
}

ListStep moveInList(ListMove move, int current, int count)
{
    // An empty list gives the default step: row -1 and no beep.
    if (count <= 0)
        return {};
    const int last = count - 1;
    // at brings an out-of-range current row back into range. For example, with count 5, a current
    // row of 7 and Previous, at is 4, so the result is row 3.
    const int at = std::clamp(current, 0, last);
    switch (move) {
    case ListMove::First: return {0, false};
    case ListMove::Last: return {last, false};
    case ListMove::Previous:
        // With no current row (-1), Previous lands on row 0 and beeps; Next from -1 lands on row 0
        // without a beep.
        if (current <= 0)
            return {0, true};
        return {at - 1, false};
    case ListMove::Next:
        if (current < 0)
            return {0, false};
        if (current >= last)
            return {last, true};
        return {at + 1, false};
    }
    // Reached only for a value outside the four listed moves.
    return {at, false};
}

StockListPrint readStockListPrint(Database& db, const PrintFont& font)
{
    // There is one edge in millimetres for each selected column.
    return readPrint(db, font, QString::fromLatin1(kStockListSql), {5, 25, 130});
}

StockListPrint readStockListPreview(Database& db, const PrintFont& font)
{
    return readPrint(db, font,
                     QStringLiteral("SELECT Codice AS Codice, Descrizione AS Descrizione, Descr_Estesa AS Descr_Estesa,"
                                    " Prezzo_vendita AS Prezzo_vendita FROM MAGAZZINO_EURO"
                                    " ORDER BY rowid"),
                     {5, 60, 116, 172});
}

QStringList fitToColumn(const DrawingSurface& s, const QString& value, double width)
{
    QStringList lines;
    QString rest = value;
    // Each pass takes one line off the front of rest until the remainder fits. Example: if "ab cd"
    // is too wide and only three characters fit, fit is 3, the blank at index 2 sets cut to 2, and
    // the result is "ab", "cd".
    while (s.textWidth(rest) > width) {
        // The longest beginning that fits, at least one character so that every step advances.
        qsizetype fit = 1;
        while (fit < rest.size() && s.textWidth(rest.left(fit + 1)) <= width)
            ++fit;
        // Break at the last blank inside it when there is one.
        qsizetype cut = fit;
        // The search looks one character past fit, so a blank that falls right after the fitting
        // part still counts as a break point.
        const qsizetype blank = rest.left(fit + 1).lastIndexOf(u' ');
        // A blank at position 0 is ignored, so a break never yields an empty head.
        if (blank > 0)
            cut = blank;
        const QString head = rest.left(cut);
        lines << head.trimmed();
        rest = rest.mid(cut);
        while (rest.startsWith(u' '))
            rest.remove(0, 1);
        if (rest.isEmpty())
            break;
    }
    // An empty value still gives one empty line, so every cell has at least one line.
    if (!rest.isEmpty() || lines.isEmpty())
        lines << rest;
    return lines;
}

void drawStockList(DrawingSurface& s, const StockListPrint& list)
{
    s.setFont(list.font);
    const double lineHeight = s.textHeight();
    const double pageWidth = s.pageSize().width();
    const double bottom = s.pageSize().height() - kBottomMarginMm;
    // Only the columns that have both a heading and an edge are drawn.
    const int columns = int(std::min(list.columnX.size(), list.headings.size()));

    const auto headingLine = [&](double y) {
        for (int c = 0; c < columns; ++c)
            s.textAt(list.columnX.at(c), y, list.headings.at(c));
        return y + lineHeight;
    };

    s.textAt(kTitleXMm, kTopMm, list.title);
    // The heading line sits three line heights below the title: the title line plus two empty
    // lines.
    double y = headingLine(kTopMm + 3 * lineHeight);
    double firstRowY = y;
    for (const QStringList& row : list.rows) {
        QList<QStringList> cells;
        // lines starts at 1, so a record whose cells are all empty still takes one line.
        qsizetype lines = 1;
        for (int c = 0; c < columns; ++c) {
            cells << fitToColumn(s, row.value(c), columnWidth(list, c, pageWidth));
            lines = std::max(lines, cells.last().size());
        }
        // A record goes whole onto the next page; one taller than a page starts one anyway.
        if (y + double(lines) * lineHeight > bottom && y > firstRowY) {
            s.newPage();
            // Later pages start with the heading line at the top, without the title.
            y = headingLine(kTopMm);
            firstRowY = y;
        }
        for (int c = 0; c < columns; ++c)
            for (qsizetype k = 0; k < cells.at(c).size(); ++k)
                if (!cells.at(c).at(k).isEmpty())
                    s.textAt(list.columnX.at(c), y + double(k) * lineHeight, cells.at(c).at(k));
        y += double(lines) * lineHeight;
    }
    s.endDocument();
}

} // namespace qv
