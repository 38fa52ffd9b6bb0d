// quarvello-backup: copies the archive of a data folder into a dated, verified file and keeps
// the last N copies; with --restore, puts a checked copy in place of the archive while the
// program is closed. Prints its result in Italian and ends with 0 on success, 1 on failure,
// 2 for a wrong command line.

#include "frame/schema/archiveplace.h"
#include "maintenance/backup.h"
#include "platform/datafolder.h"
#include "platform/instancelock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

const char* const kUsage =
    "Uso: quarvello-backup [--data-dir CARTELLA] [--cartella CARTELLA_COPIE] [--conserva N]\n"
    "     quarvello-backup [--data-dir CARTELLA] --ripristina COPIA\n"
    "     quarvello-backup [--data-dir CARTELLA] --elenco\n"
    "\n"
    "Senza opzioni fa una copia verificata dell'archivio nella cartella delle copie\n"
    "(impostazioni [Copie] di quarvello.ini nella cartella dei dati) e conserva le ultime N copie.\n";

int say(const QString& text, bool ok)
{
    std::fputs(text.toUtf8().constData(), ok ? stdout : stderr);
    std::fputc('\n', ok ? stdout : stderr);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString folder, restore;
    int keep = 0;
    bool list = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--data-dir") && hasValue)
            ++i;
        else if (a == QLatin1String("--cartella") && hasValue)
            folder = args.at(++i);
        else if (a == QLatin1String("--conserva") && hasValue)
            keep = args.at(++i).toInt();
        else if (a == QLatin1String("--ripristina") && hasValue)
            restore = args.at(++i);
        else if (a == QLatin1String("--elenco"))
            list = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    const QString dataDir = qv::DataFolder::resolve(args);
    const QString archive = qv::DataFolder::databaseFile();
    qv::BackupSettings settings = qv::loadBackupSettings(dataDir);
    if (!folder.isEmpty())
        settings.folder = folder;
    if (keep > 0)
        settings.keep = keep;
    const QString copies = qv::backupFolder(dataDir, settings);

    if (list) {
        for (const QString& name : qv::listCopies(copies))
            std::printf("%s\n", QDir::toNativeSeparators(QDir(copies).filePath(name)).toUtf8().constData());
        return 0;
    }
    // With Quarvello closed, the copy or the restore holds the data folder, so that the program
    // cannot start on an archive being read or replaced; an archive of an earlier version is
    // moved into the archive's folder first, as the program does at start.
    qv::InstanceLock lock;
    const qv::InstanceLock::Result held = lock.tryAcquire(dataDir);
    if (held == qv::InstanceLock::Result::Acquired) {
        const qv::ArchivePlace place = qv::moveArchiveIntoItsFolder(dataDir);
        if (!place.ok)
            return say(place.error, false);
    }
    if (!restore.isEmpty()) {
        // Nobody may hold the archive while its file is replaced.
        if (held != qv::InstanceLock::Result::Acquired)
            return say(qv::InstanceLock::message(held, dataDir)
                           + QStringLiteral("\n\nChiudere Quarvello prima di ripristinare una copia; il ripristino non è stato eseguito."),
                       false);
        const qv::RestoreResult r = qv::restoreFile(QFileInfo(restore).absoluteFilePath(), archive, QDateTime::currentDateTime());
        return say(r.message, r.ok);
    }
    qv::BackupResult r = qv::makeBackupOfFile(archive, copies, settings.keep, QDateTime::currentDateTime());
    if (!r.ok && held == qv::InstanceLock::Result::HeldByAnotherCopy)
        r.message = QStringLiteral("Quarvello è aperto su questa cartella dei dati e tiene l'archivio per sé: la copia si fa "
                                   "da «Manutenzione archivi», oppure con questo programma dopo aver chiuso Quarvello.\n\n")
            + r.message;
    return say(r.message, r.ok);
}
