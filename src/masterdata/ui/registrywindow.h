#pragma once
// The registry window: what the customers, suppliers and collaborators windows share.
//
// A registry window edits one record of its table (CLIENTI, FORNITORI, COLLABORATORI) through
// motore_db with the bound-record operations (motore_nuovo & co.): this class keeps the record
// flow (Nuovo, Modifica, Salva with its checks and questions, Annulla, activation, the towns,
// the fiscal code). The other parts are small classes of their own:
//   - RegistryTree      the A-Z tree `Outline1`, each group read when opened;
//   - PictureField      the picture `fotoANA` with "Foto" and "Elimina";
//   - ContactButtons    "Componi", "Invia", "Apri";
//   - FolderBrowser     the "Cartelle e immagini" panel (`Pict3`) with the scanner;
//   - stampaElencoAnagrafica()  "Stampa", the list print.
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
#include "masterdata/registry/registryrules.h"
#include "platform/drawing/recordingsurface.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class RegistryFields;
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

class ContactButtons;
class FolderBrowser;
class PictureField;
class RegistryTree;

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

    // ---- the parts ----
    PictureField& fotoField() const { return *m_picture; }
    FolderBrowser& folders() const { return *m_folderBrowser; }
    ContactButtons& contacts() const { return *m_contacts; }
    RegistryTree& registryTree() const { return *m_registryTree; }

    // ricarica_clienti: the list "select * from <table> order by cognome,nome" and the tree.
    void ricaricaElenco();
    // A click on a record of the tree: that one record is shown until the next reload.
    void mostraDaAlbero(QTreeWidgetItem* item);
    void mostraRecord(const QString& codice);
    // The list stays as it is; the record with this code becomes current and is shown.
    void mostraNellElenco(const QString& codice);
    // The tree's record node of a code, its group read when needed (null when none).
    QTreeWidgetItem* nodoDelCodice(const QString& codice) const;
    // Shows the panel of a tab (0 = "Dati anagrafici").
    void mostraPannello(int index);

    // "Stampa": the list in the print preview ("Nessun record in archivio!" when empty).
    void stampaElenco();
    // Where a print goes: the preview window, unless a handler is installed (tests).
    static void setPreviewHandler(std::function<void(const QList<RecordedPage>&)> handler);

    // "Crea": opens the fiscal-code window on this window (tipo_anagrafica tells which).
    void creaCodiceFiscale();
    // What the fiscal-code window does on confirmation: the code into `cf`, focus to `piva`.
    void assegnaCodiceFiscale(const QString& code);
    bool ritornoDaCodiceFiscale() const { return m_ritornoCf; }
    // Who opens the fiscal-code window for "Crea" (set once by the fiscal-code area).
    static void setFiscalCodeOpener(std::function<void(RegistryWindow&)> opener);

    // The checks of a typed fiscal code and VAT number that "Salva" asks about.
    void setCodeCheckers(registry::CodeCheckers checkers) { m_checkers = std::move(checkers); }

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
    void showEvent(QShowEvent* event) override;

    // Shows recorded pages in the print preview (or hands them to the installed handler).
    void mostraAnteprima(const QList<RecordedPage>& pages);

    Ui::RegistryFields& fieldsUi() { return *m_fields; }

private:
    void buildFrame();
    void connectControls();
    void setEditingControls(bool editing, bool nuovo);
    bool chiediPrimaDiSalvare(const registry::RegistryValues& v);
    void focusDopoRegistrazione();
    void lasciaCitta();
    void lasciaProv();
    void copiaUltimi(QObject* box);
    void cfCambiato();

    RegistryConfig m_config;
    std::unique_ptr<Ui::RegistryFields> m_fields;
    QTabBar* m_strip = nullptr;
    QStackedWidget* m_panels = nullptr;
    QWidget* m_pict = nullptr;
    QGridLayout* m_pictLayout = nullptr;
    QWidget* m_pict3 = nullptr;
    QTreeWidget* m_tree = nullptr;
    RegistryTree* m_registryTree = nullptr;
    PictureField* m_picture = nullptr;
    FolderBrowser* m_folderBrowser = nullptr;
    ContactButtons* m_contacts = nullptr;
    registry::CodeCheckers m_checkers = registry::standardCodeCheckers();
    bool m_nuovo = false;
    QString m_codiceScritto;   // the code the last save wrote, as stored
    bool m_ritornoCf = false;
    bool m_cittaMancante = false;
    bool m_cfAvvisato = false;
    bool m_setupDone = false;
    bool m_tabOrderDone = false;
    bool m_elencoFresco = false;   // read by the building, not yet by an activation
};

} // namespace qv
