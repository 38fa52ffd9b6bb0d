#pragma once
// CONTROLLA_CODICE: whether the code about to be saved is already used in the table of the
// window, by the window's name. Windows without a table are not subject to the check.

#include <QString>

namespace qv {

class Database;

inline constexpr const char* kMsgCodiceEsistente = "Codice esistente: usarne un altro!";

// The table whose CODICE the window checks ("Clienti" -> "CLIENTI"), or empty.
QString codeTableFor(const QString& windowName);

// Whether another record of the table has this code. Codes compare trimmed and without regard
// to case. ignoreRowId is the record being modified (its own code is no clash), -1 for none.
bool codeInUse(Database& db, const QString& table, const QString& code, qint64 ignoreRowId = -1);

// The whole check of state().CODICE_CORRENTE against the table: when the code is used it shows
// "Codice esistente: usarne un altro!" with the error icon, sets CODICE_DOPPIO and returns true.
// An empty or missing table checks nothing.
bool controllaCodiceIn(const QString& table, qint64 ignoreRowId = -1);
// The same on the table of the window named windowName.
bool controllaCodice(const QString& windowName, qint64 ignoreRowId = -1);

} // namespace qv
