#pragma once
// The archive a benchmark works on: opened (and brought up to date) as the program opens it, in
// a data folder of its own (towns archive, window settings) that goes away with the value.

#include "frame/schema/archive.h"

#include <QTemporaryDir>

namespace qv::bench {

class BenchArchive {
public:
    // Opens `path`; with `fresh`, any earlier file at that path (and its -wal and -shm) is
    // removed first, so a new archive is made. Ends the program with the reason on failure.
    BenchArchive(const QString& path, bool fresh);
    Database& db() { return *m_archive.db; }

private:
    QTemporaryDir m_folder;
    ArchiveOpen m_archive;
};

} // namespace qv::bench
