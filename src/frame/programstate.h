#pragma once
// Program-wide values shared by the windows, in one place. A request from one window to
// another is cleared by the window that serves it.

#include <QList>
#include <QPointer>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace qv {

class Database;
struct DocumentoInStampa;

// The print window is asked to print a stored document (or, with `duplicato`, the duplicate
// window to reprint an issued invoice or receipt).
struct RichiestaStampa {
    enum class Documento { Preventivo, Fattura, Ddt, Differita };
    Documento documento = Documento::Preventivo;
    QString id;                        // the document's name or number, trimmed
    bool duplicato = false;
    // What the asking window shows, taken when the print was asked (documents/printrequest.h).
    std::shared_ptr<const DocumentoInStampa> dati;
};

// The jobs window hands a closed job over to the invoice window ("Comp.Fatt").
struct FatturaDaLavorazione {
    QString PREVENTIVO_DA_FATTURARE;   // the quote's ID trimmed; empty for a maintenance visit
    QString CLIENTE_IMPEGNO;           // the customer's code, trimmed
    QString IMPORTO_IMPEGNO;           // the commitment's amount as stored
    QString NOTE_IMPEGNO;              // the commitment's note
};

// Takes a request: returns it and leaves none behind.
template <class T> std::optional<T> take(std::optional<T>& request)
{
    std::optional<T> taken = std::move(request);
    request.reset();
    return taken;
}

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
    QString indirizzo_web;

    // Documents
    QString TIPO_DOCUMENTO;            // "P" quotes, "F" invoices, "D" delivery notes
    QString CLIENTE_DOCUMENTO;
    QString ID_DOCUMENTO;
    int RIGHE_DOCUMENTO = 0;
    bool STAMPA_ESEGUITA = false;
    QString NUMERO_IN_STAMPA;
    QString NUMERO_DOCUMENTO;
    QString TIPO_PAGAMENTO;

    // Requests between windows: the asking window sets one, the window that serves it takes it
    // with take() (which clears it), so a request is served once.
    std::optional<RichiestaStampa> RICHIESTA_STAMPA;
    std::optional<FatturaDaLavorazione> FATTURA_DA_LAVORAZIONE;
    bool FATTURA_PERIODICA = false;
    bool APRI_DA_SCADENZE = false;
    QString ID_DA_APRIRE;

    // Print state
    bool STAMPA_LOGO = false;
    QString MODULO_SCELTO;
    QString INTESTAZIONE_PREVENTIVO;
    QString CAUSALE_SCARICO;
};

// The one program state.
ProgramState& state();
// Puts every value back to its start value (tests), keeping the database handle.
void resetState();

} // namespace qv
