#include "frame/schema/archiveplace.h"

#include "platform/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace qv {

namespace {

// The files SQLite may keep beside a database that must travel with it: a rollback journal
// still to be played back, or a log holding changes not yet in the file.
const char* const kCompanions[] = {"-journal", "-wal"};

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString causeOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Disco pieno");
    case EROFS:
    case EACCES:
    case EPERM:
        return QStringLiteral("Cartella dei dati in sola lettura");
    case EXDEV:
        return QStringLiteral("La cartella dell'archivio è su un altro disco");
    default:
        return QStringLiteral("Errore di lettura o scrittura sul disco");
    }
}

// A rename is whole or absent; the folder's entry is on the disk once the folder is synced.
bool renameFile(const QString& from, const QString& to, int* error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = errno;
    return false;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

ArchivePlace moveArchiveIntoItsFolder(const QString& dataFolder)
{
    ArchivePlace out;
    const QString from = DataFolder::formerDatabaseFileOf(dataFolder);
    const QString folder = DataFolder::archiveFolderOf(dataFolder);
    const QString to = DataFolder::databaseFileOf(dataFolder);

    if (!QFileInfo(from).isFile())
        return out;
    auto refuse = [&](const QString& why) {
        out.ok = false;
        out.error = why + QStringLiteral("\n\nNessun file è stato spostato.");
        return out;
    };
    if (QFileInfo::exists(to))
        return refuse(QStringLiteral("Nella cartella dei dati ci sono due archivi: %1, quello che Quarvello usa, e %2, "
                                     "lasciato da una versione precedente. Spostare altrove quello che non serve "
                                     "(o mettere %2 al posto di %1 se è quello giusto) e avviare di nuovo Quarvello.")
                          .arg(native(to), native(from)));
    for (const char* c : kCompanions)
        if (QFileInfo::exists(from + QLatin1String(c)) && QFileInfo::exists(to + QLatin1String(c)))
            return refuse(QStringLiteral("Impossibile spostare l'archivio %1 nella sua cartella: %2 esiste già.")
                              .arg(native(from), native(to + QLatin1String(c))));
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return refuse(QStringLiteral("%1: impossibile creare la cartella dell'archivio %2.")
                          .arg(causeOf(EACCES), native(folder)));

    int error = 0;
    QStringList moved;
    auto undo = [&] {
        // Back where they were, so that the database and its log stay together.
        for (const QString& c : moved)
            renameFile(to + c, from + c, &error);
    };
    for (const char* c : kCompanions) {
        const QString companion = from + QLatin1String(c);
        if (!QFileInfo::exists(companion))
            continue;
        if (!renameFile(companion, to + QLatin1String(c), &error)) {
            const QString why = causeOf(error);
            undo();
            return refuse(QStringLiteral("%1: impossibile spostare %2 in %3.").arg(why, native(companion), native(folder)));
        }
        moved << QLatin1String(c);
    }
    if (!renameFile(from, to, &error)) {
        const QString why = causeOf(error);
        undo();
        return refuse(QStringLiteral("%1: impossibile spostare l'archivio %2 in %3.").arg(why, native(from), native(folder)));
    }
    // The index of the log is rebuilt by whoever opens the archive next.
    QFile::remove(from + QStringLiteral("-shm"));
    syncFolder(folder);
    syncFolder(dataFolder);
    out.moved = true;
    return out;
}

} // namespace qv
