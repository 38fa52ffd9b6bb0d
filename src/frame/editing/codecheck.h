#pragma once
// CONTROLLA_CODICE: whether the code about to be saved is already used in the table the window
// declared (EditedTable). A window that declares no table is not subject to the check.

#include "frame/editing/editedtable.h"

#include <QString>

namespace qv {

class Database;

inline constexpr const char* kMsgCodiceEsistente = "Codice esistente: usarne un altro!";

// Whether another record of the table has this code in CODICE. Codes compare trimmed and
// without regard to case. ignoreRowId is the record being modified (its own code is no
// clash), -1 for none.
bool codeInUse(Database& db, const QString& table, const QString& code, qint64 ignoreRowId = -1);

// The same on the table and code field a window declared. A declaration without a table, or a table
// the archive lacks, never clashes.
bool codeInUse(Database& db, const EditedTable& edited, const QString& code, qint64 ignoreRowId = -1);

} // namespace qv
