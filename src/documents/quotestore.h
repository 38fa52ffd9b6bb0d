#pragma once
// The stored quotes: one head in ID_PREV and one record per row in PREVENTIVI. A quote is found
// by its name, trimmed and without regard to case; names are stored trimmed and are unique
// (an index on the trimmed name). Rows keep their order through the sequence column RIGA.
// Storing, rewriting and deleting a quote are one transaction each: a failure changes nothing
// and returns the Italian message (its cause first, then the technical detail).

#include "documents/document.h"
#include "documents/totals.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace qv {

class Database;
class Transaction;

// Brings an archive's quote tables to what the store needs; run at every start, after the
// archive upgrade, in one transaction (it changes nothing on an archive already brought up):
// the row sequence column PREVENTIVI.RIGA, the unique index on the trimmed quote name and the
// index that finds the rows of a quote. An older archive holding two quotes whose trimmed names
// are the same without regard to case keeps both: the later one (in table order) is renamed
// with a suffix (" (2)", " (3)" ...) together with its rows, nothing is merged, and the report
// says so once, for the caller to show.
struct QuoteStoreUpgrade {
    bool ok = true;
    QString error;              // Italian, cause first
    QStringList renamed;        // "old name → new name", one per renamed quote
    QString report;             // the message to show once; empty when nothing was renamed
};
QuoteStoreUpgrade upgradeQuoteStore(Database& db);

// A stored quote's head, as the quote list and its summary panel show it.
struct QuoteSummary {
    QString name;               // trimmed
    QString customerCode;
    QString customerName;
    QString customerSurname;
    QString customerAddress;
    QString notes;
    QDate date;
    QDate deliveryDate;
    QString customerDiscount;
    QString hourlyRate;
    QString totalText;
};

// A line of the quote list: the name left-justified in 22 characters, the surname in 25, the
// first name in 25, then the address, each trimmed.
QString quoteListLine(const QuoteSummary& q);
// A line of the customer list of a new quote: the code left-justified in 11 characters, the
// surname in 25, two blanks, the first name in 25, a blank and the address in 50, each trimmed.
// A company (no surname) shows its company name in the surname's place.
QString quoteCustomerLine(const QString& code, const QString& surname, const QString& name, const QString& address,
                          const QString& companyName);
// "Elimino > " + name + "  " + surname + " " + first name + " ?"
QString quoteDeleteQuestion(const QuoteSummary& q);

struct QuoteWrite {
    enum class Status { Done, EmptyName, NameTaken, NotFound, Failed };
    Status status = Status::Done;
    QString name;               // the name stored (trimmed)
    QString message;            // Italian, for everything but Done and EmptyName

    bool ok() const { return status == Status::Done; }
};

// The name a typed answer becomes: trimmed and cut to 20 characters (then trimmed again).
QString quoteName(const QString& typed);

class QuoteStore {
public:
    explicit QuoteStore(Database& db) : m_db(db) {}

    // Whether a quote with this name (trimmed, without regard to case) is stored.
    bool exists(const QString& name);

    // Stores a new quote under quoteName(doc.name): the head from the document, the rows and
    // the document total from its totals (computed from the same document, one per row). An
    // empty name stores nothing (EmptyName); a name already stored gives NameTaken with
    // "Il nome è già in archivio!", and the window asks again.
    QuoteWrite storeNew(const Document& doc, const Totals& totals);
    // Rewrites the stored quote `storedName` with the document: its head, and all its rows
    // replaced. The quote keeps its stored name; no other quote is touched.
    QuoteWrite rewrite(const QString& storedName, const Document& doc, const Totals& totals);
    // Deletes the head and the rows of a quote.
    QuoteWrite remove(const QString& name);

    // The quote with its rows in their order; nullopt when no such quote is stored.
    std::optional<Document> load(const QString& name);
    std::optional<QuoteSummary> summary(const QString& name);
    // Every stored quote in table order.
    std::vector<QuoteSummary> list();

private:
    bool writeRows(const QString& name, const Totals& totals, QString* error);
    // The rows of a stored or rewritten head, then the commit of the whole write.
    QuoteWrite finishWrite(Transaction& tx, QuoteWrite w, const Totals& totals);
    Database& m_db;
};

inline constexpr const char* kMsgNomeGiaInArchivio = "Il nome è già in archivio!";
inline constexpr const char* kMsgPreventivoNonTrovato = "Il preventivo non è più in archivio.";

} // namespace qv
