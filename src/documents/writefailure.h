#pragma once
// The Italian message of a write that failed: the cause in the user's words first (disk full,
// archive read-only, archive locked by another program), then what was not done, then the
// technical detail of the database (see sqlFailureMessage in platform/database.h).

#include <QString>

namespace qv {

class Database;
class Statement;

// "Disco pieno: impossibile salvare il preventivo.\n\nDettaglio tecnico: ..." for the last
// failure of the database; `what` is the failed action ("salvare il preventivo").
QString writeFailureMessage(const Database& db, const QString& what);
// The same for a failed prepared statement.
QString writeFailureMessage(const Statement& st, const QString& what);

} // namespace qv
