#pragma once
// The kinds of document the program composes, stores, numbers and prints, and what each kind is.
// Every question about a kind ("which head table?", "does it move stock?", "which counter?") is
// answered by its row in one table, so that adding a kind (a credit note, say) is one more row
// and its window, not a new branch in every store and print.

#include <QString>

#include <optional>
#include <span>

namespace qv {

enum class DocumentKind { Preventivo, Fattura, Ricevuta, Ddt, FatturaDifferita };

// The counters of NUMERI: FATT (invoices and deferred invoices), RF (tax receipts), DDT
// (delivery notes). A counter is not a kind: two kinds share FATT.
enum class CounterKind { Fattura, Ricevuta, Ddt };

// The head table a stored document lives in.
enum class HeadTable { Quotes, Invoices, DeliveryNotes };

// What issuing a document does to the stock.
enum class StockEffect {
    None,       // a quote; a deferred invoice (its delivery notes moved the goods)
    Unload      // the sold articles leave the warehouse
};

// Which print layouts a kind is printed with (MODULO_FATT or MODULO_PREV).
enum class LayoutKind { Fiscal, Quote };

struct DocumentKindInfo {
    DocumentKind kind;
    const char* typeText;           // TIPO_DOC as stored: "Fattura", "RF", "Fat.Diff.", "Ddt"; "" for a quote
    const char* name;               // what the user reads: "Fattura", "Ricevuta fiscale", ...
    const char* title;              // the type printed on the document and shown by the print window:
                                    // "Fattura", "Ricevuta Fiscale", "DdT", ...
    const char* withArticle;        // "una fattura", "un DdT", ... for messages
    HeadTable head;
    const char* headTable;          // "ID_PREV", "ID_FATTURA", "ID_DDT"
    std::optional<CounterKind> counter;
    const char* numberField;        // the head's number field: "num_fat", "num_rf", "NUM_DDT"; "" for a quote
    bool storedWhenIssued;          // no head before its issue stores it (a deferred invoice, composed
                                    // from a delivery note): the issue writes the whole document
    bool priced;                    // rows carry prices and VAT, the document a total
    bool takesPayment;              // a payment and its instalments are stored when issued
    StockEffect stock;
    const char* unloadReason;       // prefix of the stock movements' reason: "Scarico per vendita Fatt. n.ro "
    LayoutKind layout;
    bool hasDuplicate;              // an issued copy can be printed again as "Duplicato ..."
    const char* duplicateTitle;     // "Duplicato Fattura", ...; "" when it has none
};

// Every kind, in the order of DocumentKind.
std::span<const DocumentKindInfo> documentKinds();
// The row of a kind.
const DocumentKindInfo& kindInfo(DocumentKind kind);
// The kind of a stored TIPO_DOC, compared trimmed and without regard to case; nullopt for a text
// that is none of them (an invoice head without a type).
std::optional<DocumentKind> kindOfTypeText(const QString& tipoDoc);
// The name of a head table: "ID_PREV", "ID_FATTURA", "ID_DDT".
QString headTableName(HeadTable head);

} // namespace qv
