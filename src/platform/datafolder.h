#pragma once
// The data folder: where the database and every file the program writes live.
// ~/.local/share/Quarvello unless --data-dir DIR or QUARVELLO_DATA_DIR names another.

#include <QString>
#include <QStringList>

namespace qv {

class DataFolder {
public:
    // Chooses the folder from the command line and the environment; creates it when missing.
    static QString resolve(const QStringList& arguments);
    static void set(const QString& path);
    static QString path();
    // A file inside the data folder.
    static QString file(const QString& name);
    // The folder of the archive: the database and the files SQLite keeps beside it, and
    // nothing else the user picks. No file dialog starts there or lists the database.
    static QString archiveFolder() { return archiveFolderOf(path()); }
    static QString archiveFolderOf(const QString& dataFolder);
    // The database file.
    static QString databaseFile() { return databaseFileOf(path()); }
    static QString databaseFileOf(const QString& dataFolder);
    // Where versions before the archive's own folder kept the database.
    static QString formerDatabaseFileOf(const QString& dataFolder);
    // Folder of read-only resources shipped with the program (help pages, seed data).
    static QString resourceDir();
};

} // namespace qv
