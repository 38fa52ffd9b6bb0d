#pragma once
// The income/expense summary of the cash book: the entries of a period (and of one account,
// when one is chosen) split into income and expense, their exact totals and the cash balance,
// and the printed income or expense list.
//
// The grids, the totals and the printed lists come from one reading, so they always show the
// same entries: the totals are the sums of the rows listed. Dates are bound as ISO dates; the
// period includes both of its days. Accounts compare by their code trimmed and without regard to
// case, so codes stored padded to 10 characters are found too.

#include "accounting/books.h"
#include "platform/decimal.h"
#include "platform/drawing/printfont.h"

#include <QDate>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

class DrawingSurface;

struct CashPeriod {
    QDate from, to;
    QString accountCode;   // empty: every account
};

// One entry as the grids and the lists show it.
struct CashLine {
    QStringList cells;   // Data, Conto, Causale, Codice Conto, Tipo Movimento, N.ro, Data Documento, Importo
    Decimal amount;
};

struct CashSummary {
    std::vector<CashLine> income, expense;
    Decimal totalIncome, totalExpense;
    Decimal balance() const { return totalIncome - totalExpense; }
    // Entries whose stored amount is no number: listed as stored, counted as 0.
    int unreadable = 0;
    bool ok = true;
    QString error;   // the read failed, or a total is out of range ("Importo troppo alto")
};

// The column titles of the grids (the summary's and the cash book's).
QStringList cashGridHeadings();

// The entries of the period, in date order (then table order), with their totals.
CashSummary readCashSummary(Database& db, const CashPeriod& period);

// What a printed list holds: its period, which movements, the rows and their total.
struct CashListPrint {
    MovementType type = MovementType::Entrata;
    QDate from, to;
    std::vector<CashLine> rows;
    Decimal total;
    QString account;   // the account listed ("CASSA Cassa contanti"); empty: every account
    PrintFont font{QStringLiteral("Courier New"), 8, true};
};
CashListPrint cashListPrint(const CashSummary& summary, const CashPeriod& period, MovementType type);

// The printed page: A4 landscape.
QSizeF cashListPageSize();
// The left edges of the seven printed columns, in millimetres.
QList<double> cashListColumns();
// "Bilancio da 01/01/2026 a 31/12/2026", "Entrate" or "Uscite" (with the account, when one is
// chosen), an empty line, the column titles in bold, then one line
// per entry (a text wider than its column goes on below it, so nothing overlaps), the amounts
// right-aligned under their title, and the total. A page that fills up goes on on a new one,
// with the titles again. Ends the document.
void drawCashList(DrawingSurface& s, const CashListPrint& list);

} // namespace qv
