#include "platform/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace qv {

namespace {
QString g_path;
}

QString DataFolder::resolve(const QStringList& arguments)
{
    QString dir;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--data-dir") && i + 1 < arguments.size())
            dir = arguments.at(i + 1);
        else if (a.startsWith(QLatin1String("--data-dir=")))
            dir = a.mid(11);
    }
    if (dir.isEmpty())
        dir = qEnvironmentVariable("QUARVELLO_DATA_DIR");
    if (dir.isEmpty()) {
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quarvello");
    }
    QDir().mkpath(dir);
    set(QDir(dir).absolutePath());
    return g_path;
}

void DataFolder::set(const QString& path)
{
    g_path = path;
}

QString DataFolder::path()
{
    return g_path;
}

QString DataFolder::file(const QString& name)
{
    return QDir(g_path).filePath(name);
}

QString DataFolder::archiveFolderOf(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("archivio"));
}

QString DataFolder::databaseFileOf(const QString& dataFolder)
{
    return QDir(archiveFolderOf(dataFolder)).filePath(QStringLiteral("bancadati.db"));
}

QString DataFolder::formerDatabaseFileOf(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("bancadati.db"));
}

QString DataFolder::resourceDir()
{
    // Installed, the shipped data lies in share/quarvello beside the program's bin folder; in the
    // build tree, the build links data/ and resources/ beside the program.
    const QString app = QCoreApplication::applicationDirPath();
    for (const QString& c : {app + QStringLiteral("/../share/quarvello"), app}) {
        if (QDir(c).exists(QStringLiteral("data")) && QDir(c).exists(QStringLiteral("resources")))
            return QDir(c).absolutePath();
    }
    return app;
}

} // namespace qv
