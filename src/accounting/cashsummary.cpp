/*
 * Collects the PRIMA_NOTA entries of a period, optionally of one account, into income and expense
 * lines with their totals, and lays either list out on pages wider than tall. readCashSummary
 * fills each CashLine's cells in the order of cashGridHeadings; cashListPrint picks one side of
 * that summary, and drawCashList prints it on the edges of cashListColumns, dropping the
 * account-code cell and right-aligning the amount under its heading.
 */
#include "accounting/cashsummary.h"

#include "accounting/cashbook.h"
#include "platform/drawing/surface.h"
#include "warehouse/stocklists.h"

#include <algorithm>

namespace qv {

namespace {

constexpr double kLeftMm = 5;
constexpr double kTopMm = 10;
constexpr double kBottomMarginMm = 10;

// The period's last day is included, whatever a stored date carries after the day.
QVariantList periodParams(const CashPeriod& p)
{
    // The upper bound is the day after the last, compared with <: for a period ending 14/03/2026,
    // "2026-03-14 18:00" is below "2026-03-15" and counts.
    return {p.from.toString(Qt::ISODate), p.to.addDays(1).toString(Qt::ISODate)};
}

std::optional<MovementType> movementCell(const QString& stored)
{
    // The exact stored words are checked first; only other texts go through the trimming,
    // case-insensitive movementOf.
    if (stored == QLatin1String(kEntrata))
        return MovementType::Entrata;
    if (stored == QLatin1String(kUscita))
        return MovementType::Uscita;
    return movementOf(stored);
}

} // namespace

QStringList cashGridHeadings()
{
    return {QStringLiteral("Data"),           QStringLiteral("Conto"),          QStringLiteral("Causale"),
            QStringLiteral("Codice Conto"),   QStringLiteral("Tipo Movimento"), QStringLiteral("N.ro Documento"),
            QStringLiteral("Data Documento"), QStringLiteral("Importo")};
}

CashSummary readCashSummary(Database& db, const CashPeriod& period)
{
    CashSummary out;
    QString sql = QStringLiteral(
        "SELECT DATA, CONTO, CAUSALE, CODICE_CONTO, TIPO_MOVIMENTO, NRO_DOCUMENTO, DATA_DOCUMENTO, IMPORTO_MOVIMENTO"
        " FROM PRIMA_NOTA WHERE DATA >= ? AND DATA < ?");
    QVariantList params = periodParams(period);
    if (!period.accountCode.trimmed().isEmpty()) {
        // Trimming the column and NOCASE let a typed code match padded or differently cased stored
        // codes.
        sql += QStringLiteral(" AND trim(CODICE_CONTO) = ? COLLATE NOCASE");
        params << period.accountCode.trimmed();
    }
    // rowid gives entries of the same date a fixed order.
    sql += QStringLiteral(" ORDER BY DATA, rowid");
    Statement* st = db.cached(sql);
    // An unusable or unbindable statement returns ok false with the database's last error and is
    // never stepped.
    if (!st || !st->ok() || !st->bind(params)) {
        out.ok = false;
        out.error = db.lastError();
        return out;
    }
    try {
        while (st->step()) {
            const std::optional<MovementType> type = movementCell(st->text(4));
            // Entries whose movement type is neither word are left out of both lists and totals,
            // and are not counted.
            if (!type)
                continue;
            CashLine line;
            const QString stored = st->text(7);
            const std::optional<Decimal> amount = readStoredDecimal(stored);
            // An unreadable amount is counted in unreadable; the line keeps its default amount for
            // the totals while its cell shows the stored text.
            if (amount)
                line.amount = *amount;
            else
                ++out.unreadable;
            line.cells = QStringList{storedDateText(st->text(0)),
                                     st->text(1).trimmed(),
                                     st->text(2).trimmed(),
                                     st->text(3).trimmed(),
                                     movementText(*type),
                                     st->isNull(5) ? QString() : QString::number(st->int64(5)),
                                     storedDateText(st->text(6)),
                                     amount ? formatA(*amount) : stored};
            if (*type == MovementType::Entrata) {
                out.totalIncome += line.amount;
                out.income.push_back(std::move(line));
            } else {
                out.totalExpense += line.amount;
                out.expense.push_back(std::move(line));
            }
        }
        // Lines read before a step failure stay in the summary, which is marked not ok.
        if (st->failed()) {
            out.ok = false;
            out.error = st->error();
        }
        (void)out.balance();   // a balance beyond the range is told here, not when shown
    } catch (const AmountOverflow&) {
        // An overflow in the loop or the balance discards every line and total read so far.
        out = CashSummary{};
        out.ok = false;
        out.error = QString::fromUtf8(kAmountTooLarge);
    }
    // Reached on every path that stepped the cached statement, overflow included, so its next use
    // starts over.
    st->reset();
    return out;
}

CashListPrint cashListPrint(const CashSummary& summary, const CashPeriod& period, MovementType type)
{
    CashListPrint p;
    p.type = type;
    p.from = period.from;
    p.to = period.to;
    p.rows = type == MovementType::Entrata ? summary.income : summary.expense;
    p.total = type == MovementType::Entrata ? summary.totalIncome : summary.totalExpense;
    return p;
}

QSizeF cashListPageSize()
{
    return {297, 210};
}

QList<double> cashListColumns()
{
    // Seven left edges in millimetres from the 5 mm margin; each of the six text cells gets the
    // gap to the next edge less 1 mm, and the last edge starts the amount.
    return {kLeftMm, kLeftMm + 31, kLeftMm + 63, kLeftMm + 97, kLeftMm + 129, kLeftMm + 162, kLeftMm + 193};
}

void drawCashList(DrawingSurface& s, const CashListPrint& list)
{
    const QList<double> x = cashListColumns();
    const QStringList headings{QStringLiteral("Data"),           QStringLiteral("Conto"),
                               QStringLiteral("Causale"),        QStringLiteral("Tipo Movimento"),
                               QStringLiteral("N.ro Documento"), QStringLiteral("Data Documento"),
                               QStringLiteral("Importo Movimento")};
    PrintFont bold = list.font;
    bold.bold = true;
    PrintFont plain = list.font;
    plain.bold = false;
    s.setFont(bold);
    // The bold line height spaces every line, plain rows included.
    const double lineHeight = s.textHeight();
    const double bottom = s.pageSize().height() - kBottomMarginMm;
    // Amounts end where the "Importo Movimento" heading ends, so they line up right under it.
    const double amountRight = x.last() + s.textWidth(headings.last());

    const auto headingLine = [&](double y) {
        s.setFont(bold);
        for (int c = 0; c < headings.size(); ++c)
            s.textAt(x.at(c), y, headings.at(c));
        s.setFont(plain);
        return y + lineHeight;
    };

    s.textAt(kLeftMm, kTopMm,
             QStringLiteral("Bilancio da %1 a %2")
                 .arg(list.from.toString(QStringLiteral("dd/MM/yyyy")), list.to.toString(QStringLiteral("dd/MM/yyyy"))));
    const QString what = list.type == MovementType::Entrata ? QStringLiteral("Entrate") : QStringLiteral("Uscite");
    s.textAt(kLeftMm, kTopMm + lineHeight,
             list.account.isEmpty() ? what : what + QStringLiteral(" - Conto ") + list.account);
    // The title and the Entrate or Uscite line take two lines; the headings go on the fourth.
    double y = headingLine(kTopMm + 3 * lineHeight);
    double firstRowY = y;
    // The cells printed, in order: the grid's columns less the account code.
    static constexpr int kCells[] = {0, 1, 2, 4, 5, 6};
    for (const CashLine& line : list.rows) {
        QList<QStringList> cells;
        qsizetype lines = 1;
        for (int c = 0; c < 6; ++c) {
            // Each cell is split into lines for its column, and the row takes as many lines as its
            // tallest cell.
            cells << fitToColumn(s, line.cells.value(kCells[c]), x.at(c + 1) - x.at(c) - 1);
            lines = std::max(lines, cells.last().size());
        }
        // A row that would pass the bottom margin moves to a new page with headings, unless it is
        // already the page's first row, which is printed even if it overflows.
        if (y + double(lines) * lineHeight > bottom && y > firstRowY) {
            s.newPage();
            y = headingLine(kTopMm);
            firstRowY = y;
        }
        for (int c = 0; c < 6; ++c)
            for (qsizetype k = 0; k < cells.at(c).size(); ++k)
                if (!cells.at(c).at(k).isEmpty())
                    s.textAt(x.at(c), y + double(k) * lineHeight, cells.at(c).at(k));
        const QString amount = line.cells.value(7);
        if (!amount.isEmpty())
            s.textAt(amountRight - s.textWidth(amount), y, amount);
        y += double(lines) * lineHeight;
    }
    // The total of the entries listed, under the amounts.
    if (y + 2 * lineHeight > bottom) {
        // A blank line plus the total must fit; otherwise the total starts a new page at the top,
        // without headings.
        s.newPage();
        y = kTopMm;
    } else {
        y += lineHeight;
    }
    s.setFont(bold);
    const QString total = formatA(list.total);
    s.textAt(x.at(5), y, QStringLiteral("Totale"));
    s.textAt(amountRight - s.textWidth(total), y, total);
    s.endDocument();
}

} // namespace qv
