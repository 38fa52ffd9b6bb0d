#pragma once
// "Salva" of the articles window without widgets.
//
// prepareArticleSave() runs every check of "Salva" and returns either why it stopped (the message
// and the field to focus), the question "Salvo le modifiche attuali nelle movimentazioni
// precedenti?" (the window asks it and calls again with the answer), or the plan of what the
// save writes; nothing is written and no state changes before the plan exists.
// Then, in ONE transaction, the article record is stored together with
// writeArticleSideTables(): the history line, the new stock record, the propagation into the
// stock record and the history, and a changed code carried into both. storeArticle() does the
// whole save on a data source; addToStock() is the save after "+/Mag". A failure rolls
// everything back and returns "Impossibile salvare il record: i dati non sono stati
// memorizzati." for the window to show; the window stays editing.

#include "warehouse/article.h"
#include "warehouse/stockstore.h"
#include "warehouse/warehousesearch.h"

#include <QDate>
#include <QStringList>
#include <optional>

class QObject;

namespace qv {

class Database;
class RecordSet;

enum class ArticleSaveKind {
    New,         // "Nuovo": article, history line, stock record when it goes into stock
    Modified,    // "Modifica": article, history line, propagation, code carried along
    AddToStock,  // "+/Mag": history line and the new stock record; the article is not written
};

struct ArticleSavePlan {
    ArticleSaveKind kind = ArticleSaveKind::New;
    ArticleRecord article;      // as stored: empty mark-ups and discounts are "0"
    qint64 rowId = -1;          // the modified article's record
    QString oldCode;            // the modified article's code before the change
    bool codeChanged = false;
    bool propagate = false;     // the propagation runs (Yes, or no question asked)
    ArticlePropagation values;  // what it carries
    HistoryLine line;           // the history line of the save
    std::optional<NewStockRecord> stock;
};

enum class ArticleFocus { None, Codice, Descrizione, Modello, CodiceFornitore, Costo, QtCaricata, QtPresente };

struct ArticleCheck {
    std::optional<ArticleSavePlan> plan;   // the save can go ahead
    std::optional<Question> question;      // ask, then call prepareArticleSave() with the answer
    Notice notice;                         // why the save stopped
    ArticleFocus focus = ArticleFocus::None;   // the first field at fault
    bool duplicateCode = false;            // stopped by "Codice esistente: usarne un altro!"
};

inline constexpr const char* kMsgQtCaricataVuota = "Il campo Qt. Caricata non può essere vuoto!";
inline constexpr const char* kMsgQtPresenteVuota = "Il campo Qt. Presente non può essere vuoto!";
inline constexpr const char* kMsgQtPresenteOmessa = "Il valore Qt. presente non può essere omesso";
inline constexpr const char* kMsgCostoOmesso = "Il costo articolo non può essere omesso";
inline constexpr const char* kMsgCodiceSpazio = "Il codice, non può essere uno spazio vuoto!";
inline constexpr const char* kMsgCampiObbligatori =
    "avvertenza: i campi Codice,Codice Fornitore, Descrizione, Modello e Imponibile, sono obbligatori!";
inline constexpr const char* kMsgSalvoMovimentazioni = "Salvo le modifiche attuali nelle movimentazioni precedenti?";

// The checks of "Salva" in their order, and the propagation question for a modified article
// (not asked when the reason is a change of code). The article's code is checked for duplicates
// when it is new or changed (also against the stock records and history of other codes when it
// changed), before anything is written. The session is read, not changed; its reason is the
// line's reason. propagate is the answer to the question, once asked.
ArticleCheck prepareArticleSave(Database& db, const ArticleRecord& article, const StockBoxes& boxes,
                                const ArticleSession& session, const QDate& today = QDate::currentDate(),
                                std::optional<bool> propagate = std::nullopt);

// The writes that go with the article record, inside the caller's transaction and AFTER the
// article record itself was written (the duplicate guard counts it): history line, new stock
// record, propagation, the stock record's cost and price, the history values recomputed from
// exact decimals, and a changed code carried into the stock record and every history line.
bool writeArticleSideTables(Database& db, const ArticleSavePlan& plan, QString* error);

struct ArticleStored {
    bool ok = false;
    Notice notice;     // the message to show: the failure, or the success of "+/Mag"
    ProcResult proc;   // storeArticle(): the button states, the error of a failed write
    QString error;     // the technical cause of a failed write
};

// The whole save of a New or Modified plan on the pending record of a data source on
// ARTICOLI_EURO: the article's fields, the record and the side tables in one transaction
// (salvaRecord of the editing machinery). On failure the record stays pending and the result
// carries the message and the error.
ArticleStored storeArticle(RecordSet& ds, QObject* window, const ArticleSavePlan& plan);

// The save after "+/Mag": the history line and the stock record in one transaction; on success
// the message "L'Articolo " + description + " " + " è stato caricato in magazzino" (information
// icon), on failure the error message. ok only when the stock record was stored.
ArticleStored addToStock(Database& db, const ArticleSavePlan& plan);

// The supplier list of the articles window: one item per supplier, in table order, its code
// padded with blanks to 10 characters, a blank, then its name. A picked item's supplier code
// is supplierOfItem(item).
QStringList supplierItems(Database& db);
QString supplierOfItem(const QString& item);

// The stock source of the articles window while no article is shown: a source with no record.
RecordSource noStockRecord();

// What a new stock record of the stock window takes from the article of its code (compared
// trimmed and without regard to case): the descriptions, the supplier code, the cost and the
// selling price of row 0, as stored. None when no article has the code.
struct ArticleForStock {
    QString descrizione, descrEstesa, codiceFornitore, costo, prezzoVendita;
};
std::optional<ArticleForStock> articleForStock(Database& db, const QString& code);

// Whether the code has a stock record ("+/Mag" is offered only when it has none).
bool hasStockRecord(Database& db, const QString& code);

} // namespace qv
