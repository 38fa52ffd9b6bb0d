/*
 * Makes the copy of the archives at closing and reports how it went. copiaInUscita checks that the
 * backup program is beside the main program and opens the main archive to other readers. It then
 * runs the program through the runner a test set with setExitBackupRunner, or without one through
 * runWithNotice, which waits in a local event loop behind a modal notice. Each failure shows an
 * error and returns false; success shows the program's own output.
 */
#include "maintenance/ui/exitbackup.h"

#include "frame/programstate.h"
#include "platform/database.h"
#include "platform/messages.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>

namespace qv {

namespace {

// The backup program runs while a notice says so; the event loop keeps the window drawn.
ExitBackupRun runWithNotice(const QString& program, const QStringList& arguments)
{
    ExitBackupRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProgressDialog notice(QStringLiteral("Copia degli archivi in corso, attendere..."), QString(), 0, 0);
    notice.setWindowTitle(QStringLiteral("Copia archivi"));
    notice.setWindowModality(Qt::ApplicationModal);
    notice.setMinimumDuration(0);
    notice.setCancelButton(nullptr);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a failure to start ends the loop here; a crash is followed by finished, which quits it.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    process.start(program, arguments);
    notice.show();
    // A start that fails at once may quit the loop before exec runs, so the loop is entered only
    // while the process lives.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    notice.close();
    run.started = process.error() != QProcess::FailedToStart;
    // A crash gives -1, never a leftover exit code, so the caller counts it as a failure.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAll()).trimmed();
    // Without a start there is no output, so the system's reason goes into the error instead.
    if (!run.started)
        run.output = process.errorString();
    return run;
}

ExitBackupRunner& runner()
{
    // Empty until set; copiaInUscita then uses runWithNotice.
    static ExitBackupRunner r;
    return r;
}

} // namespace

void setExitBackupRunner(ExitBackupRunner r)
{
    runner() = std::move(r);
}

bool copiaInUscita(const QString& programDir, const QString& dataDir)
{
    const QString program = QDir(programDir).filePath(QStringLiteral("quarvello-backup"));
    const QString title = QStringLiteral("Copia archivi");
    if (!QFileInfo(program).isExecutable()) {
        msg().error(QStringLiteral("Programma di copia non trovato: %1.\n\nLa copia degli archivi non è stata eseguita.")
                        .arg(QDir::toNativeSeparators(program)),
                    title);
        return false;
    }
    const QStringList args{QStringLiteral("--data-dir"), dataDir};
    // The program holds the archive for itself until now; the copy program must read it whole.
    if (Database* db = state().DB_PRINCIPALE)
        db->shareForReading();
    const ExitBackupRun run = runner() ? runner()(program, args) : runWithNotice(program, args);
    if (!run.started) {
        msg().error(QStringLiteral("Impossibile avviare il programma di copia %1: %2\n\nLa copia degli archivi non è stata eseguita.")
                        .arg(QDir::toNativeSeparators(program), run.output),
                    title);
        return false;
    }
    if (run.exitCode != 0) {
        msg().error(run.output.isEmpty() ? QStringLiteral("Il programma di copia si è interrotto.\n\nLa copia degli archivi non è stata eseguita.")
                                         : run.output,
                    title);
        return false;
    }
    msg().info(run.output, title);
    return true;
}

} // namespace qv
