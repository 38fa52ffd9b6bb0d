#pragma once
// Program-wide values shared by the windows, in one place. No work goes from one window to
// another through here: a window hands a request over by a typed call (a print request,
// documents/printrequest.h, goes to the print window with stampaDocumento()).

#include <QList>
#include <QPointer>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace qv {

class Database;

struct ProgramState {
    // The shared database handle (one SQLite connection for the whole program).
    Database* DB_PRINCIPALE = nullptr;

    // Frame
    QPointer<QObject> FORM_CORRENTE;   // the window being set up
    int MENU_CORRENTE = -1;            // last top menu clicked (0..7)
    bool PARAMETRI_MANCANTI = false;   // no parameters record at a top-menu click
    bool SALTA_CLIC = false;           // a window refused to close: the next panel click opens nothing
    // A new record or a modification is in progress in some window. Kept for code that reads
    // it; the windows go through frame/editing/operation.h, which also keeps who owns it.
    bool OPERAZIONE_ATTIVA = false;
    QPointer<QObject> OPERAZIONE_ATTIVA_FINESTRA;        // the window that set it last
    QList<QPointer<QObject>> OPERAZIONI_IN_CORSO;        // every window with an operation in progress
    bool COPIA_IN_USCITA = false;      // leaving starts the backup program

    // Master data
    QString cliente_corrente;
    QString tipo_anagrafica;
    bool nuovo_cli_da_preventivi = false;
    bool nuovo_cli_da_fatture = false;
    bool nuovo_cli_da_ddt = false;
    QString ultimo_cognome;
    QString ultimo_nome;
    QString ultimo_indirizzo;

    // Documents
    QString TIPO_DOCUMENTO;            // "P" quotes, "F" invoices, "D" delivery notes

    // Print state
    bool STAMPA_LOGO = false;
};

// The one program state.
ProgramState& state();
// Puts every value back to its start value (tests), keeping the database handle.
void resetState();

} // namespace qv
