#pragma once
// One running copy of the program per data folder.

#include <QString>
#include <memory>

class QLockFile;

namespace qv {

class InstanceLock {
public:
    // Why the data folder could not be taken: each cause has its own message.
    enum class Result {
        Acquired,
        HeldByAnotherCopy, // another running copy holds the folder
        ReadOnlyFolder,    // the folder exists but nothing can be written in it
        NotAFolder,        // the path is a file, or a folder that does not exist and cannot be made
        Failed,            // any other system error
    };

    InstanceLock();
    ~InstanceLock();
    // Takes the data folder for this process. A lock left by a copy that crashed is taken over.
    Result tryAcquire(const QString& dataFolder);
    // True when this process now holds the data folder.
    bool acquire(const QString& dataFolder) { return tryAcquire(dataFolder) == Result::Acquired; }
    // The Italian message for a result other than Acquired.
    static QString message(Result result, const QString& dataFolder);

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace qv
