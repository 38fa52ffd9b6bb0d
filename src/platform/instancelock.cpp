#include "platform/instancelock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace qv {

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() = default;

InstanceLock::Result InstanceLock::tryAcquire(const QString& dataFolder)
{
    m_lock.reset();
    // A file in place of the folder, or a folder that could not be made, is a wrong path,
    // whatever the system says when the lock file is created inside it.
    if (!QFileInfo(dataFolder).isDir())
        return Result::NotAFolder;
    auto lock = std::make_unique<QLockFile>(QDir(dataFolder).filePath(QStringLiteral("quarvello.lock")));
    // A lock left by a copy that crashed is taken over (QLockFile checks the owner process).
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return Result::Acquired;
    }
    switch (lock->error()) {
    case QLockFile::LockFailedError:
        return Result::HeldByAnotherCopy;
    case QLockFile::PermissionError:
        return Result::ReadOnlyFolder;
    default:
        return Result::Failed;
    }
}

QString InstanceLock::message(Result result, const QString& dataFolder)
{
    const QString folder = QDir::toNativeSeparators(dataFolder);
    switch (result) {
    case Result::Acquired:
        return {};
    case Result::HeldByAnotherCopy:
        return QStringLiteral("Sul PC esiste già una sessione di Quarvello in esecuzione!");
    case Result::ReadOnlyFolder:
        return QStringLiteral("Cartella dei dati in sola lettura: Quarvello non può scrivere in %1.\n\n"
                              "Scegliere una cartella in cui si possa scrivere (--data-dir) "
                              "o chiedere i permessi di scrittura su questa.")
            .arg(folder);
    case Result::NotAFolder:
        return QStringLiteral("Cartella dei dati non valida: %1 non è una cartella e non si può creare "
                              "(al suo posto, o sul suo percorso, c'è un file).\n\n"
                              "Indicare un'altra cartella con --data-dir.")
            .arg(folder);
    case Result::Failed:
        break;
    }
    return QStringLiteral("Impossibile riservare la cartella dei dati %1 a questa sessione di Quarvello.").arg(folder);
}

} // namespace qv
