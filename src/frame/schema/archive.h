#pragma once
// Opening the archive: a new file gets the complete base schema; every start then runs the
// upgrade of the schema (AGGIORNA_ARCHIVI), which adds the tables and fields that later
// versions introduced and changes nothing on an up-to-date file.

#include "platform/database.h"

#include <QString>
#include <memory>

namespace qv {

// Version of the schema this program writes (PRAGMA user_version).
constexpr int kSchemaVersion = 1;

struct ArchiveOpen {
    std::unique_ptr<Database> db;
    QString error;    // Italian message when db is null
    bool created = false;
};

// Opens (or creates, when the file does not exist) the archive at path and upgrades it.
// A file that is not a readable database, or that a newer version wrote, is refused: the
// result has no database and an error message; nothing is written over it.
ArchiveOpen openArchive(const QString& path);

// Creates every table, field and named index of the base schema on an empty database.
bool createBaseSchema(Database& db);

// The schema upgrade. Each missing field is added to its existing table; a new table is
// created only when missing (an existing one keeps what it has); a step on a missing
// table adds nothing. Returns the number of tables and fields added.
int aggiornaArchivi(Database& db);

// SQL type of a field kind, as the base schema declares it.
QString sqlTypeText(int size);

} // namespace qv
