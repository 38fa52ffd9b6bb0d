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
// Identity of a Quarvello archive in the file header (PRAGMA application_id): "QVAR".
constexpr int kApplicationId = 0x51564152;

struct ArchiveOpen {
    std::unique_ptr<Database> db;
    QString error;    // Italian message when db is null
    bool created = false;
    // The archive can only be read (a write-protected file): it opens for consulting, and
    // notice says so; nothing can be saved.
    bool readOnly = false;
    QString notice;
};

// Opens (or creates, when the file does not exist) the archive at path and upgrades it.
// Before anything is written, the file is read through a read-only connection and refused,
// left byte-identical, when it is a folder, empty, truncated, not a readable database, another
// program's database, or written by a newer version. An upgrade that fails is rolled back whole
// and refused with the step that failed. A refused open has no database and an error message.
ArchiveOpen openArchive(const QString& path);

// Creates every table, field and named index of the base schema on an empty database.
bool createBaseSchema(Database& db);

// The schema upgrade. Each missing field is added to its existing table; a new table is
// created only when missing (an existing one keeps what it has); a step on a missing
// table adds nothing. Everything runs in one transaction. Returns the number of tables,
// fields and indexes added, or -1 when a step failed: then nothing of the upgrade stays and
// *failure (when given) is the Italian message naming the step, led by its cause.
int aggiornaArchivi(Database& db, QString* failure = nullptr);

// SQL type of a field kind, as the base schema declares it.
QString sqlTypeText(int size);

} // namespace qv
