#pragma once
// The due-dates calendar: for a year, the days on which a customer owes an instalment of an
// issued invoice, the days on which a supplier invoice falls due, and the days of payments
// already settled; for one day, the documents behind them with the amount of each instalment.
//
// Customer dues are the dates SCAD1 ... SCAD6 of the heads in ID_FATTURA (invoices, tax receipts
// and deferred invoices), written when a document is issued; supplier dues are ACQUISTI.DATA_SCAD.
// A customer payment by cash, POS or credit card was settled on its date: it is a payment, not a
// due. A supplier invoice with nothing left to pay at its due date (IMPORTO_SCAD empty or 0) is
// paid as well. An instalment recorded as collected from the cash book (RATE_INCASSATE) is paid
// from then on; recording it is the only write here.
//
// Dates are stored as ISO text ("2026-03-10", possibly followed by a time); every look-up binds
// the first day and the day after the last as dates, so a date of any year (and 29 February)
// is found, and no two-digit year ever reaches a statement.
//
//   DueDateStore store(db);
//   YearDues y = store.year(2026);            // the marks of every day of 2026
//   if (y.has(QDate(2026, 3, 10), DueMark::Customer)) ...
//   DayDues d = store.day(QDate(2026, 3, 10)); // the day view: customers and suppliers

#include "documents/document.h"
#include "platform/decimal.h"
#include "platform/messages.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

class Database;

namespace accounting {

// What falls on a day; a day may carry several (a bit each).
enum class DueMark : std::uint8_t {
    Customer = 1,   // a customer instalment still to be collected
    Supplier = 2,   // a supplier invoice still to be paid
    Paid = 4,       // a payment settled on the day (cash, POS, card; a supplier invoice paid off)
};

// The marks of every day of one year.
struct YearDues {
    int year = 0;
    std::array<std::uint8_t, 366> marks{};   // by day of the year - 1: DueMark bits
    bool ok = true;
    QString error;                           // Italian, cause first, when the archive failed

    // The DueMark bits of a date (0 for a date of another year).
    std::uint8_t marksOf(const QDate& date) const;
    bool has(const QDate& date, DueMark mark) const;
    // The dates of the year that carry `mark`, in order.
    std::vector<QDate> datesWith(DueMark mark) const;
};

// One due date of a customer document.
struct CustomerDue {
    QDate date;
    int instalment = 0;                  // 1..6: SCAD1 ... SCAD6
    int instalments = 0;                 // due dates the document holds
    qint64 rowid = 0;                    // the head in ID_FATTURA
    QString code;                        // ID, trimmed; empty for a deferred invoice of an older archive
    std::optional<DocumentKind> kind;    // Fattura, Ricevuta or FatturaDifferita
    QString type;                        // TIPO_DOC as stored, trimmed
    qint64 number = 0;                   // num_fat (num_rf for a tax receipt)
    QString surname;
    QString name;
    QString company;                     // RAG_SOC, trimmed
    QString address;
    QDate issueDate;                     // DATA_EMISSIONE
    QString payment;                     // PAGAMENTO, trimmed
    std::optional<Decimal> amount;       // this instalment; nullopt when the document holds none
    bool paid = false;                   // settled on its date, or collected since

    // "Cognome Nome", or the company name of a customer without a surname.
    QString customer() const;
};

// One supplier invoice falling due.
struct SupplierDue {
    QDate date;                          // DATA_SCAD
    qint64 rowid = 0;                    // the record in ACQUISTI
    QString creditor;                    // CREDITORE, trimmed
    QString invoiceNumber;               // N_FATTURA as stored
    QDate invoiceDate;                   // DATA_FATTURA
    std::optional<Decimal> amount;       // IMPORTO_SCAD; nullopt when empty or unreadable
    bool paid = false;
};

// The day view: everything that falls on one date, customers and suppliers in table order.
struct DayDues {
    QDate date;
    std::vector<CustomerDue> customers;
    std::vector<SupplierDue> suppliers;
    bool ok = true;
    QString error;
};

// The instalment a receipt recorded in the cash book may settle.
struct OpenInstalment {
    QString code;                        // ID of the document
    QString type;                        // TIPO_DOC, trimmed
    qint64 number = 0;
    QDate issueDate;
    int instalment = 0;                  // 1..6: SCAD1 ... SCAD6
    int instalments = 0;
    QDate due;
    std::optional<Decimal> amount;
};

class DueDateStore {
public:
    explicit DueDateStore(Database& db) : m_db(db) {}

    YearDues year(int year);
    DayDues day(const QDate& date);
    // The years holding a due date or a payment of either kind, in ascending order.
    std::vector<int> yearsWithDues(QString* error = nullptr);
    // The first day from `from` on that carries a customer or supplier due still open; an
    // invalid date when there is none (or the archive cannot be read).
    QDate nextDue(const QDate& from);

    // The earliest instalment still open of the one issued document with this number (num_fat
    // of an invoice or deferred invoice, num_rf of a tax receipt) issued in the year of
    // `documentDate`; when several documents share number and year, the one issued on that
    // very day. nullopt when none, or more than one, is found, or nothing is left to collect
    // (a settled payment, every instalment collected).
    std::optional<OpenInstalment> openInstalment(qint64 number, const QDate& documentDate);
    // Records the instalment as collected on `on` (inside the caller's transaction, if any).
    bool markCollected(const QString& code, int instalment, const QDate& on);

private:
    Database& m_db;
};

// The question the cash book asks when a receipt names a document with an instalment open:
// Yes records it as collected. The answer Enter gives is Yes.
Question collectQuestion(const OpenInstalment& o);

// The years the chooser offers: `current` first, then every other year holding a due date,
// from the newest.
std::vector<int> yearChoices(int current, const std::vector<int>& withDues);

// The day the calendar opens on: today, unless today's year holds nothing (`yearEmpty`) and the
// next open due date (`nextDue`, invalid for none) falls in a later year; then that date, so that
// a calendar whose dues all lie ahead does not open on an empty year.
QDate openingDay(const QDate& today, bool yearEmpty, const QDate& nextDue);

// Whether a customer payment was settled on its date (cash, POS, credit card: PAGAMENTO compared
// trimmed and without regard to case) rather than due. A document with an instalment amount
// (RATA) is paid in instalments, whatever its payment text says: an older program stored the
// last option chosen before the instalments.
bool isSettledPayment(const QString& payment, const QString& instalmentText);

// The amount of each due date of a customer document, by slot (SCAD1 ... SCAD6; `filled` tells
// which slots hold a date). Instalments (RATA not empty): each instalment is RATA, and the last
// one takes what the rounding left over when RATA is the total divided by the number of dates;
// otherwise (30/60/90 days, POS, card) each date carries the whole total. nullopt where the
// document holds no readable amount.
std::array<std::optional<Decimal>, 6> dueAmounts(const QString& instalmentText, const std::optional<Decimal>& total,
                                                 const std::array<bool, 6>& filled);

// A stored date: the ISO day at the start of the text ("2026-03-10", "2026-03-10T00:00:00").
QDate storedDate(const QString& text);

// The amount as the day view shows it ("1.234,50"); empty for none.
QString amountText(const std::optional<Decimal>& amount);

} // namespace accounting
} // namespace qv
