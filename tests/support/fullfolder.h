#pragma once
// A folder on a small file system of its own (tmpfs) that a test fills up to leave a chosen
// number of bytes free: a real full disk. Mounting needs root (as in CI); elsewhere `why()` says
// why the test cannot run. Unmounted at destruction.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qv::test {

class FullFolder {
public:
    explicit FullFolder(qint64 sizeBytes = 4 * 1024 * 1024);
    ~FullFolder();
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    bool ok() const { return m_mounted; }
    QString why() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Grows or shrinks a filler file so that exactly `freeBytes` stay free (a multiple of the
    // page size); false when it cannot.
    bool leaveFree(qint64 freeBytes);
    qint64 freeBytes() const;
    // The files of the folder, hidden ones included, the filler left out.
    QStringList files() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

} // namespace qv::test
