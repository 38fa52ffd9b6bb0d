#pragma once
// The archive's own folder: versions before it kept the database in the data folder itself,
// beside the files the user picks in dialogs. At start, under the data-folder lock and before
// the archive is opened, an archive found there is moved into the archive's folder.

#include <QString>

namespace qv {

struct ArchivePlace {
    bool ok = true;
    bool moved = false;   // an archive of an earlier version was moved into place
    QString error;        // Italian, cause first, when ok is false: nothing was moved
};

// Moves `dataFolder`/bancadati.db with its journal or log into `dataFolder`/archivio, each
// file by a rename that either happens whole or not at all: the log before the database, so
// that a move interrupted halfway is finished by the next start and never parts the database
// from changes still in its log. Refused, moving nothing, when an archive is already in the
// archive's folder (two archives: the user says which one counts) or when a file of the move
// is already there.
ArchivePlace moveArchiveIntoItsFolder(const QString& dataFolder);

} // namespace qv
