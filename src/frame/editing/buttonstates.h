#pragma once
// The record buttons of an editing window and the state each record procedure leaves them in.
//
// Buttons (by objectName): the navigation buttons "prim" "<<", "indietro" "<", "avanti" ">",
// "ult" ">>", and "nw" "Nuovo", "sav" "Salva", "agg" "Modifica", "cancell" "Elimina",
// "anl" "Annulla". A window may lack some of them; a button it lacks is simply skipped.

#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

enum class RecordProc {
    AttivazioneVuota,   // activation, the data source holds no record
    Attivazione,        // activation, or back to browsing, with records
    NuovoRecord,        // NUOVO_RECORD
    ModificaRecord,     // MODIFICA_RECORD
    SalvaRecord,        // SALVA_RECORD
    AnnullaModifica,    // ANNULLA_MODIFICA
    MotoreNuovo,        // motore_nuovo: as NUOVO_RECORD, navigation left alone
    MotoreModifica,     // motore_modifica
    MotoreSalva,        // motore_salva
    MotoreAnnulla,      // motore_annulla
};

enum class Btn : unsigned char { Keep, On, Off };

struct ButtonStates {
    Btn nav;       // prim, indietro, avanti, ult
    Btn nw, agg, cancell, sav, anl;
    // OPERAZIONE_ATTIVA of the window after the procedure (nullopt: unchanged).
    std::optional<bool> operazione;

    // The state of one button by its objectName; Keep for names that are not record buttons.
    Btn of(const QString& buttonName) const;
    bool operator==(const ButtonStates&) const = default;
};

// The row of the table for a procedure.
ButtonStates buttonStates(RecordProc proc);

// The state after a procedure that returns the window to browsing, given whether the data
// source is then empty: with no record only "Nuovo" stays usable, as at activation (Modifica
// and Elimina have nothing to act on). Editing procedures are not affected.
ButtonStates buttonStatesAfter(RecordProc proc, bool dataSourceEmpty);

// Whether a procedure leaves the window editing (a new record or a modification).
bool isEditingProc(RecordProc proc);

// The navigation buttons and the five record buttons, by objectName.
const QStringList& navigationButtonNames();
const QStringList& recordButtonNames();

} // namespace qv
