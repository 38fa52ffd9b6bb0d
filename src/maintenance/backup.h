#pragma once
// Copies of the archive: a dated copy made with SQLite's online backup and verified (integrity
// check and the rows of every table equal to the archive's), the last N copies kept, and the
// restore of a copy that is checked first and keeps the current archive aside.
//
// Used by the backup program (quarvello-backup) and by the maintenance window.

#include "maintenance/archivetools.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace qv {

class Database;

// Where copies go and how many are kept: section [Copie] of quarvello.ini in the data folder.
struct BackupSettings {
    QString folder;      // empty: the folder "copie" inside the data folder
    int keep = 10;       // copies kept; older ones are removed after a verified copy
};
BackupSettings loadBackupSettings(const QString& dataDir);
bool saveBackupSettings(const QString& dataDir, const BackupSettings& s);
// The folder of the copies, made absolute (the default when none is set).
QString backupFolder(const QString& dataDir, const BackupSettings& s);

struct BackupResult {
    bool ok = false;
    QString file;            // the verified copy
    TableCounts counts;      // rows of every table, equal in the archive and in the copy
    QStringList removed;     // older copies removed to keep the last N
    QString message;         // Italian, for the user
};

// Copies the database open on `source` into a dated file "bancadati-<date>.db" in `folder`
// (made when missing), verifies it, and removes the copies beyond the last `keep`. The copy
// is written under a temporary name and takes its final name only once verified: a failed
// copy leaves no file behind.
BackupResult makeBackup(sqlite3* source, const QString& folder, int keep, const QDateTime& now);
BackupResult makeBackup(Database& source, const QString& folder, int keep, const QDateTime& now);
// The same from the archive file (opened read-only; a missing file is refused).
BackupResult makeBackupOfFile(const QString& archive, const QString& folder, int keep, const QDateTime& now);

// The copies made by makeBackup in `folder`, oldest first.
QStringList listCopies(const QString& folder);
// Removes the oldest copies beyond `keep`; returns the names removed.
QStringList pruneCopies(const QString& folder, int keep);

struct CopyCheck {
    bool ok = false;
    TableCounts counts;
    QString message;         // why the copy is refused, cause first
};
// Checks a copy before it is restored: a whole file (not cut short), a Quarvello archive of
// this version or older, integrity "ok", and its rows counted. Writes nothing.
CopyCheck checkCopy(const QString& copy);

struct RestoreResult {
    bool ok = false;
    QString keptAside;       // the archive as it was before the restore
    TableCounts counts;      // rows of the archive now
    QString message;
};
// Restores `copy` over the archive file `archive` while no program holds it: checks the copy,
// writes it beside the archive and checks it again, then renames the current archive (with its
// -wal) to "bancadati-prima-del-ripristino-<date>.db" and the checked file to the archive's name.
// A refused or failed restore leaves every file as it was.
RestoreResult restoreFile(const QString& copy, const QString& archive, const QDateTime& now);
// Restores `copy` into the archive open on `live` (the program's connection): checks the copy,
// keeps the current archive aside with the online backup, then replaces its content in one write
// transaction. The caller closes every window that reads the archive first.
RestoreResult restoreIntoOpen(Database& live, const QString& copy, const QDateTime& now);

} // namespace qv
