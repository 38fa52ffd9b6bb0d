#pragma once
// Issuing a document: the moment a print makes it fiscal. An invoice, tax receipt or delivery
// note takes the pending number of its counter, unloads its articles from stock, and receives its
// number, the state "Emesso", the issue date and (invoices and receipts) the payment and its due
// dates; the counter advances. A deferred invoice is stored already issued, with its number and
// payment. A quote has no number: printing it only stores its delivery date.
//
// Everything a print writes is one transaction: all of it is stored or none of it. Issuing has
// three steps, so that nothing is taken when the print job cannot start, and everything is
// committed once a copy has been produced:
//
//   IssueService issuing(db);
//   IssueStep step = issuing.prepare(request);                // checks, pending number; writes nothing
//   if (step.status == IssueStatus::NeedsAnswer)             // the unloading question
//       step = issuing.prepare(request, ask(*step.question) == MsgAnswer::Yes);
//   if (!step.ready()) { tell(step.message); return; }        // refused or cancelled: nothing taken
//   ... print step.prepared.copies copies, each with step.prepared.number ...
//   ... (a PDF is written whole under a temporary name: stagePdf()) ...
//   if (no copy was produced) return;                         // nothing taken
//   IssueResult done = issuing.commit(step.prepared);          // one transaction
//   for (const Notice& n : done.notices) tell(n);              // articles not unloaded
//   if (!done.ok()) tell(done.message);                        // rolled back, cause first; the
//                                                              // staged PDF is dropped, paper
//                                                              // copies are declared void
//   ... the PDF takes its name only now: place() ...
//
// Nothing here shows a message: refusals, the question and the notices come back as values.

#include "documents/documentkind.h"
#include "documents/salesstore.h"
#include "documents/totals.h"
#include "platform/messages.h"
#include "printing/payment.h"
#include "warehouse/notice.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace qv {

class Database;

// What is printed: exactly one kind per request; what issuing it does is the kind's row in the
// table of document kinds.
struct PrintRequest {
    DocumentKind kind = DocumentKind::Fattura;
    QString code;                      // the stored document (ID_FATTURA, ID_DDT or ID_PREV); not
                                       // used for a deferred invoice, which is stored when issued
    QString copies;                    // "Numero copie" as typed
    std::optional<Payment> payment;    // invoices, receipts, deferred invoices: required
    QDate date;                        // the issue date; for a quote, its delivery date
    // A deferred invoice: the document to store (deferredFromDeliveryNote, priced, with its
    // rows) and its totals. Its number and payment are set by the issue.
    std::optional<SalesDocument> deferred;
    Totals deferredTotals;
};

enum class IssueStatus {
    Ready,        // prepare(): print the copies, then commit()
    Issued,       // commit(): stored
    Cancelled,    // "Numero copie" was not a whole number from 1 to 99: nothing taken, no message
    NeedsAnswer,  // the unloading question: call prepare() again with the answer
    Refused,      // the document cannot be issued (message); nothing taken
    Failed        // the archive refused a write: everything rolled back (message, cause first)
};

// What prepare() hands to the print and then to commit().
struct PreparedIssue {
    PrintRequest request;
    QString code;                      // the stored code, trimmed
    int copies = 1;
    qint64 number = 0;                 // the pending number printed on every copy (0 for a quote)
    bool unload = false;               // stock unloading on for this issue
    QString reason;                    // the reason of the stock movements
};

struct IssueStep {
    IssueStatus status = IssueStatus::Refused;
    QString message;
    std::optional<Question> question;
    PreparedIssue prepared;

    bool ready() const { return status == IssueStatus::Ready; }
};

struct IssueResult {
    IssueStatus status = IssueStatus::Failed;
    QString message;                   // Refused / Failed: Italian, cause first
    qint64 number = 0;                 // the number stored
    QString code;                      // the document issued (a deferred invoice: its new code)
    std::vector<Notice> notices;       // articles left in stock because it would go negative

    bool ok() const { return status == IssueStatus::Issued; }
};

// "Numero copie" read: a whole number from 1 to 99 (blanks around allowed); nullopt otherwise
// ("", "0", "-1", "0,5", "abc", "100").
std::optional<int> parseCopies(const QString& typed);

// The reason of a sale's stock movements: "Scarico per vendita Fatt. n.ro  42" (the number keeps
// the blank that stands for its sign); empty for a kind that moves no stock.
QString unloadReason(DocumentKind kind, qint64 number);

inline constexpr const char* kMsgScaricoDisattivato =
    "Avvertenza: con l'impostazione corrente non avviene lo scarico della merce in magazzino, scegliere "
    "Si per mantenere questa funzione, No per avere lo scarico automatico";
inline constexpr const char* kMsgGiaEmesso = "Il documento è già stato emesso: per ristamparlo usare i duplicati.";
inline constexpr const char* kMsgPagamentoMancante =
    "Scegliere il tipo di pagamento o il numero di rate (da 1 a 6) prima di stampare.";

class IssueService {
public:
    explicit IssueService(Database& db) : m_db(db) {}

    // The checks that come before the copies question: the document exists, is of the kind
    // printed and is not issued yet. Refused with the message, or Ready.
    IssueStep check(const PrintRequest& request);

    // Every check and the pending number; writes nothing. `keepUnloadingOff` answers the
    // unloading question asked when FLAG_SCARICO is off (Yes keeps it off, No unloads).
    IssueStep prepare(const PrintRequest& request, std::optional<bool> keepUnloadingOff = std::nullopt);

    // Stores the issue in one transaction, once at least one copy was produced: the stored state
    // is checked again, the stock unloaded (rows without a code or without a stock record are
    // skipped), the number, state, date and payment stored, the counter advanced, which must
    // still give the number printed. Any failure rolls everything back.
    IssueResult commit(const PreparedIssue& prepared);

private:
    IssueResult commitQuote(const PreparedIssue& p);
    bool unloadRows(const std::vector<DocumentRow>& rows, const PreparedIssue& p, IssueResult& out);
    Database& m_db;
};

} // namespace qv
