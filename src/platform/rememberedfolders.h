#pragma once
// The folder the user last went to for a purpose ("PDF", "foto", "copie"), kept in the
// section [Cartelle] of quarvello.ini, so that the next dialog for the same purpose starts there.

#include <QString>

namespace qv {

// The folder remembered for `purpose`; empty when none is, or when no data folder is set.
QString rememberedFolder(const QString& purpose);
// Remembers `folder` for `purpose` (nothing is written when it is already the one remembered).
void rememberFolder(const QString& purpose, const QString& folder);

} // namespace qv
