#pragma once
// "Salva" of the articles window without widgets.
//
// prepareArticleSave() runs every check of "Salva" (messages through msg()) and the question
// "Salvo le modifiche attuali nelle movimentazioni precedenti?", and returns the plan of what
// the save writes; nothing is written and no state changes before the plan exists.
// Then, in ONE transaction, the article record is stored together with
// writeArticleSideTables(): the history line, the new stock record, the propagation into the
// stock record and the history, and a changed code carried into both. storeArticle() does the
// whole save on a data source; addToStock() is the save after "+/Mag". A failure rolls
// everything back, shows "Impossibile salvare il record: i dati non sono stati memorizzati."
// and leaves the window editing.

#include "warehouse/article.h"

#include <QDate>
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

// The new stock record of an article.
struct NewStockRecord {
    QString codice, descrizione, descrEstesa, codiceFornitore;
    QString causaleMov;
    QDate data;
    QString totaleIvato, prezzoVendita;
    QString ubicazione, qtPresente, totQtCaricata, totQtScaricata, qtMinima, costoPrecedente;
    QString valQtIniziale, valQtCaricato, valQtScaricato;
};

struct ArticleSavePlan {
    ArticleSaveKind kind = ArticleSaveKind::New;
    ArticleRecord article;      // as stored: empty mark-ups and discounts are "0"
    qint64 rowId = -1;          // the modified article's record
    QString oldCode;            // the modified article's code before the change
    bool codeChanged = false;
    bool propagate = false;     // PROPAGA_ARTICOLO runs (Yes, or no question asked)
    ArticlePropagation values;  // what it carries
    HistoryLine line;           // REGISTRA_MOVIMENTO
    std::optional<NewStockRecord> stock;
};

enum class ArticleFocus { None, Codice, Costo, QtCaricata, QtPresente };

struct ArticleCheck {
    std::optional<ArticleSavePlan> plan;   // empty: the save stops (the message was shown)
    ArticleFocus focus = ArticleFocus::None;
};

inline constexpr const char* kMsgQtCaricataVuota = "Il campo Qt. Caricata non può essere vuoto!";
inline constexpr const char* kMsgQtPresenteVuota = "Il campo Qt. Presente non può essere vuoto!";
inline constexpr const char* kMsgQtPresenteOmessa = "Il valore Qt. presente non può essere omesso";
inline constexpr const char* kMsgCostoOmesso = "Il costo articolo non può essere omesso";
inline constexpr const char* kMsgCodiceSpazio = "Il codice, non può essere uno spazio vuoto!";
inline constexpr const char* kMsgCampiObbligatori =
    "avvertenza: i campi Codice,Codice Fornitore, Descrizione, Modello e Imponibile, sono obbligatori!";
inline constexpr const char* kMsgSalvoMovimentazioni = "Salvo le modifiche attuali nelle movimentazioni precedenti?";

// The checks of "Salva" in their order, and the propagation question for a modified article.
// The article's code is checked for duplicates when it is new or changed (also against the
// stock records and history of other codes when it changed), before anything is written;
// CODICE_CORRENTE is set, CODICE_DOPPIO cleared after a duplicate. The session is read, not
// changed; the reason is CAUSALE_SCARICO.
ArticleCheck prepareArticleSave(Database& db, const ArticleRecord& article, const StockBoxes& boxes,
                                const ArticleSession& session, const QDate& today = QDate::currentDate());

// The writes that go with the article record, inside the caller's transaction and AFTER the
// article record itself was written (the duplicate guard counts it): history line, new stock
// record, propagation, the stock record's cost and price, the history values recomputed from
// exact decimals, and a changed code carried into the stock record and every history line.
bool writeArticleSideTables(Database& db, const ArticleSavePlan& plan, QString* error);

// The whole save of a New or Modified plan on the pending record of a data source on
// ARTICOLI_EURO: the article's fields, the record and the side tables in one transaction
// (salvaRecord of the editing machinery). On failure the message is shown, the record stays
// pending and the result carries the error.
ProcResult storeArticle(RecordSet& ds, QObject* window, const ArticleSavePlan& plan);

// The save after "+/Mag": the history line and the stock record in one transaction; on success
// "L'Articolo " + description + " " + " è stato caricato in magazzino" (information icon),
// on failure the error message. True only when the stock record was stored.
bool addToStock(Database& db, const ArticleSavePlan& plan, QString* error = nullptr);

// Whether the code has a stock record ("+/Mag" is offered only when it has none).
bool hasStockRecord(Database& db, const QString& code);

} // namespace qv
