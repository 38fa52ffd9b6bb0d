#pragma once
// The registry window: what the customers, suppliers and collaborators windows share.
//
// A registry window edits one record of its table (CLIENTI, FORNITORI, COLLABORATORI) through
// motore_db with the bound-record operations (motore_nuovo & co.). It holds:
//   - the heading `titolo` and the tab strip `STRIP` over the panels: "Dati anagrafici"
//     (`PICT`), the window's own panels, and "Cartelle e immagini" (`Pict3`);
//   - on `PICT`: the registry fields (registryfields.ui: codice, cognome, nome,
//     ragionesociale, indirizzo, cap, citta, prov, tel, CELLULARE, FAX, EMAIL, URL, cf, piva,
//     Text1), the picture `fotoANA` with "Foto" and "Elimina", the contact buttons, "Crea",
//     "Stampa", the window's own controls (setExtras()), the A-Z tree `Outline1` and the
//     record buttons nw, sav, agg, cancell, anl;
//   - on `Pict3` (registryfolders.ui): drive, folder and file lists, the picture `foto`,
//     "Immagine da scanner" and "Apri immagine".
//
// A window is a configuration of it:
//
//   Fornitori::Fornitori() : RegistryWindow(fornitoriConfig()) {
//       extrasUi.setupUi(extrasHolder);          // the payment calendar
//       setExtras(extrasUi.calendario);
//       finishSetup();                           // binds, key filter, buttons, list
//   }
//
// and overrides the hooks below for its own steps. docs/registry-windows.md tells the whole.

#include "frame/ui/editingwindow.h"
#include "masterdata/registry/registrylist.h"
#include "masterdata/registry/registryrules.h"
#include "platform/drawing/recordingsurface.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class RegistryFields;
class RegistryFolders;
}

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

struct RegistryConfig {
    QString windowName;        // objectName, also names the code table: "Clienti", "fornitori", "COLLABORATORI"
    QString caption;           // window title: "Clienti"
    QString heading;           // `titolo`: "Anagrafica Clienti"
    QString table;             // "CLIENTI"
    QString tipoAnagrafica;    // tipo_anagrafica at every activation: "C", "F", "O"
    QString listHeading;       // the list print: "**** Elenco Clienti ****"
    int nameLength = 25;       // the length of COGNOME and NOME
    int faxLength = 40;
    QString surnameBox = QStringLiteral("cognome");   // the suppliers window names it "COGNOME"
    QString nameBox = QStringLiteral("nome");         // and "NOME"
    // The customers window also copies the address into ultimo_indirizzo and the code into
    // cliente_corrente when their boxes lose the focus.
    bool copiesAddressAndCode = false;
};

class RegistryWindow : public EditingWindow {
    Q_OBJECT
public:
    explicit RegistryWindow(RegistryConfig config, QWidget* parent = nullptr);
    ~RegistryWindow() override;

    const RegistryConfig& config() const { return m_config; }

    // ---- building, in the derived constructor ----
    // The window's own controls of "Dati anagrafici", placed under the registry fields.
    void setExtras(QWidget* extras);
    // A panel of the window's own with its tab, placed before "Cartelle e immagini".
    void addPanel(const QString& tabText, QWidget* panel);
    // Ends the building: binds the registry fields, attaches the key filter, connects the
    // record buttons, locks the boxes and loads the list. Call it last, once.
    void finishSetup();

    // ---- the shared controls ----
    QLineEdit* box(registry::RegistryBox b) const;
    QLineEdit* codice() const;
    QLineEdit* cognome() const;
    QLineEdit* nome() const;
    QLineEdit* ragioneSociale() const;
    QLineEdit* indirizzo() const;
    QLineEdit* cap() const;
    QLineEdit* citta() const;
    QLineEdit* prov() const;
    QLineEdit* cf() const;
    QLineEdit* piva() const;
    QTreeWidget* tree() const { return m_tree; }
    QTabBar* strip() const { return m_strip; }
    QLabel* picture() const;          // fotoANA
    QLabel* folderPicture() const;    // foto, on "Cartelle e immagini"

    // ---- the buttons' work (public for the tests and for the windows that call in) ----
    // ricarica_clienti: the list "select * from <table> order by cognome,nome" and the tree.
    void ricaricaElenco();
    // A click on a record of the tree: that one record is shown until the next reload.
    void mostraDaAlbero(QTreeWidgetItem* item);
    // The tree's record node of a code (null when none).
    QTreeWidgetItem* nodoDelCodice(const QString& codice) const;
    // Shows the panel of a tab (0 = "Dati anagrafici").
    void mostraPannello(int index);

    bool caricaFoto(const QString& path);   // "Foto" once a file is chosen
    void eliminaFoto();                     // the picture's "Elimina"
    const QByteArray& fotoBytes() const { return m_foto; }

    void componiTelefono();    // "Componi" beside tel
    void componiCellulare();   // "Componi" beside CELLULARE
    void inviaMail();          // "Invia"
    void apriWeb();            // "Apri"
    // "Stampa": the list in the print preview ("Nessun record in archivio!" when empty).
    void stampaElenco();
    RegistryListSnapshot elencoDaStampare() const;

    // Where a print goes: the preview window, unless a handler is installed (tests).
    static void setPreviewHandler(std::function<void(const QList<RecordedPage>&)> handler);

    // "Crea": opens the fiscal-code window on this window (tipo_anagrafica tells which).
    void creaCodiceFiscale();
    // What the fiscal-code window does on confirmation: the code into `cf`, focus to `piva`.
    void assegnaCodiceFiscale(const QString& code);
    bool ritornoDaCodiceFiscale() const { return m_ritornoCf; }
    // Who opens the fiscal-code window for "Crea" (set once by the fiscal-code area).
    static void setFiscalCodeOpener(std::function<void(RegistryWindow&)> opener);

    // "Cartelle e immagini"
    void mostraCartella(const QString& path);   // a folder chosen: its folders and files
    QString cartellaCorrente() const { return m_folder; }
    void soloImmagini();                        // "Apri immagine": only *.jpg files
    bool mostraFile(const QString& path);       // a file clicked: shown in `foto`
    void acquisisciDaScanner();                 // "Immagine da scanner"

    // The new-record mark: set by "Nuovo", cleared by "Modifica".
    bool nuovoRecordMark() const { return m_nuovo; }

signals:
    // The record was stored ("Salva" went through), or "Annulla" dropped the change.
    void salvato();
    void annullato();

protected:
    // ---- hooks for the window's own steps ----
    // The window's own controls enter editing (Nuovo, Modifica) or browsing (after Salva,
    // Annulla, at activation). nuovo: the editing began with "Nuovo".
    virtual void statoExtras(bool editing, bool nuovo) { Q_UNUSED(editing); Q_UNUSED(nuovo); }
    // First step of "Salva", before the checks (the customers' calendar dates).
    virtual void primaDeiControlli() {}
    // After the record was stored and the list reloaded.
    virtual void dopoSalva() {}
    // After "Annulla".
    virtual void dopoAnnulla() {}
    // At activation, after the shared steps (runs also while editing).
    virtual void attivazione() {}
    // Whether leaving the surname, first name (and for customers address and code) boxes
    // copies them into ultimo_cognome & co. The customers window says no while it serves a
    // request for a new customer: the customer is handed back only once stored.
    virtual bool copiaUltimiValori() const;

    // The registry flows. Derived windows override the hooks above rather than these.
    void onNuovo() override;
    void onModifica() override;
    void onSalva() override;
    void onAnnulla() override;
    void onActivated() override;
    void recordMostrato() override;
    bool scriviCampi(RecordSet& ds) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Shows recorded pages in the print preview (or hands them to the installed handler).
    void mostraAnteprima(const QList<RecordedPage>& pages);

    Ui::RegistryFields& fieldsUi() { return *m_fields; }
    Ui::RegistryFolders& foldersUi() { return *m_folders; }

private:
    void buildFrame();
    void connectControls();
    void setEditingControls(bool editing, bool nuovo);
    void mostraFoto();
    void lasciaCitta();
    void lasciaProv();
    void copiaUltimi(QObject* box);
    void cfCambiato();
    void scegliFoto();
    void mostraCartellaDaLista();
    void riempiDischi();

    RegistryConfig m_config;
    std::unique_ptr<Ui::RegistryFields> m_fields;
    std::unique_ptr<Ui::RegistryFolders> m_folders;
    QTabBar* m_strip = nullptr;
    QStackedWidget* m_panels = nullptr;
    QWidget* m_pict = nullptr;
    QGridLayout* m_pictLayout = nullptr;
    QWidget* m_pict3 = nullptr;
    QTreeWidget* m_tree = nullptr;
    QByteArray m_foto;
    QString m_folder;
    QString m_fileFilter;
    bool m_nuovo = false;
    bool m_ritornoCf = false;
    bool m_cittaMancante = false;
    bool m_cfAvvisato = false;
    bool m_setupDone = false;
    bool m_showingOne = false;
};

} // namespace qv
