#pragma once
// Collaborators (COLLABORATORI), the technicians to whom work is assigned: the look-ups of
// the planning and jobs windows, which list them in table order and name them in the
// commitments they write.

#include "masterdata/commitments/commitments.h"
#include "masterdata/registry/partystore.h"

#include <QList>
#include <QString>
#include <optional>

namespace qv {

class Database;

// A collaborator, as the party store reads it.
using Collaboratore = Party;

// Whether COLLABORATORI holds any record (the planning window needs one).
inline bool esistonoCollaboratori(Database& db)
{
    return anyParty(db, PartyTable::Collaboratori);
}
// The collaborator with this code (compared trimmed, without regard to case), or nullopt.
inline std::optional<Collaboratore> leggiCollaboratore(Database& db, const QString& codice)
{
    return readParty(db, PartyTable::Collaboratori, codice);
}
// Every collaborator in table order.
inline QList<Collaboratore> elencoCollaboratori(Database& db)
{
    return listParties(db, PartyTable::Collaboratori);
}

} // namespace qv
