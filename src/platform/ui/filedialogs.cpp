#include "platform/ui/filedialogs.h"

#include "platform/datafolder.h"
#include "platform/messages.h"
#include "platform/rememberedfolders.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QSortFilterProxyModel>
#include <QStandardPaths>

namespace qv {

namespace {

// The folder as the system resolves it (links followed), so that no second name of a folder
// slips past the comparisons below; a missing path keeps its clean absolute form.
QString resolved(const QString& path)
{
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

bool isInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Databases the program keeps open in the data folder, with the files SQLite makes beside them.
bool isOpenDatabaseName(const QString& name)
{
    for (const char* base : {"bancadati.db", "comuni.db"})
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            if (name == QLatin1String(base) + QLatin1String(suffix))
                return true;
    return false;
}

// Icons and type texts from the name alone: a folder, or a file of the type its suffix says.
// Qt's own provider asks the system's type guesser, which opens a file to read its first
// bytes whenever the name is not enough.
class NameOnlyIcons : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(Folder);
        return QFileIconProvider::icon(File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("Cartella");
        const QMimeType mime = m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        if (mime.isDefault())
            return info.suffix().isEmpty() ? QStringLiteral("File") : QStringLiteral("File %1").arg(info.suffix().toUpper());
        return mime.comment();
    }

private:
    QMimeDatabase m_types;
};

// The archive's files are not in the list, whatever folder it shows.
class HideArchive : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        return !isArchivePath(files->filePath(files->index(row, 0, parent)));
    }
};

QString documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir() && !isArchivePath(docs) && resolved(docs) != resolved(DataFolder::path()))
        return docs;
    return QDir::homePath();
}

// A folder a dialog may start in: an existing folder that is not the data folder, nor the
// archive's folder or one inside it.
bool usableStart(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    return !isArchivePath(folder) && resolved(folder) != resolved(DataFolder::path());
}

} // namespace

bool isArchivePath(const QString& path)
{
    if (path.isEmpty() || DataFolder::path().isEmpty())
        return false;
    const QString p = resolved(path);
    const QString data = resolved(DataFolder::path());
    if (isInside(p, resolved(DataFolder::archiveFolder())))
        return true;
    const QFileInfo fi(p);
    return fi.absolutePath() == data && isOpenDatabaseName(fi.fileName());
}

QString startFolder(const FileRequest& request)
{
    const QString remembered = rememberedFolder(request.purpose);
    if (usableStart(remembered))
        return remembered;
    QString asked = request.folder;
    if (!asked.isEmpty() && !QFileInfo(asked).isDir())
        asked = QFileInfo(asked).absolutePath();
    if (usableStart(asked))
        return QFileInfo(asked).absoluteFilePath();
    return documentsFolder();
}

FileDialog::FileDialog(QWidget* parent, Kind kind, const FileRequest& request)
    : QFileDialog(parent, request.title)
    , m_request(request)
{
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks
               | QFileDialog::DontUseCustomDirectoryIcons | (kind == Kind::Folder ? QFileDialog::ShowDirsOnly : QFileDialog::Options()));
    // One provider for every dialog: the model's worker thread may still ask it while a
    // dialog goes away.
    static NameOnlyIcons icons;
    setIconProvider(&icons);
    setProxyModel(new HideArchive(this));
    switch (kind) {
    case Kind::Open:
        setFileMode(QFileDialog::ExistingFile);
        setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case Kind::Save:
        setFileMode(QFileDialog::AnyFile);
        setAcceptMode(QFileDialog::AcceptSave);
        break;
    case Kind::Folder:
        setFileMode(QFileDialog::Directory);
        setAcceptMode(QFileDialog::AcceptOpen);
        break;
    }
    if (!request.filter.isEmpty())
        setNameFilter(request.filter);
    setDirectory(startFolder(request));
    if (!request.suggestedName.isEmpty())
        selectFile(request.suggestedName);
}

void FileDialog::accept()
{
    for (const QString& path : selectedFiles()) {
        if (isArchivePath(path)) {
            msg().error(QStringLiteral("%1 fa parte dell'archivio di Quarvello, che il programma non apre e non "
                                       "sovrascrive da qui. Scegliere un'altra cartella.")
                            .arg(QDir::toNativeSeparators(path)),
                        windowTitle());
            setDirectory(documentsFolder());
            return;
        }
    }
    QFileDialog::accept();
}

QString FileDialog::chosen() const
{
    if (result() != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    const QString path = selectedFiles().constFirst();
    rememberFolder(m_request.purpose, fileMode() == QFileDialog::Directory ? path : QFileInfo(path).absolutePath());
    return path;
}

namespace {

QString ask(QWidget* parent, FileDialog::Kind kind, const FileRequest& request)
{
    FileDialog dialog(parent, kind, request);
    dialog.exec();
    return dialog.chosen();
}

} // namespace

QString openFile(QWidget* parent, const FileRequest& request)
{
    return ask(parent, FileDialog::Kind::Open, request);
}

QString saveFile(QWidget* parent, const FileRequest& request)
{
    return ask(parent, FileDialog::Kind::Save, request);
}

QString chooseFolder(QWidget* parent, const FileRequest& request)
{
    return ask(parent, FileDialog::Kind::Folder, request);
}

} // namespace qv
