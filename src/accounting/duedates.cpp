/*
 * Reads the due-date calendar from the customer heads in ID_FATTURA and the supplier invoices in
 * ACQUISTI, and writes the one record RATE_INCASSATE keeps of a collected instalment. Each reader
 * (year, day, nextDue, openInstalment) first loads the collected instalments into a set of
 * "CODE#n" keys. It then scans customers before suppliers, binding a half-open date range. The
 * free helpers decide whether a payment was settled on its date, what each slot or supplier
 * invoice owes, and how stored dates read. Any failed prepare, bind or step ends the read early,
 * with the error text where the result has room for it.
 */
#include "accounting/duedates.h"

#include "documents/salesstore.h"
#include "masterdata/customers/customername.h"
#include "platform/database.h"
#include "platform/numberformats.h"
#include "printing/payment.h"
#include "purchasing/supplierinvoices.h"

#include <algorithm>
#include <QSet>
#include <set>

namespace qv::accounting {

namespace {

// The six due-date columns SCAD1 ... SCAD6; the six-element arrays and every slot loop below
// assume this count.
constexpr int kSlots = 6;

// "(SCAD1 >= ?1 AND SCAD1 < ?2) OR ... (SCAD6 ...)": a date of the half-open range [?1, ?2).
// The stored text may carry a time after the day; it still sorts inside the range.
QString anySlotInRange()
{
    // Every term reuses ?1 and ?2, so one two-value bind serves all six slots; a time after the
    // day still compares inside, since "2026-03-10T08:00" sorts between "2026-03-10" and
    // "2026-03-11".
    QStringList parts;
    for (int k = 1; k <= kSlots; ++k)
        parts << QStringLiteral("(SCAD%1 >= ?1 AND SCAD%1 < ?2)").arg(k);
    return parts.join(QStringLiteral(" OR "));
}

QString readFailure(const Statement& st)
{
    // Used when the statement exists but failed to prepare, bind or step; the Database overload
    // below covers a statement that could not be created at all.
    return sqlFailureMessage(QStringLiteral("impossibile leggere le scadenze"), st.errorCode(), st.error());
}

QString readFailure(const Database& db)
{
    return db.failureMessage(QStringLiteral("impossibile leggere le scadenze"));
}

// The first readable total of a head: TOTALE_LIRE (invoices and receipts), TOTALE_EURO (deferred
// invoices of older archives), TOTALE_NUMERICO.
std::optional<Decimal> totalOf(const QString& lire, const QString& euro, const QString& numerico)
{
    // Tried in this order; a text that readStoredDecimal cannot read falls through to the next,
    // and nullopt means none of the three reads.
    for (const QString* t : {&lire, &euro, &numerico})
        if (auto v = readStoredDecimal(*t))
            return v;
    return std::nullopt;
}

// `amount` is nullopt when there is nothing to show; `paid` is set only when the deposit covers
// the invoice.
struct SupplierAmount {
    std::optional<Decimal> amount;
    bool paid = false;
};

// What a supplier invoice still owes at its due date, read as the supplier-invoice window reads
// its boxes: the amount to pay at the due date; without one, the invoice amount less the deposit.
// An invoice whose deposit covers its amount is paid, for the deposit.
SupplierAmount supplierAmount(const QString& importoScad, const QString& importo, const QString& acconto)
{
    // A positive amount at the due date wins outright. Without one: invoice 500 and deposit 200
    // give 300 still open; deposit 500 gives paid for 500; an invoice of 0 gives nullopt, even
    // with a deposit, because the paid case requires a positive invoice.
    const Decimal due = purchasing::amountOf(importoScad);
    if (due > Decimal())
        return {due, false};
    const Decimal invoice = purchasing::amountOf(importo);
    const Decimal deposit = purchasing::amountOf(acconto);
    if (invoice > Decimal() && deposit >= invoice)
        return {deposit, true};
    if (invoice > deposit)
        return {invoice - deposit, false};
    return {std::nullopt, false};
}

void mark(YearDues& y, const QDate& d, DueMark m)
{
    // Invalid dates and dates of another year are dropped, so a document picked because one slot
    // is in the year does not mark its other slots; bits are ORed, so a day keeps every kind that
    // falls on it.
    if (d.isValid() && d.year() == y.year)
        y.marks[size_t(d.dayOfYear() - 1)] |= std::uint8_t(m);
}

// The instalments recorded as collected, as "CODE#n" (code trimmed, upper-case: codes compare
// without regard to case).
QString collectedKey(const QString& code, int instalment)
{
    // Example: " ab12 " and 2 give "AB12#2"; readers and markCollected must trim the same way for
    // a collected instalment to be found.
    return code.trimmed().toUpper() + QLatin1Char('#') + QString::number(instalment);
}

// `error` must point somewhere on failure; every caller passes one. The whole table is read each
// time, because any document may have a collected instalment.
std::optional<QSet<QString>> readCollected(Database& db, QString* error)
{
    Statement* st = db.cached(QStringLiteral("SELECT ID, RATA FROM RATE_INCASSATE"));
    if (!st || !st->ok()) {
        *error = st ? readFailure(*st) : readFailure(db);
        return std::nullopt;
    }
    QSet<QString> out;
    // Column 1 is the slot number 1..6, matching k + 1 in the readers.
    while (st->step())
        out.insert(collectedKey(st->text(0), int(st->int64(1))));
    if (st->failed()) {
        *error = readFailure(*st);
        return std::nullopt;
    }
    return out;
}

// The last day a stored date can hold, as the upper end of a range "from a day on".
const QDate kLastDay(9999, 12, 31);

} // namespace

// ---------------------------------------------------------------------------- values

std::uint8_t YearDues::marksOf(const QDate& date) const
{
    // Guards the index: a date of another year would read another year's day, or beyond the array.
    if (!date.isValid() || date.year() != year)
        return 0;
    return marks[size_t(date.dayOfYear() - 1)];
}

bool YearDues::has(const QDate& date, DueMark mark) const
{
    return (marksOf(date) & std::uint8_t(mark)) != 0;
}

std::vector<QDate> YearDues::datesWith(DueMark mark) const
{
    std::vector<QDate> out;
    const QDate first(year, 1, 1);
    // Runs to daysInYear, so index 365 (31 December) is read only in a leap year.
    for (int i = 0; i < first.daysInYear(); ++i)
        if (marks[size_t(i)] & std::uint8_t(mark))
            out.push_back(first.addDays(i));
    return out;
}

QString CustomerDue::customer() const
{
    return customers::customerDisplayName(surname, name, company);
}

// ---------------------------------------------------------------------------- rules

std::vector<int> yearChoices(int current, const std::vector<int>& withDues)
{
    // `current` leads even when it holds nothing; the rest go newest first, with duplicates
    // (including `current`) dropped. Example: 2026 with {2024, 2026, 2025} gives 2026, 2025, 2024.
    std::vector<int> out{current};
    std::vector<int> others(withDues);
    std::sort(others.begin(), others.end(), std::greater<int>());
    for (int y : others)
        if (std::find(out.begin(), out.end(), y) == out.end())
            out.push_back(y);
    return out;
}

QDate openingDay(const QDate& today, bool yearEmpty, const QDate& nextDue)
{
    // Example: today 2026-05-01, an empty 2026, next due 2027-02-10: opens on 2027-02-10. A next
    // due still in 2026, or none at all, opens on today.
    return yearEmpty && nextDue.isValid() && nextDue.year() > today.year() ? nextDue : today;
}

bool isSettledPayment(const QString& payment, const QString& instalmentText)
{
    // Any non-blank RATA means instalments, whatever PAGAMENTO says.
    if (!instalmentText.trimmed().isEmpty())
        return false;
    const QString p = payment.trimmed();
    for (PaymentOption o : {PaymentOption::Contanti, PaymentOption::Pos, PaymentOption::CartaCredito})
        if (p.compare(paymentCode(o), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::array<std::optional<Decimal>, 6> dueAmounts(const QString& instalmentText, const std::optional<Decimal>& total,
                                                 const std::array<bool, 6>& filled)
{
    std::array<std::optional<Decimal>, 6> out;
    // The number of dates decides how the total divides; with no dates every slot stays nullopt.
    const int n = int(std::count(filled.begin(), filled.end(), true));
    if (n == 0)
        return out;
    // No instalment amount: each filled slot carries the whole total, which may itself be nullopt.
    if (instalmentText.trimmed().isEmpty()) {
        for (int k = 0; k < kSlots; ++k)
            if (filled[size_t(k)])
                out[size_t(k)] = total;
        return out;
    }
    // An instalment text that does not read leaves every slot without an amount, rather than
    // guessing one.
    const std::optional<Decimal> one = readStoredDecimal(instalmentText);
    if (!one)
        return out;
    // When the instalment is the total divided by the dates, the last date takes the remainder
    // (100,00 in three: 33,33 33,33 33,34); otherwise each date is the stored instalment.
    std::vector<Decimal> amounts;
    if (total)
        amounts = instalmentAmounts(n, *total);
    // Only the first share is compared: with RATA 40 and a total of 100 over three dates the
    // shares start at 33,33, so every date takes 40. assign always yields n entries, one per
    // filled slot.
    if (amounts.empty() || amounts.front() != *one)
        amounts.assign(size_t(n), *one);
    // `i` walks the amounts in slot order, so an empty slot between two dates takes no share.
    int i = 0;
    for (int k = 0; k < kSlots; ++k)
        if (filled[size_t(k)])
            out[size_t(k)] = amounts[size_t(i++)];
    return out;
}

QDate storedDate(const QString& text)
{
    // The first ten characters hold the ISO day and drop any time; text that is no date gives an
    // invalid QDate, which callers treat as an empty slot.
    return QDate::fromString(text.trimmed().left(10), Qt::ISODate);
}

QString amountText(const std::optional<Decimal>& amount)
{
    return amount ? formatA(*amount) : QString();
}

// ---------------------------------------------------------------------------- the store

YearDues DueDateStore::year(int year)
{
    YearDues y;
    y.year = year;
    const QDate first(year, 1, 1);
    // A year QDate cannot hold (such as 0) gives ok = false with an empty error.
    if (!first.isValid()) {
        y.ok = false;
        return y;
    }
    const QVariantList range{first, first.addYears(1)};
    // Collected keys are read before the heads, so a failure here stops the read before any
    // statement runs.
    const std::optional<QSet<QString>> collected = readCollected(m_db, &y.error);
    if (!collected) {
        y.ok = false;
        return y;
    }

    Statement* st = m_db.cached(QStringLiteral("SELECT ID, PAGAMENTO, RATA, SCAD1, SCAD2, SCAD3, SCAD4, SCAD5, SCAD6 "
                                               "FROM ID_FATTURA WHERE ")
                                + anySlotInRange());
    if (!st || !st->ok() || !st->bind(range)) {
        y.ok = false;
        y.error = st ? readFailure(*st) : readFailure(m_db);
        return y;
    }
    while (st->step()) {
        // A settled payment marks every slot Paid; otherwise each slot is Paid only if its own
        // "CODE#n" was collected.
        const bool settled = isSettledPayment(st->text(1), st->text(2));
        const QString code = st->text(0);
        for (int k = 0; k < kSlots; ++k)
            mark(y, storedDate(st->text(3 + k)),
                 settled || collected->contains(collectedKey(code, k + 1)) ? DueMark::Paid : DueMark::Customer);
    }
    if (st->failed()) {
        y.ok = false;
        y.error = readFailure(*st);
        return y;
    }

    st = m_db.cached(QStringLiteral("SELECT DATA_SCAD, IMPORTO_SCAD, IMPORTO, ACCONTO FROM ACQUISTI "
                                    "WHERE DATA_SCAD >= ?1 AND DATA_SCAD < ?2"));
    if (!st || !st->ok() || !st->bind(range)) {
        y.ok = false;
        y.error = st ? readFailure(*st) : readFailure(m_db);
        return y;
    }
    // A supplier invoice is Paid only when its deposit covers it; an open or unreadable amount
    // still marks the day Supplier.
    while (st->step())
        mark(y, storedDate(st->text(0)),
             supplierAmount(st->text(1), st->text(2), st->text(3)).paid ? DueMark::Paid : DueMark::Supplier);
    if (st->failed()) {
        y.ok = false;
        y.error = readFailure(*st);
    }
    return y;
}

DayDues DueDateStore::day(const QDate& date)
{
    DayDues d;
    d.date = date;
    if (!date.isValid()) {
        d.ok = false;
        return d;
    }
    // The range [date, date + 1) matches the day with or without a stored time.
    const QVariantList range{date, date.addDays(1)};
    const std::optional<QSet<QString>> collected = readCollected(m_db, &d.error);
    if (!collected) {
        d.ok = false;
        return d;
    }

    Statement* st = m_db.cached(
        QStringLiteral("SELECT rowid, ID, TIPO_DOC, num_fat, num_rf, cogn_cli, nome_cli, indirizzo, DATA_EMISSIONE, "
                       "PAGAMENTO, RATA, TOTALE_LIRE, TOTALE_EURO, TOTALE_NUMERICO, "
                       "SCAD1, SCAD2, SCAD3, SCAD4, SCAD5, SCAD6, RAG_SOC FROM ID_FATTURA WHERE ")
        + anySlotInRange() + QStringLiteral(" ORDER BY rowid"));
    if (!st || !st->ok() || !st->bind(range)) {
        d.ok = false;
        d.error = st ? readFailure(*st) : readFailure(m_db);
        return d;
    }
    while (st->step()) {
        // Every slot is parsed, not just the day's, because dueAmounts divides by the full pattern
        // of filled dates.
        std::array<QDate, 6> dates;
        std::array<bool, 6> filled{};
        for (int k = 0; k < kSlots; ++k) {
            dates[size_t(k)] = storedDate(st->text(14 + k));
            filled[size_t(k)] = dates[size_t(k)].isValid();
        }
        CustomerDue c;
        c.rowid = st->int64(0);
        c.code = st->text(1).trimmed();
        c.type = st->text(2).trimmed();
        c.kind = documentKindOf(c.type);
        // A tax receipt is numbered in num_rf; every other kind in num_fat.
        c.number = c.kind == DocumentKind::Ricevuta ? st->int64(4) : st->int64(3);
        c.surname = st->text(5).trimmed();
        c.name = st->text(6).trimmed();
        c.company = st->text(20).trimmed();
        c.address = st->text(7).trimmed();
        c.issueDate = storedDate(st->text(8));
        c.payment = st->text(9).trimmed();
        const QString rata = st->text(10);
        c.paid = isSettledPayment(c.payment, rata);
        c.instalments = int(std::count(filled.begin(), filled.end(), true));
        const auto amounts = dueAmounts(rata, totalOf(st->text(11), st->text(12), st->text(13)), filled);
        // One entry per slot falling on the day, so a document with two slots on one date yields
        // two entries, each with its own instalment and amount.
        for (int k = 0; k < kSlots; ++k) {
            if (dates[size_t(k)] != date)
                continue;
            CustomerDue one = c;
            one.date = date;
            one.instalment = k + 1;
            one.amount = amounts[size_t(k)];
            // `c.paid` covers the settled payment; the slot's collected key covers this one
            // instalment.
            one.paid = c.paid || collected->contains(collectedKey(c.code, k + 1));
            d.customers.push_back(std::move(one));
        }
    }
    if (st->failed()) {
        d.ok = false;
        d.error = readFailure(*st);
        return d;
    }

    st = m_db.cached(QStringLiteral("SELECT rowid, CREDITORE, N_FATTURA, DATA_FATTURA, IMPORTO_SCAD, IMPORTO, ACCONTO, "
                                    "DATA_SCAD FROM ACQUISTI WHERE DATA_SCAD >= ?1 AND DATA_SCAD < ?2 ORDER BY rowid"));
    if (!st || !st->ok() || !st->bind(range)) {
        d.ok = false;
        d.error = st ? readFailure(*st) : readFailure(m_db);
        return d;
    }
    while (st->step()) {
        SupplierDue s;
        s.rowid = st->int64(0);
        s.creditor = st->text(1).trimmed();
        s.invoiceNumber = st->text(2).trimmed();
        s.invoiceDate = storedDate(st->text(3));
        // The shown amount follows the same rule as the calendar mark, so the day view and the
        // year agree on what is paid.
        const SupplierAmount a = supplierAmount(st->text(4), st->text(5), st->text(6));
        s.amount = a.amount;
        s.paid = a.paid;
        s.date = storedDate(st->text(7));
        d.suppliers.push_back(std::move(s));
    }
    if (st->failed()) {
        d.ok = false;
        d.error = readFailure(*st);
    }
    return d;
}

std::vector<int> DueDateStore::yearsWithDues(QString* error)
{
    // One pass over each table: the year of every date, read as a number (0 for no date).
    std::set<int> years;
    QStringList columns;
    for (int k = 1; k <= kSlots; ++k)
        columns << QStringLiteral("CAST(substr(SCAD%1, 1, 4) AS INTEGER)").arg(k);
    // The head query returns six years per row with repeats; the std::set removes them and sorts
    // ascending.
    for (const QString& sql : {QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ID_FATTURA"),
                               QStringLiteral("SELECT DISTINCT CAST(substr(DATA_SCAD, 1, 4) AS INTEGER) FROM ACQUISTI")}) {
        Statement* st = m_db.cached(sql);
        if (!st || !st->ok()) {
            if (error)
                *error = st ? readFailure(*st) : readFailure(m_db);
            return {};
        }
        while (st->step()) {
            for (int c = 0; c < st->columnCount(); ++c) {
                const qint64 y = st->int64(c);
                // Empty or unreadable dates cast to 0 (or another short number) and are skipped by
                // the four-digit check.
                if (y >= 1000 && y <= 9999)
                    years.insert(int(y));
            }
        }
        if (st->failed()) {
            if (error)
                *error = readFailure(*st);
            return {};
        }
    }
    return {years.begin(), years.end()};
}

QDate DueDateStore::nextDue(const QDate& from)
{
    // Read errors are not reported; any failure gives an invalid date.
    QString error;
    const std::optional<QSet<QString>> collected = readCollected(m_db, &error);
    if (!collected || !from.isValid())
        return {};
    const QVariantList range{from, kLastDay};
    QDate next;
    const auto consider = [&](const QDate& d) {
        // Keeps the earliest valid date from `from` on; a head is selected when any slot is in
        // range, so its earlier slots are filtered out here.
        if (d.isValid() && d >= from && (!next.isValid() || d < next))
            next = d;
    };
    Statement* st = m_db.cached(QStringLiteral("SELECT ID, PAGAMENTO, RATA, SCAD1, SCAD2, SCAD3, SCAD4, SCAD5, SCAD6 "
                                               "FROM ID_FATTURA WHERE ")
                                + anySlotInRange());
    if (!st || !st->ok() || !st->bind(range))
        return {};
    while (st->step()) {
        // A settled document has nothing open, so none of its slots counts.
        if (isSettledPayment(st->text(1), st->text(2)))
            continue;
        for (int k = 0; k < kSlots; ++k)
            if (!collected->contains(collectedKey(st->text(0), k + 1)))
                consider(storedDate(st->text(3 + k)));
    }
    if (st->failed())
        return {};
    st = m_db.cached(QStringLiteral("SELECT DATA_SCAD, IMPORTO_SCAD, IMPORTO, ACCONTO FROM ACQUISTI "
                                    "WHERE DATA_SCAD >= ?1 AND DATA_SCAD < ?2"));
    if (!st || !st->ok() || !st->bind(range))
        return {};
    while (st->step())
        if (!supplierAmount(st->text(1), st->text(2), st->text(3)).paid)
            consider(storedDate(st->text(0)));
    return st->failed() ? QDate() : next;
}

std::optional<OpenInstalment> DueDateStore::openInstalment(qint64 number, const QDate& documentDate)
{
    // A number of 0 or less, or an invalid date, can name no document.
    if (number <= 0 || !documentDate.isValid())
        return std::nullopt;
    QString error;
    const std::optional<QSet<QString>> collected = readCollected(m_db, &error);
    if (!collected)
        return std::nullopt;
    // The search is limited to documents issued in the year of `documentDate`, [1 January, next 1
    // January).
    const QDate first(documentDate.year(), 1, 1);
    Statement* st = m_db.cached(QStringLiteral(
        "SELECT ID, TIPO_DOC, num_fat, num_rf, DATA_EMISSIONE, PAGAMENTO, RATA, TOTALE_LIRE, TOTALE_EURO, "
        "TOTALE_NUMERICO, SCAD1, SCAD2, SCAD3, SCAD4, SCAD5, SCAD6 FROM ID_FATTURA "
        "WHERE (num_fat = ?1 OR num_rf = ?1) AND DATA_EMISSIONE >= ?2 AND DATA_EMISSIONE < ?3 ORDER BY rowid"));
    if (!st || !st->ok() || !st->bind(QVariantList{number, first, first.addYears(1)}))
        return std::nullopt;
    std::vector<OpenInstalment> found;
    while (st->step()) {
        const QString code = st->text(0).trimmed();
        const QString type = st->text(1).trimmed();
        const std::optional<DocumentKind> kind = documentKindOf(type);
        const qint64 n = kind == DocumentKind::Ricevuta ? st->int64(3) : st->int64(2);
        // The SQL matches either number column; the kind decides which one counts (an invoice
        // whose num_rf equals the number is dropped). An empty code cannot be keyed as collected,
        // and a Ddt has no dues.
        if (code.isEmpty() || !kind || *kind == DocumentKind::Ddt || n != number
            || isSettledPayment(st->text(5), st->text(6)))
            continue;
        std::array<QDate, 6> dates;
        std::array<bool, 6> filled{};
        for (int k = 0; k < kSlots; ++k) {
            dates[size_t(k)] = storedDate(st->text(10 + k));
            filled[size_t(k)] = dates[size_t(k)].isValid();
        }
        const auto amounts = dueAmounts(st->text(6), totalOf(st->text(7), st->text(8), st->text(9)), filled);
        OpenInstalment o;
        o.code = code;
        o.type = type;
        o.number = n;
        o.issueDate = storedDate(st->text(4));
        o.instalments = int(std::count(filled.begin(), filled.end(), true));
        // Stops at the first filled slot not yet collected; if every slot is collected, instalment
        // stays 0.
        for (int k = 0; k < kSlots && o.instalment == 0; ++k) {
            if (!filled[size_t(k)] || collected->contains(collectedKey(code, k + 1)))
                continue;
            o.instalment = k + 1;
            o.due = dates[size_t(k)];
            o.amount = amounts[size_t(k)];
        }
        found.push_back(std::move(o));
    }
    if (st->failed())
        return std::nullopt;
    // Several documents of that number in the year (an invoice and a receipt): the date decides.
    if (found.size() > 1)
        std::erase_if(found, [&](const OpenInstalment& o) { return o.issueDate != documentDate; });
    // Still several documents after the date check, none at all, or nothing left open: no single
    // instalment can be proposed.
    if (found.size() != 1 || found.front().instalment == 0)
        return std::nullopt;
    return found.front();
}

bool DueDateStore::markCollected(const QString& code, int instalment, const QDate& on)
{
    // The code is stored trimmed, and readCollected upper-cases it, so the key matches the
    // readers' whatever the case. The result is exec's success.
    return m_db.exec(QStringLiteral("INSERT INTO RATE_INCASSATE (ID, RATA, DATA_INCASSO) VALUES (?, ?, ?)"),
                     {code.trimmed(), instalment, on});
}

Question collectQuestion(const OpenInstalment& o)
{
    // Example: "la rata 2 di 3" for a document with three dates, "la scadenza" for one with a
    // single date.
    const QString which = o.instalments > 1 ? QStringLiteral("la rata %1 di %2").arg(o.instalment).arg(o.instalments)
                                            : QStringLiteral("la scadenza");
    const QString amount = o.amount ? QStringLiteral(" (%1)").arg(amountText(o.amount)) : QString();
    Question q;
    // The single .arg calls fill %1 and %2; the multi-argument call then fills %3 ... %7 in order:
    // issue date, code, which instalment, due date, amount.
    q.text = QStringLiteral("L'entrata riguarda %1 n. %2 del %3 (%4).\nSegnare come incassata %5 del %6%7? "
                            "In \"Scadenze\" risulterà pagata.")
                 .arg(o.type)
                 .arg(o.number)
                 .arg(o.issueDate.toString(QStringLiteral("dd/MM/yyyy")), o.code, which,
                      o.due.toString(QStringLiteral("dd/MM/yyyy")), amount);
    q.title = QStringLiteral("Prima Nota");
    return q;
}

} // namespace qv::accounting
