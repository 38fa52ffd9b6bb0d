#pragma once
// The copy of the archives made when the program closes after "Copia archivi in uscita": the
// backup program beside the main program is run, the user waits with a progress notice, and
// is told in Italian whether the copy succeeded, or that the program is missing.

#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

struct ExitBackupRun {
    bool started = false;
    int exitCode = -1;
    QString output;     // what the backup program printed (its Italian result)
};
// Runs the backup program with its arguments until it ends. Tests replace it.
using ExitBackupRunner = std::function<ExitBackupRun(const QString& program, const QStringList& arguments)>;
void setExitBackupRunner(ExitBackupRunner runner);

// Runs "quarvello-backup --data-dir <dataDir>" from programDir and shows its result. True when
// the copy was made and verified.
bool copiaInUscita(const QString& programDir, const QString& dataDir);

} // namespace qv
