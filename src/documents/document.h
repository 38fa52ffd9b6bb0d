#pragma once
// A document as the quote, invoice, delivery-note and deferred-invoice windows compose it: a
// head (kind, name or code, dates, customer snapshot, notes, discount and hourly rate) and its
// rows in their order. A row holds numbers (quantity, unit price, discount, VAT rate) as exact
// decimals; the nine texts of the row grid are derived from them (see totals.h for the computed
// columns). Reading a typed cell into a row is here too, with the messages it can give.

#include "documents/documentkind.h"
#include "platform/decimal.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace qv {

// The nine columns of the row grid, in their order.
enum class RowColumn { Qt, Cod, Articolo, Unitario, TotUnitario, Imposta, Totale, IvaPerc, Sconto };
inline constexpr int kRowColumns = 9;

// The column titles of the quote grid ("Qt.", "Cod.", "Articolo", "Unitario", "Tot.Unitario",
// "Imposta", "Totale", "Iva %", "Sc%"); the invoice grid calls column 4 "Imponibile".
const std::array<QString, kRowColumns>& quoteColumnTitles();
const std::array<QString, kRowColumns>& invoiceColumnTitles();

struct DocumentRow {
    Decimal quantity;               // "Qt."; an empty cell counts as 0
    QString code;                   // "Cod."
    QString description;            // "Articolo"
    Decimal unitPrice;              // "Unitario", without VAT; an empty cell counts as 0
    Decimal discount;               // "Sc%", 0 to 100
    std::optional<Decimal> rate;    // "Iva %"; empty when the row has no rate yet

    bool operator==(const DocumentRow&) const = default;

    // The texts of the four typed columns as the grid shows them: quantity, discount and rate
    // as plain Italian numbers ("1", "2,5", "22"), the unit price grouped with at least two
    // decimals and every decimal it has ("1.234,50", "0,125").
    QString quantityText() const;
    QString unitPriceText() const;
    QString discountText() const;
    QString rateText() const;
};

struct Document {
    DocumentKind kind = DocumentKind::Preventivo;
    QString name;                   // the quote's name, or the document's code
    QDate date;                     // date of the quote or of issue
    QDate deliveryDate;             // promised delivery date (quotes)
    QString customerCode;           // CLIENTI.CODICE, empty for none
    QString customerName;           // first name, as it was when chosen
    QString customerSurname;
    QString customerAddress;
    QString notes;
    QString customerDiscount;       // "Sconto al Cliente %", as typed; empty when none
    QString hourlyRate;             // "Tariffa Oraria", as typed
    QString totalText;              // the document total as last shown (format A)
    std::vector<DocumentRow> rows;  // in their order

    bool operator==(const Document&) const = default;
};

// The unit price text of a row (see DocumentRow::unitPriceText).
QString unitPriceText(const Decimal& price);

// A number written the Italian way ("1.234,50", "2,5", "-3") or, failing that, with the full
// stop as its only decimal separator ("2.5"); nullopt when neither reads.
std::optional<Decimal> readNumberText(const QString& text);
// A stored cell read back into a row: readStoredDecimalOrZero (platform/numberformats.h), so
// an empty or unreadable cell is 0 and a number beyond the range throws AmountOverflow.
Decimal readStoredNumber(const QString& text);
// A stored "Iva %" cell: empty text is no rate; otherwise its number as a whole number.
std::optional<Decimal> readStoredRate(const QString& text);

// ---- reading typed cells --------------------------------------------------------------------

// The outcome of reading a typed cell: the value, or the message that refuses it (shown with
// the error icon; the cell keeps its previous value).
struct CellReading {
    std::optional<Decimal> value;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// "Qt." and "Unitario": Italian number text ("1.234,50", "2,5", "-3"); a full stop alone as the
// decimal separator is also read ("2.5"). Empty text is 0. Unreadable text or a value above
// 1.000.000 in absolute value is refused ("Valore troppo alto!" for the latter).
CellReading readAmountCell(const QString& text);
// "Sc%" and the customer discount: Italian number text from 0 to 100 ("12,5" is 12,5 %);
// empty text is 0.
CellReading readDiscountCell(const QString& text);
// "Iva %": a whole number from 0 to 100; empty text is no rate (value empty, no error).
CellReading readRateCell(const QString& text);

// Writes a typed text into a row's column. Code and description take the text as it is;
// quantity, unit price, discount and rate go through the readings above. An empty "Unitario"
// leaves the price as it was (the cell editor takes a price only when one is typed). Returns
// the refusal message, or an empty text when the row took the value.
QString setCell(DocumentRow& row, RowColumn column, const QString& text);

// A row's "Sc%" typed while the quote has a customer discount above 0: refused with this message
// (the computation puts the customer discount back into every row); nullopt otherwise.
std::optional<QString> rowDiscountRefusal(const Decimal& customerDiscount);

inline constexpr const char* kMsgScontoCliente =
    "Impossibile cambiare lo sconto se impostato come Sconto al Cliente; impostare a zero lo Sconto al Cliente "
    "(Invio) per applicare sconti differenziati.";
inline constexpr const char* kMsgValoreTroppoAlto = "Valore troppo alto!";
inline constexpr const char* kMsgValoreNonValido = "Valore non valido: digitare un numero (per esempio 12,50).";
inline constexpr const char* kMsgScontoFuoriLimiti = "Lo sconto deve essere compreso fra 0 e 100.";
inline constexpr const char* kMsgAliquotaNonValida = "L'aliquota Iva deve essere un numero intero fra 0 e 100.";

} // namespace qv
