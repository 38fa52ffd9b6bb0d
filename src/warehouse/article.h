#pragma once
// The article as the articles window holds it (ARTICOLI_EURO), the state of that window (its
// mode, marks and the reason of the next history line), the reasons a modification writes into
// the history, and the propagation of an article's values into its stock record and history.
//
// Saving an article (the checks of "Salva", its history line, its stock record and the
// propagation, in one transaction) is in articlestore.h.

#include "warehouse/pricerows.h"
#include "warehouse/stock.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace qv {

class Database;
class RecordSet;

// The article's own fields (every field of ARTICOLI_EURO but the photo).
struct ArticleRecord {
    QString codice, descrizione, descrEstesa, modello, codiceFornitore, barcode;
    PriceSheet prezzi;   // cost, VAT rate and the five price rows

    // Field name and text of every stored field, in the order of the table.
    QList<QPair<QString, QString>> fields() const;
    // The current record of a data source on ARTICOLI_EURO.
    static ArticleRecord fromRecord(const RecordSet& ds);
    // Writes every field into the pending record of the data source.
    void writeTo(RecordSet& ds) const;
};

// The stock panel of the articles window (the boxes of the article's stock record).
struct StockBoxes {
    QString codMag, ubicazione;
    QString qtPresente, totQtCaricata, totQtScaricata;
    QString qtMinima, costoPrecedente;
    QString valQtIniziale, valQtCaricato, valQtScaricato;
    StockInput input(const QString& cost) const { return StockInput::fromTexts(totQtCaricata, totQtScaricata, cost); }
};

// How the stock panel of an article behaves: every operation is a load, a stock of 0 shows
// empty, the load's value shows to 6 decimals, and a load that is missing says so.
StockPanelSettings articlePanelSettings();

// The boxes whose editing gives a modification its reason.
enum class ArticleField {
    Codice, CodiceFornitore, Descrizione, DescrEstesa, Modello, Barcode,
    Ricarico, Sconto, Arrotondamento, Costo, Aliquota,
};

// The reason a modification of that box gives the next history line ("Variazione Codice
// articolo", "Variazione Descrizione", ...); the last edit decides.
QString modificationReason(ArticleField f);

inline constexpr const char* kCausaleCaricoAcquisto = "Carico per acquisto";
inline constexpr const char* kCausaleAggiunto = "Aggiunto in Anagrafica Articoli";
inline constexpr const char* kCausaleVariazioneCodice = "Variazione Codice articolo";
inline constexpr const char* kMsgCaricoNuovo = "Carico il Nuovo articolo in magazzino?";

// "M" while browsing, "X" while adding or modifying (the price chain runs only then), "S" after
// an article was put into stock.
enum class ArticleMode { M, X, S };

// What "Nuovo" asks of the window. With a question, nothing has started yet: the window asks it
// and calls nuovo() again with the answer.
struct NuovoStart {
    std::optional<Question> question;   // "Carico il Nuovo articolo in magazzino?"
    bool withStock = false;       // enable the stock panel (ABILITA_MAGAZZINO), start a stock record
    bool tickBox = false;         // tick "Attiva operazioni Magazzino" (the user answered Yes)
    bool clearPanel = false;      // empty the stock quantities and values (answered No)
    bool salvaDisabled = false;   // "Salva" stays disabled until the panel enables it
};

// The state the articles window keeps between its events.
class ArticleSession {
public:
    ArticleMode mode = ArticleMode::M;
    bool newMark = false;           // set by "Nuovo", cleared by "Modifica" and saving
    bool modifyMark = false;        // set by "Modifica", cleared by "Nuovo", "Annulla", saving
    bool addingMark = false;        // set by "+/Mag"
    bool withStock = false;         // a new article goes into stock ("Attiva operazioni Magazzino")
    bool caricoIniziale = false;    // the next line carries the value of the initial stock
    QString reason;                 // the reason the next history line carries
    QString shownCode;              // the code of the record shown: a modified article's old code
    qint64 shownRowId = -1;
    StockPanel panel{articlePanelSettings()};

    // The data source moved to a record (navigation, activation, after saving).
    void recordShown(const QString& code, qint64 rowId);
    // "Nuovo": the reason "Carico per acquisto"; with the box ticked the article goes into
    // stock. Otherwise the first call returns the question "Carico il Nuovo articolo in
    // magazzino?" and changes nothing; called again with the answer, Yes is as ticked and No
    // gives the reason "Aggiunto in Anagrafica Articoli".
    NuovoStart nuovo(bool boxTicked, std::optional<bool> answer = std::nullopt);
    // "Modifica": modification mark set, new-article mark cleared, no stock operation.
    void modifica(const StockStart& storedStock = {});
    // "+/Mag": the reason "Carico per acquisto", the initial stock's value, adding mark, a new
    // stock record.
    void aggiungiMagazzino();
    // "Annulla": marks cleared, browsing, the panel's operation ended.
    void annulla();
    // A key typed in a box: with the modification mark the box's reason becomes the reason.
    void edited(ArticleField f);
    // After a successful save: marks cleared; browsing, or "S" after "+/Mag".
    void saved();
};

// The descriptive values the propagation carries into the stock record and the history.
struct ArticlePropagation {
    QString descrizione, descrEstesa;
    QString costo;            // into TOTALE_IVATO
    QString prezzoVendita;    // price row 0, into PREZZO_VENDITA
    QString codiceFornitore;
    QString ubicazione;       // the stock panel's location
};

// The propagation: every history line and the stock record of the old code receive the values
// (bound, so an apostrophe is just a character). The code itself is not changed here.
bool propagaArticolo(Database& db, const QString& oldCode, const ArticlePropagation& v, QString* error = nullptr);

} // namespace qv
