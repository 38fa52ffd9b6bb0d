#pragma once
// One running copy of the program per data folder.

#include <QString>
#include <memory>

class QLockFile;

namespace qv {

class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    // True when this process now holds the data folder; false when another running copy does.
    bool acquire(const QString& dataFolder);

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace qv
