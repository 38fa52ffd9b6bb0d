#include "accounting/duedates.h"

#include "documents/salesstore.h"
#include "platform/database.h"
#include "platform/numberformats.h"
#include "printing/payment.h"
#include "purchasing/supplierinvoices.h"

#include <algorithm>
#include <set>

namespace qv::accounting {

namespace {

constexpr int kSlots = 6;

// "(SCAD1 >= ?1 AND SCAD1 < ?2) OR ... (SCAD6 ...)": a date of the half-open range [?1, ?2).
// The stored text may carry a time after the day; it still sorts inside the range.
QString anySlotInRange()
{
    QStringList parts;
    for (int k = 1; k <= kSlots; ++k)
        parts << QStringLiteral("(SCAD%1 >= ?1 AND SCAD%1 < ?2)").arg(k);
    return parts.join(QStringLiteral(" OR "));
}

QString readFailure(const Statement& st)
{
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
    for (const QString* t : {&lire, &euro, &numerico})
        if (auto v = storedAmount(*t))
            return v;
    return std::nullopt;
}

struct SupplierAmount {
    std::optional<Decimal> amount;
    bool paid = false;
};

// What a supplier invoice still owes at its due date, read as the supplier-invoice window reads
// its boxes: the amount to pay at the due date; without one, the invoice amount less the deposit.
// An invoice whose deposit covers its amount is paid, for the deposit.
SupplierAmount supplierAmount(const QString& importoScad, const QString& importo, const QString& acconto)
{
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
    if (d.isValid() && d.year() == y.year)
        y.marks[size_t(d.dayOfYear() - 1)] |= std::uint8_t(m);
}

} // namespace

// ---------------------------------------------------------------------------- values

std::uint8_t YearDues::marksOf(const QDate& date) const
{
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
    for (int i = 0; i < first.daysInYear(); ++i)
        if (marks[size_t(i)] & std::uint8_t(mark))
            out.push_back(first.addDays(i));
    return out;
}

QString CustomerDue::customer() const
{
    return (surname.trimmed() + QLatin1Char(' ') + name.trimmed()).trimmed();
}

// ---------------------------------------------------------------------------- rules

std::vector<int> yearChoices(int current, const std::vector<int>& withDues)
{
    std::vector<int> out{current};
    std::vector<int> others(withDues);
    std::sort(others.begin(), others.end(), std::greater<int>());
    for (int y : others)
        if (std::find(out.begin(), out.end(), y) == out.end())
            out.push_back(y);
    return out;
}

bool isSettledPayment(const QString& payment, const QString& instalmentText)
{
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
    const int n = int(std::count(filled.begin(), filled.end(), true));
    if (n == 0)
        return out;
    if (instalmentText.trimmed().isEmpty()) {
        for (int k = 0; k < kSlots; ++k)
            if (filled[size_t(k)])
                out[size_t(k)] = total;
        return out;
    }
    const std::optional<Decimal> one = storedAmount(instalmentText);
    if (!one)
        return out;
    // When the instalment is the total divided by the dates, the last date takes the remainder
    // (100,00 in three: 33,33 33,33 33,34); otherwise each date is the stored instalment.
    std::vector<Decimal> amounts;
    if (total)
        amounts = instalmentAmounts(n, *total);
    if (amounts.empty() || amounts.front() != *one)
        amounts.assign(size_t(n), *one);
    int i = 0;
    for (int k = 0; k < kSlots; ++k)
        if (filled[size_t(k)])
            out[size_t(k)] = amounts[size_t(i++)];
    return out;
}

std::optional<Decimal> storedAmount(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (auto v = Decimal::parse(t))
        return v;
    return Decimal::parseCanonical(t);
}

QDate storedDate(const QString& text)
{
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
    if (!first.isValid()) {
        y.ok = false;
        return y;
    }
    const QVariantList range{first, first.addYears(1)};

    Statement* st = m_db.cached(QStringLiteral("SELECT PAGAMENTO, RATA, SCAD1, SCAD2, SCAD3, SCAD4, SCAD5, SCAD6 "
                                               "FROM ID_FATTURA WHERE ")
                                + anySlotInRange());
    if (!st || !st->ok() || !st->bind(range)) {
        y.ok = false;
        y.error = st ? readFailure(*st) : readFailure(m_db);
        return y;
    }
    while (st->step()) {
        const DueMark m = isSettledPayment(st->text(0), st->text(1)) ? DueMark::Paid : DueMark::Customer;
        for (int k = 0; k < kSlots; ++k)
            mark(y, storedDate(st->text(2 + k)), m);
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
    const QVariantList range{date, date.addDays(1)};

    Statement* st = m_db.cached(
        QStringLiteral("SELECT rowid, ID, TIPO_DOC, num_fat, num_rf, cogn_cli, nome_cli, indirizzo, DATA_EMISSIONE, "
                       "PAGAMENTO, RATA, TOTALE_LIRE, TOTALE_EURO, TOTALE_NUMERICO, "
                       "SCAD1, SCAD2, SCAD3, SCAD4, SCAD5, SCAD6 FROM ID_FATTURA WHERE ")
        + anySlotInRange() + QStringLiteral(" ORDER BY rowid"));
    if (!st || !st->ok() || !st->bind(range)) {
        d.ok = false;
        d.error = st ? readFailure(*st) : readFailure(m_db);
        return d;
    }
    while (st->step()) {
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
        c.number = c.kind == DocumentKind::Ricevuta ? st->int64(4) : st->int64(3);
        c.surname = st->text(5).trimmed();
        c.name = st->text(6).trimmed();
        c.address = st->text(7).trimmed();
        c.issueDate = storedDate(st->text(8));
        c.payment = st->text(9).trimmed();
        const QString rata = st->text(10);
        c.paid = isSettledPayment(c.payment, rata);
        c.instalments = int(std::count(filled.begin(), filled.end(), true));
        const auto amounts = dueAmounts(rata, totalOf(st->text(11), st->text(12), st->text(13)), filled);
        for (int k = 0; k < kSlots; ++k) {
            if (dates[size_t(k)] != date)
                continue;
            CustomerDue one = c;
            one.date = date;
            one.instalment = k + 1;
            one.amount = amounts[size_t(k)];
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

} // namespace qv::accounting
