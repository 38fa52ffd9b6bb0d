#pragma once
// "Cartelle e immagini" (`Pict3`): the home folder and the mounted volumes (`Drive1`), the
// folders (`Dir1`: a click enters one, ".." goes up), the files (`File1`: a click shows the
// picture in `foto`), "Apri immagine" (only *.jpg files) and "Immagine da scanner". These
// pictures are never stored with the record.

#include <QObject>
#include <QString>
#include <memory>

namespace Ui {
class RegistryFolders;
}

class QLabel;
class QWidget;

namespace qv {

class FolderBrowser : public QObject {
    Q_OBJECT
public:
    // Builds the panel's controls on `panel` and shows the home folder.
    explicit FolderBrowser(QWidget* panel, QObject* parent = nullptr);
    ~FolderBrowser() override;

    void mostraCartella(const QString& path);   // a folder chosen: its folders and files
    QString cartellaCorrente() const { return m_folder; }
    void soloImmagini();                        // "Apri immagine": only *.jpg files
    bool mostraFile(const QString& path);       // a file clicked: shown in `foto`
    void acquisisciDaScanner();                 // "Immagine da scanner"
    QLabel* picture() const;

private:
    void riempiDischi();
    void entraDaLista();

    std::unique_ptr<Ui::RegistryFolders> m_ui;
    QString m_folder;
    QString m_fileFilter;
};

} // namespace qv
