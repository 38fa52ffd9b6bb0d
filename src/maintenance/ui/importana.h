#pragma once
// The import window "importana" (caption "Importazione dati"): a dBase file or a table of an
// Access archive copied into the customers or the articles, field by field as the user pairs
// them; and "Importa archivio Access...", which copies a whole older archive into a new archive
// file. The work runs in chunks from a zero-interval timer (maintenance/importrun.h,
// maintenance/importarchive.h); the window only shows its progress and asks.

#include "frame/ui/workwindow.h"
#include "maintenance/importarchive.h"
#include "maintenance/importrun.h"
#include "maintenance/importsource.h"

#include <QTimer>
#include <functional>
#include <memory>

namespace Ui {
class Importana;
}

class QListWidgetItem;

namespace qv {

class Importana : public WorkWindow {
    Q_OBJECT
public:
    using AccessOpener = std::function<std::unique_ptr<TableSource>(const QString& path, QString* error)>;

    explicit Importana(QWidget* parent = nullptr);
    ~Importana() override;

    bool queryClose() override;

    // The folder the pickers show, and the file chosen in it (as a click in File1 does).
    void mostraCartella(const QString& path);
    QString cartellaCorrente() const { return m_folder; }
    bool scegliFile(const QString& path);
    // Source rows handled per step of the event loop.
    void setChunkRows(int rows) { m_chunk = rows; }
    // How the whole-archive import asks for the Access file and for the new archive's folder
    // (file dialogs in the program), and how it opens the Access file (libmdb in the program).
    void setArchiveChoosers(std::function<QString()> accessFile, std::function<QString()> newFolder);
    void setAccessOpener(AccessOpener opener) { m_openAccess = std::move(opener); }

private:
    enum class Phase { Idle, Importing, Confirming, Migrating };

    void sceltaOrigine();
    void sceltaDestinazione();
    void riempiDischi();
    void apriOrigine(const QString& path);
    void mostraCodifica(const QString& charset);
    void scegliTabella(QListWidgetItem* item);
    void mostraCampiOrigine();
    void campoOrigine(QListWidgetItem* item);
    void campoDestinazione(QListWidgetItem* item);
    void eliminaCoppia(QListWidgetItem* item);
    void aggiornaAvvia();
    void invia();
    void passo();
    void stoppa();
    void conferma();
    void annulla();
    void importaArchivio();
    void passoArchivio();
    void terminaArchivio();
    void imposta(Phase phase);
    void svuotaOrigine();
    QString tabellaDestinazione() const;

    std::unique_ptr<Ui::Importana> ui;
    QString m_folder;
    QString m_file;
    QString m_table;
    std::unique_ptr<TableSource> m_source;
    QList<SourceField> m_fields;
    QVariantList m_sample;
    QList<DestinationField> m_dest;
    QList<ImportPair> m_pairs;
    int m_sourceField = -1;
    std::unique_ptr<ImportRun> m_run;
    std::unique_ptr<TableSource> m_archiveSource;
    std::unique_ptr<ArchiveMigration> m_migration;
    QString m_newFolder;
    QTimer m_timer;
    int m_chunk = 500;
    Phase m_phase = Phase::Idle;
    std::function<QString()> m_chooseAccess;
    std::function<QString()> m_chooseFolder;
    AccessOpener m_openAccess;
};

} // namespace qv
