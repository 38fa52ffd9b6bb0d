/*
 * Points the data folder at this value's temporary directory, then opens the archive; when `fresh`
 * is set, it first deletes the old file and its -wal and -shm files. Open errors end in die().
 */
#include "support/benchfolder.h"

#include "platform/datafolder.h"
#include "support/statementtrace.h"

#include <QFile>

namespace qv::bench {

BenchArchive::BenchArchive(const QString& path, bool fresh)
{
    if (fresh) {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
    }
    DataFolder::set(m_folder.path());
    m_archive = openArchive(path);
    if (!m_archive.db)
        die(m_archive.error);
}

} // namespace qv::bench
