#include "support/fullfolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace qv::test {

namespace {
const char* const kFiller = ".riempitivo";
}

FullFolder::FullFolder(qint64 sizeBytes)
{
    if (::geteuid() != 0) {
        m_why = QStringLiteral("a full disk needs a tmpfs, and mounting one needs root");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(sizeBytes);
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_why = QStringLiteral("tmpfs cannot be mounted here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

FullFolder::~FullFolder()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

qint64 FullFolder::freeBytes() const
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

bool FullFolder::leaveFree(qint64 wanted)
{
    const QByteArray filler = QFile::encodeName(file(QString::fromLatin1(kFiller)));
    const int fd = ::open(filler.constData(), O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        return false;
    const qint64 size = ::lseek(fd, 0, SEEK_END);
    const qint64 target = size + freeBytes() - wanted;
    bool ok = target >= 0;
    if (ok && target < size)
        ok = ::ftruncate(fd, target) == 0;
    else if (ok && target > size)
        ok = ::posix_fallocate(fd, size, target - size) == 0;
    ::close(fd);
    return ok && freeBytes() == wanted;
}

QStringList FullFolder::files() const
{
    QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    names.removeAll(QString::fromLatin1(kFiller));
    return names;
}

} // namespace qv::test
