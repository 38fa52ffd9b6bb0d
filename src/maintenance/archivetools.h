#pragma once
// Keeping the archive: emptying groups of tables, the integrity check, counting the rows of
// every table, copying a database page by page with SQLite's online backup, and the repair
// that writes a new file beside the archive, checks it and only then puts it in place.
//
// Every function takes paths or an open connection and returns what happened, with the Italian
// message (cause first) that the window or the backup program shows as it is.

#include "platform/messages.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

namespace qv {

class Database;

// ---- Emptying ----------------------------------------------------------------------------

// One check box of the maintenance window and what it empties, in the order they run.
struct ResetGroup {
    QString box;          // "Check1"
    QString caption;      // "Clienti"
    QStringList tables;   // emptied whole
    // Counters set to 0 instead of rows deleted (the "Numeri progressivi" group).
    QStringList zeroedFields;   // fields of NUMERI
    // What the group empties, in the user's words, where its caption does not say it all.
    QString contents;
};
const std::vector<ResetGroup>& resetGroups();

// The confirmation asked before the ticked groups are emptied: each group with what it empties
// ("Prima Nota: i movimenti e anche il piano dei conti e le causali"); No is the default.
Question emptyingQuestion(const QStringList& boxes);

// What became of one table (or of the counters).
struct ResetLine {
    QString group;        // caption of its group
    QString table;
    bool ok = false;
    bool missing = false; // the table is not in this archive: nothing to empty
    qint64 rows = 0;      // rows deleted (or records whose counters were set to 0)
    QString error;        // Italian cause and technical detail when !ok
};
struct ResetResult {
    std::vector<ResetLine> lines;
    bool ok() const;
    // The report shown to the user: one line per table, the failures first.
    QString report() const;
};
// Empties the groups whose boxes are named, in the order of resetGroups(). Each group runs in
// one transaction of its own: a group whose statement fails is rolled back whole (its tables
// keep every row) and the others still run.
ResetResult emptyGroups(Database& db, const QStringList& boxes);

// ---- Checking and counting ---------------------------------------------------------------

struct IntegrityReport {
    bool ok = false;
    QStringList problems;   // SQLite's own lines when !ok
    QString error;          // the check itself could not run (cause first)
    // "Controllo dell'archivio: nessun problema trovato." or the problems in Italian.
    QString text() const;
};
// Full: PRAGMA integrity_check, which also checks every index entry against its row (minutes on
// an archive of a million movements). Quick: PRAGMA quick_check, every page, b-tree and record
// read and checked but not the index entries against their rows (a few seconds); it is what
// verifies a fresh copy, whose pages are the archive's own, together with the row counts.
enum class CheckDepth { Full, Quick };
IntegrityReport checkIntegrity(sqlite3* db, CheckDepth depth = CheckDepth::Full);
IntegrityReport checkIntegrity(Database& db, CheckDepth depth = CheckDepth::Full);

struct TableCount {
    QString table;
    qint64 rows = 0;
    bool operator==(const TableCount&) const = default;
};
using TableCounts = std::vector<TableCount>;
// The rows of every table of the archive (SQLite's own tables left out), by name.
// False when a table could not be read (*error gets the cause).
bool countRows(sqlite3* db, TableCounts* counts, QString* error = nullptr);
qint64 totalRows(const TableCounts& counts);
// "CLIENTI: 120 nella copia, 121 nell'archivio" for each table that differs.
QStringList countDifferences(const TableCounts& expected, const TableCounts& found);

// ---- Copies -----------------------------------------------------------------------------

// The result of an operation on files: ok, and the Italian message (cause first on failure).
struct FileResult {
    bool ok = false;
    QString message;
};

// Copies the whole database of `source` into a new file at `target` (which must not exist)
// with the online backup: pages are copied as they are, so a damaged archive is copied
// damaged. The target is removed again when anything fails.
FileResult backupToFile(sqlite3* source, const QString& target);
// Switches the database file at `path` (closed by everyone) to a rollback journal and checks
// that it is whole on its own: the switch reported, the close, the header, no -wal, -shm or
// -journal left beside it. The message names `action` after the cause.
FileResult toRollbackJournal(const QString& path, const QString& action);
// Puts the content of the database file `from` into the open connection `live` with the
// online backup, in one write transaction of `live`: it fails whole, leaving `live` as it was,
// when `live` has a statement or transaction open.
FileResult replaceContent(sqlite3* live, const QString& from);

// Opens a file read-only with the raw API; nullptr and *error when it cannot.
sqlite3* openReadOnly(const QString& path, QString* error);

// The failure message of a file operation whose SQLite code and detail are known.
QString fileFailure(const QString& action, int code, const QString& detail);

// ---- Repair and compaction ---------------------------------------------------------------

struct RepairResult {
    bool ok = false;
    IntegrityReport before;     // the check of the archive as it was
    QString keptFile;           // the archive as it was, kept beside it
    TableCounts counts;         // rows in the repaired archive
    bool salvaged = false;      // the archive was damaged: its rows were read back one by one
    QStringList damagedTables;  // tables where some rows could not be read back
    QString message;            // for the user
};
// Repairs and compacts the archive open on `live` (whose file is `archivePath`): checks it,
// writes a new compacted file "copia.db" beside it (a copy of a sound archive, or every row
// that can still be read from a damaged one), checks that file, keeps the archive as it was in
// "bancadati-prima-della-riparazione-<date>.db", and only then puts the new content in place
// through the open connection. A failure at any step removes what it wrote and leaves the
// archive byte-identical.
RepairResult repairArchive(Database& live, const QString& archivePath, const QDateTime& now);

// The name of a file stamped with a date and time: "<stem>-2026-12-13-091500.db", with "-2",
// "-3" ... added when that name is taken in `folder`.
QString stampedName(const QString& folder, const QString& stem, const QDateTime& when);

} // namespace qv
