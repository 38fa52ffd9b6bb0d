#pragma once
// Stock of an article: the stock panel of the articles and stock-movement windows, the lines of
// the article history (STORICO_MAG_EURO), the movement stored by the stock window with its
// stock record, the sale line written after the print engine unloaded an article, and deleting
// one history line. Nothing here shows a message: messages come back as Notice values.
//
// The panel never accumulates: every figure comes from the quantity stored when the operation
// began, plus the load typed in this operation, minus the unloading typed in this operation.
// Pressing Enter again, coming back to a box or typing a load of 0 therefore changes nothing.

#include "frame/editing/recordprocedures.h"
#include "platform/decimal.h"
#include "warehouse/notice.h"

#include <QDate>
#include <QString>

class QObject;

namespace qv {

class Database;
class RecordSet;

// The direction sign shown: a load, an unloading, or none (a new stock record in the stock
// window, where both quantities count).
enum class Direction { None, Load, Unload };

// A reason beginning with "C" is a load, one beginning with "S" an unloading; any other text
// leaves the direction as it was.
Direction directionOfReason(const QString& reason, Direction current);

// How a panel behaves; the window that holds the panel passes it.
struct StockPanelSettings {
    bool loadOnly = false;          // every operation is a load (the direction never changes)
    bool blankZeroStock = false;    // a stock of 0 shows an empty QT_PRESENTE
    bool loadValueSixDecimals = false;  // VAL_QT_CARICATO shows as "###,###.00" of the value to
                                        // 6 decimals, otherwise as a currency amount to the cent
    QString noLoadMessage;          // shown on entering the unloading of a load without a load
};

// What the stock record held when the operation began (all empty for a new stock record).
struct StockStart {
    QString qtPresente;
    QString totQtCaricata, valQtCaricato;     // the last load
    QString totQtScaricata, valQtScaricato;   // the last unloading
};

// The quantities typed and the cost they are valued at. Read from the boxes with fromTexts().
struct StockInput {
    Decimal carico;           // TOT_QT_CARICATA
    Decimal scarico;          // TOT_QT_SCARICATA
    Decimal costo;            // the article's cost
    bool caricoVuoto = false; // TOT_QT_CARICATA holds no text

    static StockInput fromTexts(const QString& carico, const QString& scarico, const QString& costo);
};

// The texts the panel's derived boxes show.
struct StockTexts {
    QString qtPresente;        // QT_PRESENTE
    QString valQtIniziale;     // VAL_QT_INIZIALE
    QString valQtCaricato;     // VAL_QT_CARICATO ("0" when no load)
    QString valQtScaricato;    // VAL_QT_SCARICATO ("0" when no unloading)
    QString m;                 // the hidden box M: this operation's load, empty when none
};

// The movement as numbers, and what the panel shows of it.
struct StockFigures {
    Decimal quantity;          // stock after the movement
    Decimal load, unload;      // this operation's load and unloading (0 when they do not count)
    Decimal stockValue, loadValue, unloadValue;   // quantity x cost, unrounded
    bool hasLoad = false;      // a load was typed in this operation and counts
    bool hasUnload = false;
    bool negative = false;     // the stock would fall below zero
    bool enablesSalva = false; // a positive stock enables "Salva" (never disables it)
    StockTexts shown;
};

enum class StockFocus { None, Carico, Scarico };

// What an event asks of the window: the figures to show, a message, where the focus goes, and
// whether the movement is cancelled ("Annulla" runs).
struct StockStep {
    StockFigures figures;
    Notice notice;
    StockFocus focus = StockFocus::None;
    bool annulla = false;
};

inline constexpr const char* kMsgCaricoMaggioreZero = "La Qt caricata deve  essere maggiore di 0";
inline constexpr const char* kMsgCaricoAlmenoUno = "La Qt caricata deve almeno essere 1";
inline constexpr const char* kMsgGiacenzaNegativa =
    "Attenzione: la Qt. presente non può essere un valore negativo; per salvaguardare il buon "
    "funzionamento del programma viene forzatamente annullato il movimento di magazzino.";

class StockPanel {
public:
    explicit StockPanel(StockPanelSettings settings = {});

    // The start of an operation ("Nuovo", "Carico/Scarico", "+/Mag", "Modifica"): the stored
    // values are remembered, nothing typed counts yet and M is cleared. The quantity boxes
    // should show "0" from here on (their text is selected when entered).
    void begin(const StockStart& stored = {}, Direction d = Direction::None);
    // The end of the operation (saved or cancelled): nothing typed counts any more.
    void end();
    bool active() const { return m_active; }

    void setDirection(Direction d);
    Direction direction() const { return m_direction; }
    const StockStart& start() const { return m_start; }
    const StockPanelSettings& settings() const { return m_settings; }
    Decimal startQuantity() const;

    // A key typed in TOT_QT_CARICATA / TOT_QT_SCARICATA: that quantity now counts.
    void loadKeyed() { if (m_active) m_loadTyped = true; }
    void unloadKeyed() { if (m_active) m_unloadTyped = true; }

    // The figures of the boxes as they are now.
    StockFigures figures(const StockInput& in) const;

    // Enter in TOT_QT_CARICATA: the focus moves to the unloading.
    StockStep loadConfirmed(const StockInput& in) const;
    // Leaving TOT_QT_CARICATA: empty, the focus goes back to it.
    StockStep loadLeft(const StockInput& in) const;
    // Entering TOT_QT_SCARICATA: in a load a load that is not positive gives the settings'
    // message (information icon) and the focus goes back to the load. An unloading needs no
    // load.
    StockStep unloadEntered(const StockInput& in) const;
    // Enter in TOT_QT_SCARICATA: a stock below zero gives the negative-stock message and asks
    // for "Annulla".
    StockStep unloadConfirmed(const StockInput& in) const;
    // The cost changed (leaving the cost box): the values follow it.
    StockStep costChanged(const StockInput& in) const { return {figures(in), {}, StockFocus::None, false}; }

private:
    StockPanelSettings m_settings;
    StockStart m_start;
    Direction m_direction = Direction::None;
    bool m_active = false;
    bool m_loadTyped = false;
    bool m_unloadTyped = false;
};

// A quantity as the program stores it: plain Italian text of the exact value ("5", "2,5").
QString quantityText(const Decimal& q);
// Every value the warehouse stores (the stock, load and unloading values of history lines and
// stock records): rounded to the cent, a tie to the even cent, and written as a currency amount
// without its sign ("1.234,50"; 0,125 is "0,12"). Whoever writes or rewrites a stored value
// uses this, so that the same line always holds the same text.
QString storedValue(const Decimal& value);
// The stored value of quantity x cost.
QString currencyValue(const Decimal& quantity, const Decimal& cost);

// ------------------------------------------------------------------ history lines

struct HistoryLine {
    QString codice, codiceFornitore, descrizione, descrEstesa;
    QString causaleMov;
    QString totaleIvato;     // the purchase cost at the time, as stored
    QString prezzoVendita;   // price row 0, as stored ("0" when none)
    QDate data;
    Decimal qtPresente, totQtCaricata, totQtScaricata, moltiplico, qtMinima;
    QString costoPrecedente; // as stored ("0" when none)
    Decimal valQtIniziale, valQtCaricato, valQtScaricato;   // written with storedValue()
    QString ubicazione;      // a single blank when none
    QString qtIniziale;      // copied by the sale lines only (NULL otherwise)
};

// Appends one line (bound values). False with the reason in *error when the archive refuses it.
bool appendHistoryLine(Database& db, const HistoryLine& line, QString* error = nullptr);

// "Elimina" of the history window: CANCELLA_RECORD on the current line of a data source on
// STORICO_MAG_EURO ("SELECT * FROM STORICO_MAG_EURO ..."). Only that line goes; the stock record
// and the article stay.
DeleteResult deleteHistoryLine(RecordSet& ds);

// ------------------------------------------------------------------ the stock window

// How the stock panel of the stock window behaves: a movement is a load, an unloading or (a new
// stock record) both; a load without quantity says "La Qt caricata deve almeno essere 1".
StockPanelSettings movementPanelSettings();

// The boxes of the stock window that a movement stores.
struct MovementForm {
    QString codice, codiceFornitore, descrizione, descrEstesa;
    QString costo;           // TOTALE_IVATO, "Costo Articolo"
    QString prezzoVendita;   // PREZZO_VENDITA, price row 0
    QString causale;         // the reason box
    QDate data;              // the date box
    QString ubicazione, qtMinima, costoPrecedente;
    QString carico, scarico; // the quantity boxes
    StockInput input() const { return StockInput::fromTexts(carico, scarico, costo); }
};

enum class MovementFocus { None, Codice, Descrizione, Carico, Prezzo, Causale };

inline constexpr const char* kMsgCampoObbligatorio = "Campo obbligatorio!";
inline constexpr const char* kMsgCausaleObbligatoria = "Il campo Causale è obbligatorio!";

struct MovementCheck {
    bool ok = false;
    Notice notice;          // why the save stopped
    MovementFocus focus = MovementFocus::None;
    bool annulla = false;   // the movement must be cancelled (negative stock)
};

// The checks of "Salva" in the stock window, each stopping the save with its message and the
// focus on the first field at fault: code or description empty, no quantity for a new record,
// price empty, reason empty; for a new record the code check on MAGAZZINO_EURO ("Codice
// esistente: usarne un altro!"); a stock below zero (the negative-stock message, "Annulla").
// rowId is the stock record being changed (-1 for a new one).
MovementCheck checkMovement(Database& db, const MovementForm& form, const StockPanel& panel, bool isNew,
                            qint64 rowId = -1);

// The history line of a movement of the stock window.
HistoryLine movementLine(const MovementForm& form, const StockPanel& panel);

// Writes the movement into the pending stock record: every box of the form, QT_PRESENTE and
// VAL_QT_INIZIALE from the panel, the load and/or unloading of this operation with their values
// (a quantity the movement does not touch keeps what was stored), CAUSALE_MOV and
// DATA_ULTIMO_MOV.
void writeMovementToRecord(RecordSet& ds, const MovementForm& form, const StockPanel& panel);

enum class MovementOutcome { Saved, Stopped, Cancelled, Failed };
struct MovementResult {
    MovementOutcome outcome = MovementOutcome::Stopped;
    Notice notice;     // the message to show (the check that stopped, the failed write)
    MovementFocus focus = MovementFocus::None;
    ProcResult proc;   // the button states after a save, the error of a failed one
};

// "Salva" of the stock window on its pending record (after "Nuovo" or "Carico/Scarico"): the
// checks, then the stock record and its history line in one transaction. A failed store gives
// "Impossibile salvare il record: i dati non sono stati memorizzati." and keeps the record
// pending; a saved movement ends the panel's operation.
MovementResult saveMovement(RecordSet& ds, QObject* window, const MovementForm& form, StockPanel& panel);

// ------------------------------------------------------------------ sales

// The sale line: after the print engine lowered QT_PRESENTE and set TOT_QT_SCARICATA of the
// article's stock record, appends the sale's history line (the reason given, today, the unloaded
// quantity, stock and unloading values at the stock record's cost) and stores the two values
// into the stock record, in one transaction (joining the caller's). A code without a stock record writes
// nothing and is no error. False when a write failed (everything of this call is undone).
bool scaricoVendita(Database& db, const QString& code, const QString& reason,
                    const QDate& today = QDate::currentDate(), QString* error = nullptr);

} // namespace qv
