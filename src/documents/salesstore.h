#pragma once
// The stored sales documents: invoices, tax receipts and deferred invoices (heads in ID_FATTURA)
// and delivery notes (heads in ID_DDT). The rows of all of them live in one table, FATTURE, and
// are found by the document's code; so a code is unique across both head tables, trimmed and
// without regard to case ("A1" as an invoice and "a1" as a delivery note cannot both exist).
// Rows keep their order through the sequence column FATTURE.RIGA.
//
// Storing, rewriting and deleting are one transaction each: a failure changes nothing and comes
// back as the Italian message, its cause first. What needs the user's answer (deleting an issued
// document) comes back as a Question; the caller asks it and calls again with the answer.

#include "documents/document.h"
#include "documents/salesschema.h"
#include "documents/salesvocabulary.h"
#include "documents/totals.h"
#include "platform/messages.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace qv {

class Database;
class Transaction;

// ---- values ---------------------------------------------------------------------------------

// The transport data of a delivery note's head.
struct TransportData {
    QString means;              // TRASPORTO_MEZZO
    QString reason;             // CAUSALE_TR
    QString port;               // PORTO
    QString goodsLook;          // ASPETTO_BENI
    QString carrier;            // VETTORE
    QString carrierAddress;     // INDIR_VETTORE
    QString carrierTown;        // CITTA_VETTORE
    QDate startDate;            // DATA_INI_TR
    QString startTime;          // ORA_INI_TR
    QString packages;           // COLLI
    QString weight;             // PESO
    QString destination;        // Luogo

    bool operator==(const TransportData&) const = default;
};

// A delivery note billed by a deferred invoice: its code, number and date.
struct DeliveryNoteRef {
    QString code;
    qint64 number = 0;
    QDate date;

    bool operator==(const DeliveryNoteRef&) const = default;
};
// "n. 12 del 03/12/2026": how a deferred invoice names a note it bills (the code when the note
// has no number, no date when it has none).
QString deliveryNoteReference(const DeliveryNoteRef& n);

// A sales document: the document value (kind, code in `name`, DATA_EMISSIONE in `date`, the
// customer snapshot, notes, hourly rate, rows) and the head fields of the sales tables.
struct SalesDocument {
    Document doc;
    QString companyName;        // RAG_SOC
    QString vatNumber;          // piva
    QString fiscalCode;         // cf
    QString postalCode;         // cap_cli: the customer's postcode, town and province as the
    QString town;               // citta_cli  document was made (a duplicate prints these)
    QString province;           // prov_cli
    QString state = QString::fromUtf8(kStatoNonEmesso);
    qint64 number = 0;          // num_fat, num_rf or NUM_DDT: 0 until the document is issued
    QString payment;            // PAGAMENTO (set when issued)
    TransportData transport;    // delivery notes only
    QString deliveryNoteCode;   // deferred invoices: the delivery note they were made from
    qint64 deliveryNoteNumber = 0; // and its number (read from the note; not stored twice)
    // Deferred invoices: every note billed, in the order chosen (the first is deliveryNoteCode).
    // Stored in FATTURE_DDT; number and date are read from the notes.
    std::vector<DeliveryNoteRef> deliveryNotes;

    bool issued() const { return isIssuedState(state); }
    bool operator==(const SalesDocument&) const = default;
};

// A stored head as the document lists show it.
struct SalesSummary {
    DocumentKind kind = DocumentKind::Fattura;
    QString code;               // trimmed
    QString customerCode;
    QString customerName;
    QString customerSurname;
    QString customerAddress;
    QDate date;
    QString state;
    qint64 number = 0;
    QString totalText;
    QString deliveryNoteCode;   // deferred invoices

    bool issued() const { return isIssuedState(state); }
};

// A line of a document list: the code in 22 characters, the surname in 25, the first name in 25,
// then the address, each trimmed.
QString salesListLine(const SalesSummary& s);
// "Elimino > " + code + "  " + surname + " " + first name + " ?", Yes/No, default No.
Question salesDeleteQuestion(const SalesSummary& s);
// The second question before an issued document is deleted:
// "Il documento è stato emesso con il numero N: eliminarlo comunque?", default No.
Question issuedDeleteQuestion(const SalesSummary& s);

// The outcome of a write.
struct SalesWrite {
    enum class Status {
        Done,
        EmptyCode,      // nothing typed: nothing stored, no message
        CodeTaken,      // "Il codice è già in archivio!": the window asks the code again
        Refused,        // the document cannot be stored as it is (message; `row` names the row)
        NeedsAnswer,    // `question` must be asked; call again with the answer
        NotFound,
        Failed          // the archive refused the write: nothing changed (message, cause first)
    };
    Status status = Status::Done;
    QString code;               // the code stored or deleted
    QString message;            // Italian, for Refused, CodeTaken, NotFound and Failed
    std::optional<int> row;     // Refused: the index of the row at fault
    std::optional<Question> question;

    bool ok() const { return status == Status::Done; }
};

// The checks a document passes before it is stored (and before a deferred invoice is printed,
// since it is stored only once printed): Done, or Refused with the message and the row at fault.
// An invoice or deferred invoice needs a customer (a tax receipt may be anonymous); every row of
// a priced document needs a rate that is one of the four slots, so that the VAT summary on paper
// adds up to the total; the totals must be within what the program stores.
SalesWrite checkSalesDocument(const SalesDocument& d, const Totals& totals);

class SalesStore {
public:
    explicit SalesStore(Database& db) : m_db(db) {}

    // Whether a head of either table holds this code (trimmed, without regard to case).
    bool codeTaken(const QString& code);

    // Stores a new invoice, tax receipt or delivery note (by doc.kind) under salesCode(doc.name),
    // in the state "Non emesso" with number 0. Invoices and receipts write their rows and totals
    // from `totals` (computed from the same rows); delivery notes write quantity, code and
    // description only and take no totals. Refused before anything is written: an empty code
    // (EmptyCode), a code held by any document (CodeTaken), an invoice without a customer, a row
    // whose VAT rate is none of the four slots, totals beyond what the program stores.
    SalesWrite storeNew(const SalesDocument& d, const Totals& totals = {});
    // Rewrites the stored document `storedCode` of the same table with `d`: the head (the kind
    // may change between "Fattura" and "RF"; the code, state and number stay as stored) and all
    // its rows replaced. An issued document is not rewritten.
    SalesWrite rewrite(const QString& storedCode, const SalesDocument& d, const Totals& totals = {});
    // Deletes a head of `family` and its rows. An issued document first comes back NeedsAnswer
    // with issuedDeleteQuestion(); call again with issuedConfirmed once the user said Yes.
    SalesWrite remove(SalesFamily family, const QString& code, bool issuedConfirmed = false);

    // The document with its rows in their order; nullopt when none is stored under the code.
    std::optional<SalesDocument> load(SalesFamily family, const QString& code);
    std::optional<SalesSummary> summary(SalesFamily family, const QString& code);
    // The invoice window's list: invoices and tax receipts in table order (no deferred invoices).
    std::vector<SalesSummary> invoiceList();
    // The delivery notes in table order.
    std::vector<SalesSummary> deliveryNoteList();

    // ---- deferred invoices ---------------------------------------------------------------
    // Stores a deferred invoice when it is issued: d.number is the number just printed, d.date
    // the date printed as "Data emissione" (its year goes into the code), d.deliveryNotes the
    // notes it bills (or d.deliveryNoteCode the one note), d.payment the payment chosen; the
    // first note also goes into RIF_DDT. The code is deferredInvoiceCode(), or
    // the same with "-2", "-3" ... when a document already holds it. The state is "Emesso".
    // Run it inside the caller's transaction with the counter's advance (a nested Transaction
    // joins it).
    SalesWrite storeDeferred(const SalesDocument& d, const Totals& totals);
    // The deferred invoices already made from a delivery note (as their first note or any
    // other), in table order.
    std::vector<SalesSummary> invoicesOfDeliveryNote(const QString& deliveryNoteCode);
    // Opening a delivery note already invoiced asks first ("Il DdT ... è già stato fatturato con
    // la fattura differita ...: fatturarlo di nuovo?", default No); nullopt when it never was.
    std::optional<Question> alreadyInvoicedQuestion(const QString& deliveryNoteCode);

private:
    struct Head {
        qint64 rowid = 0;
        QString code;           // trimmed, as stored
    };
    std::optional<Head> findHead(SalesFamily family, const QString& code);
    // The summaries of the rows a statement over the list columns returns; `extra` receives the
    // texts of the `extraColumns` columns that follow them.
    std::vector<SalesSummary> summaries(SalesFamily family, const QString& sql, const QVariantList& params,
                                        std::vector<QStringList>* extra = nullptr, int extraColumns = 0);
    bool writeRows(const QString& code, const SalesDocument& d, const Totals& totals, QString* error);
    // How the rows of a head are told apart from the rows of another head with the same code
    // left by an older archive: Mine (all rows of the code), Spelling (only the rows written
    // exactly as this code), Shared (none can be told apart).
    enum class RowOwnership { Mine, Spelling, Shared };
    RowOwnership rowOwnership(SalesFamily family, const Head& head);
    bool deleteRows(const Head& head, RowOwnership o);
    SalesWrite insertNew(const SalesDocument& d, const Totals& totals, const QString& code, const QString& what);
    bool writeNoteLinks(const QString& code, const SalesDocument& d);
    std::vector<DeliveryNoteRef> noteLinks(const QString& code);

    Database& m_db;
};

// A new invoice, tax receipt or delivery note (`kind`) composed from a stored quote
// (QuoteStore::load): the quote's customer, address and hourly rate, and its rows as stored
// (with the discount they were computed with); the date is `today`, the code empty, the state
// "Non emesso". A delivery note takes quantity, code and description of each row only.
SalesDocument salesFromQuote(const Document& quote, DocumentKind kind, const QDate& today);

// "FD" + number + "/" + year: the code of a deferred invoice; empty when it would not fit in 20
// characters.
QString deferredInvoiceCode(qint64 number, const QDate& date);

inline constexpr const char* kMsgCodiceGiaInArchivio = "Il codice è già in archivio!";
inline constexpr const char* kMsgDocumentoNonTrovato = "Il documento non è più in archivio.";
inline constexpr const char* kMsgFatturaSenzaCliente =
    "Una fattura deve avere un cliente: sceglierlo con \"Elenco Clienti\" (una ricevuta fiscale può "
    "essere anonima).";
inline constexpr const char* kMsgDocumentoEmesso =
    "Il documento è già stato emesso: non si può più modificare.";

} // namespace qv
