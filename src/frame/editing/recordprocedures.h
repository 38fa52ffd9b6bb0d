#pragma once
// The record procedures on a window's data source, without widgets: NUOVO_RECORD,
// MODIFICA_RECORD, SALVA_RECORD, ANNULLA_MODIFICA, and the delete with the cascade the window
// declared. The flavour is a setting: the registry windows' motore_* flavour leaves the
// navigation buttons alone.
//
// Each returns the button states for the window to apply; the window owns the operation it
// begins (frame/editing/operation.h). Nothing here asks the user: a procedure that needs an
// answer hands the question to the window (confermaCancellazione()).

#include "frame/editing/buttonstates.h"
#include "frame/editing/editedtable.h"
#include "platform/messages.h"

#include <QString>
#include <functional>

class QObject;

namespace qv {

class Database;
class RecordSet;

enum class Flavour { Procedure, Motore };

struct ProcResult {
    bool ok = true;
    ButtonStates states{Btn::Keep, Btn::Keep, Btn::Keep, Btn::Keep, Btn::Keep, Btn::Keep, std::nullopt};
    QString error;   // technical detail of a failed store or delete
};

// Activation: "Nuovo" only on an empty data source, else browsing.
ButtonStates activationStates(const RecordSet& ds);

// Adds a new empty record and makes it current; the window's operation begins. On a data
// source that cannot take records nothing happens (ok = false, no state).
ProcResult nuovoRecord(RecordSet& ds, QObject* window, Flavour f = Flavour::Procedure);
// Starts editing the current record. With no record (or a read-only data source) nothing
// happens (ok = false, no state, no operation).
ProcResult modificaRecord(RecordSet& ds, QObject* window, Flavour f = Flavour::Procedure);

// Extra writes of one save (another table the window keeps beside its record), run in the
// same transaction right after the record is stored. False makes the whole save fail.
using ExtraWrites = std::function<bool(Database& db, QString* error)>;

// Stores the pending record (with the extra writes, all or nothing) and reloads the data
// source with its first record current. A failed store keeps the record pending, the
// operation in progress and the buttons as they are, and returns ok = false with the error.
ProcResult salvaRecord(RecordSet& ds, QObject* window, Flavour f = Flavour::Procedure,
                       const ExtraWrites& extra = {});
// Drops the pending record or change; the operation ends.
ProcResult annullaModifica(RecordSet& ds, QObject* window, Flavour f = Flavour::Procedure);

enum class DeleteOutcome { Declined, Deleted, Failed };
struct DeleteResult {
    DeleteOutcome outcome = DeleteOutcome::Declined;
    QString error;
};

// The question before a delete, naming what goes: "Confermi cancellazione del cliente CL004?",
// Yes/No, Enter answers No. table: the table of the record, whose records the question names
// in the user's words ("del record" for a table it does not know); id: what tells the record
// from the others (its code), left out when empty.
Question confermaCancellazione(const QString& table = {}, const QString& id = {});
// The same for the current record of a data source: its table, and the field that tells its
// records apart.
Question confermaCancellazione(const RecordSet& ds);

// CANCELLA_RECORD once the user has said Yes to confermaCancellazione(): deletes the current
// record and the rows of the declared cascade tables whose code field holds the record's code
// (trimmed, without regard to case), in one transaction, then makes the following record
// current (the last one when the deleted record was the last). A failure rolls back
// everything, leaves the record current and reports Failed with the error (no message).
DeleteResult eliminaRecord(RecordSet& ds, const EditedTable& edited);

} // namespace qv
