#pragma once
// Supplier invoices (ACQUISTI): the payables the due-dates calendar shows. One record per
// invoice received: creditor, invoice number, amount and date, deposit with its date, the amount
// due and its due date, notes. No rows, no stock, no link to an order: the supplier is named by
// text only.
//
// Amounts are figures (Decimal); text only at the edges: the window's boxes are read with
// readStoredDecimal, the store writes format A ("1.234,50") and reads back whatever the archive
// holds. The outstanding amount ("Sospeso") is amount - deposit, each counted as 0 when empty,
// unreadable or not greater than 0. A save re-checks the two rules of the window (deposit not
// above the amount, due date not before the invoice date) and refuses with the same messages.
// The creditor is cut to the 50 characters of its field, the invoice number is stored as a
// 64-bit integer (the field declares a small integer, the archive keeps any integer whole).

#include "platform/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

class Database;
struct Party;

namespace purchasing {

inline constexpr int kCreditoreLength = 50;
inline constexpr int kAmountLength = 12;     // the amount boxes take at most 12 characters
inline constexpr int kNumberDigits = 6;      // the invoice number box takes at most 6 digits

inline constexpr const char* kMsgAccontoMaggiore =
    "Impossibile che l'acconto sia maggiore dell'importo Fattura!";
inline constexpr const char* kMsgScadenzaInferiore =
    "La data scadenza non puo' essere inferiore alla data fattura!";

struct SupplierInvoice {
    qint64 rowid = 0;                 // 0 for an invoice not yet stored
    QString creditore;                // CREDITORE
    std::optional<qint64> numero;     // N_FATTURA; nullopt when left empty
    // IMPORTO, ACCONTO, IMPORTO_SCAD: none when the field is empty, or holds text that is no
    // number (then a save writes it empty)
    std::optional<Decimal> importo;
    QDate dataFattura;                // DATA_FATTURA
    std::optional<Decimal> acconto;
    QDate dataAcconto;                // DATA_ACCONTO
    std::optional<Decimal> importoScad;
    QDate dataScad;                   // DATA_SCAD
    QString note;                     // NOTE
};

// An amount as the window counts it: 0 when there is none or it is not greater than 0.
Decimal counted(const std::optional<Decimal>& amount);
// The same for the text of an amount box or field (readStoredDecimal).
Decimal amountOf(const QString& text);
// "Sospeso": amount - deposit, as plain Italian text without trailing zeros ("249,5", "0").
QString sospeso(const QString& importo, const QString& acconto);
// Whether the deposit is above the invoice amount (decimals included).
bool accontoOltreImporto(const std::optional<Decimal>& importo, const std::optional<Decimal>& acconto);
bool accontoOltreImporto(const QString& importo, const QString& acconto);
// Whether the due date is before the invoice date (days only). A missing date never is.
bool scadenzaPrimaDellaFattura(const QDate& scadenza, const QDate& fattura);

// What "Importo da pagare alla scadenza" takes when it gets the focus: the outstanding amount,
// or, when nothing is outstanding, an empty amount with the due date on the payment date.
struct DueProposal {
    QString importoScad;
    std::optional<QDate> dataScad;    // set only when nothing is outstanding
};
DueProposal proposeDue(const QString& importo, const QString& acconto, const QDate& dataAcconto);

// The creditor for a supplier: surname, a blank and first name; a company with both blank gives
// its company name. Cut to 50 characters.
QString creditoreDi(const Party& fornitore);
QString creditoreDi(const QString& cognome, const QString& nome, const QString& ragSoc);

// The invoice number of the number box: empty text gives nullopt, digits give the number;
// anything else (or more than six digits) is refused with *ok false.
std::optional<qint64> numeroFattura(const QString& text, bool* ok);

// The first rule a save breaks, as its message, or nullopt when the invoice may be stored.
std::optional<QString> saveRefusal(const SupplierInvoice& inv);

// The supplier grid: every supplier in table order, with these columns (a column the table
// lacks stays empty), and the company name that names a supplier without surname and name.
struct SupplierRow {
    QStringList cells;   // one per supplierGridColumns()
    QString cognome;
    QString nome;
    QString ragSoc;
};
const QStringList& supplierGridColumns();
QList<SupplierRow> supplierGrid(Database& db);

// Every invoice in table order.
QList<SupplierInvoice> readInvoices(Database& db);
// The stored invoice with this rowid, or nullopt.
std::optional<SupplierInvoice> readInvoice(Database& db, qint64 rowid);
bool anyInvoice(Database& db);

// Stores the invoice: a new one (rowid 0) is added and takes its rowid, a stored one is
// rewritten. Refuses (false, *error the message) when a rule is broken or the archive fails;
// then the archive is untouched and inv keeps what was typed.
bool saveInvoice(Database& db, SupplierInvoice& inv, QString* error = nullptr);
bool deleteInvoice(Database& db, qint64 rowid, QString* error = nullptr);

} // namespace purchasing
} // namespace qv
