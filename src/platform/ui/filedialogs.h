#pragma once
// The program's one way to ask for a file or a folder, to open or to save.
//
// The dialog is Qt's own (the same on every desktop) and reads nothing but names: its icons and
// type texts go by a file's name, never by its content, so listing a folder opens none of its
// files. It never starts in the data folder or in the archive's folder, it neither lists nor
// accepts the archive's database files, and it starts where the user last went for the same
// purpose (remembered in quarvello.ini).

#include <QFileDialog>
#include <QString>

class QWidget;

namespace qv {

struct FileRequest {
    QString purpose{};        // what the file is for ("foto", "copie"): each remembers its folder
    QString title{};
    QString filter{};         // "Immagini (*.jpg *.png)"; empty: every file
    QString folder{};         // where to start when nothing is remembered; a file names its folder
    QString suggestedName{};  // saving: the name offered
};

// A path the dialogs never list or accept: the archive's folder and everything in it, and the
// databases the program keeps open in the data folder, with the files SQLite makes beside them.
bool isArchivePath(const QString& path);

// Where a dialog for `request` starts: the folder remembered for its purpose, else the
// request's folder, else the user's documents folder, else home; never the data folder, never
// the archive's folder or a folder inside it, never a folder that does not exist.
QString startFolder(const FileRequest& request);


// The dialog itself, for whoever needs to drive it (tests); the functions below show one.
class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    enum class Kind { Open, Save, Folder };
    FileDialog(QWidget* parent, Kind kind, const FileRequest& request);
    // The chosen path, remembered for the purpose; empty when cancelled.
    QString chosen() const;

    void accept() override;

private:
    FileRequest m_request;
};

// An existing file to open; empty when cancelled.
QString openFile(QWidget* parent, const FileRequest& request);
// A file to write; empty when cancelled. Replacing an existing file is confirmed in the dialog.
QString saveFile(QWidget* parent, const FileRequest& request);
// An existing folder; empty when cancelled.
QString chooseFolder(QWidget* parent, const FileRequest& request);

} // namespace qv
