#pragma once
// The jobs window ("Lavorazioni"): one collaborator's commitments as rows of values (the
// record, the text the user reads, the state and the colour of its lamp), the change of state,
// the delete with its question, and "Comp.Fatt", the hand-over of a closed commitment to
// invoicing, as a value.
//
// A row keeps its commitment: the number, the quote's ID, the amount and the kind travel with
// the row, and every command acts on them. A number of any length, a customer named
// "D'Amico" and a note holding "§" or "°" change nothing of what a command does.

#include "documents/invoicerequest.h"
#include "masterdata/collaborators/collaborators.h"
#include "masterdata/commitments/commitments.h"
#include "platform/database.h"
#include "platform/messages.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace qv {

class Database;

// The rows the window has room for; a collaborator with more commitments shows the first ones
// and the message below.
inline constexpr int kRigheLavorazioni = 19;
inline constexpr const char* kMsgTroppeRighe =
    "Il numero max di righe è stato raggiunto, eliminare eventuali voci obsolete";

// The background of a row, and of the row that is selected.
inline QColor coloreRigaNormale() { return QColor(219, 234, 217); }
inline QColor coloreRigaScelta() { return QColor(128, 255, 128); }
// The colour of a state's word in the state panel (the lamp's colour, bright green for
// "Chiusa").
QColor coloreParolaStato(StatoLavori s);

struct RigaLavorazione {
    Impegno impegno;
    QString testo;
    // The lamp's colour; nullopt for a state letter that is none of S, I, C (the lamp stays
    // as it is drawn at first, grey).
    std::optional<QColor> lampada;
    // "Comp.Fatt" is offered: the commitment is closed.
    bool compilaFattura = false;
};

// The text of a row: one blank, the number (at least numberWidth characters, never cut), one
// blank, the day of the week in 5, the delivery date (10 blanks without one), two blanks, the
// customer in 20, one blank, the note's first 50 characters trimmed (50 "*" when empty), " °",
// the quote's ID (or "§") in 20, one blank, ID_CLIENTE as stored, one blank, IMPORTO as stored.
QString testoRigaLavorazione(const Impegno& imp, int numberWidth = 3);
// The heading over the rows, "N.ro", "Data consegna" and "Cliente" each over its column.
QString intestazioneLavorazioni(int numberWidth = 3);
RigaLavorazione rigaLavorazione(const Impegno& imp, int numberWidth = 3);

struct ElencoLavorazioni {
    QString titolo;                 // "Impegni di " + surname + " " + first name
    QString intestazione;
    QList<RigaLavorazione> righe;   // at most kRigheLavorazioni
    bool troppe = false;            // more commitments than rows: the message is shown
};
// The commitments of the collaborator in table order, as rows (only as many are read as the
// window shows, and one more).
ElencoLavorazioni lavorazioniDelCollaboratore(Database& db, const Collaboratore& c);
// The rows of a list of commitments (the numbers all as wide as the widest).
ElencoLavorazioni elencoLavorazioni(const QList<Impegno>& impegni);

// The state panel: stores the state of the commitment at once. nullopt when stored, else the
// message (cause first).
std::optional<QString> cambiaStato(Database& db, int nro, StatoLavori stato);

// "Elimino il rigo " + number + "  ?" (the caption of the delete button and its question,
// whose Enter answers No).
QString testoElimina(int nro);
Question domandaElimina(int nro);
// Deletes commitment nro and no other. nullopt when deleted, else the message.
std::optional<QString> eliminaLavorazione(Database& db, int nro);

// "Comp.Fatt": the request for the invoice window. A quote's commitment hands over the quote's
// ID (the window then closes); a maintenance visit hands over its customer, amount and note
// (the window stays open). nullopt for a commitment that is not closed.
struct ConsegnaFatturazione {
    FatturaDaLavorazione richiesta;
    bool chiudeFinestra = false;
};
std::optional<ConsegnaFatturazione> consegnaAFatturazione(const Impegno& imp);
// What the user reads while the invoice window is not part of the program yet.
inline constexpr const char* kMsgFattureNonDisponibili =
    "La finestra delle fatture non è ancora disponibile.";

// ---------------------------------------------------------------- "Mostra tutto"

// Every commitment in table order: COLLABORATORE, CLIENTE, IMPORTO, DATA_CONSEGNA (dd/MM/yyyy)
// and NOTE, with these names as the columns.
SqlRows tuttiGliImpegniGriglia(Database& db);

} // namespace qv
