#pragma once
// The Italian message of a write that failed: what was not done, the cause in the user's words
// first (disk full, archive read-only, archive locked by another program), then the technical
// detail of the database.

#include <QString>

namespace qv {

// "Impossibile salvare il preventivo: il disco è pieno.\n\nDettaglio tecnico: database or disk
// is full". `what` is the failed action ("salvare il preventivo"); `technical` the database's
// error text. A cause that cannot be recognised is written as "errore dell'archivio".
QString writeFailureMessage(const QString& what, const QString& technical);

// The cause alone, in Italian ("il disco è pieno"), from the database's error text.
QString writeFailureCause(const QString& technical);

} // namespace qv
