#pragma once
// The last web address the built-in browser opened (table WRITE, field HTTP, one record).

#include <QString>

namespace qv {

class Database;

// Remembers the address (at most 100 characters), replacing the one stored. False when the
// write failed; nothing is half-written.
bool rememberWebAddress(Database& db, const QString& address);

} // namespace qv
