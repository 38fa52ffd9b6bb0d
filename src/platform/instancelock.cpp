#include "platform/instancelock.h"

#include <QDir>
#include <QLockFile>

namespace qv {

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() = default;

bool InstanceLock::acquire(const QString& dataFolder)
{
    // A lock left by a copy that crashed is taken over (QLockFile checks the owner process).
    m_lock = std::make_unique<QLockFile>(QDir(dataFolder).filePath(QStringLiteral("quarvello.lock")));
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

} // namespace qv
