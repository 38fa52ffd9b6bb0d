#pragma once
// The editing window: a working window that edits one table through its data source
// motore_db, with the standard record buttons and the shared record procedures.
//
// A window derives from EditingWindow, declares what it edits (EditedTable: the table whose
// codes stay unique, the code field, the delete cascade), builds its controls (setupUi), binds
// them to fields and calls setupEditing():
//
//   ArticoliWindow::ArticoliWindow()
//       : EditingWindow(EditedTable{.table = "ARTICOLI_EURO", .cascade = {"STORICO_MAG_EURO"}}) {
//       ui.setupUi(this);
//       setObjectName(QStringLiteral("articoli"));
//       bindFields({{"codice", "CODICE"}, {"descrizione", "DESCRIZIONE"}});
//       setCodeField(ui.codice);
//       setupEditing();
//       apriOrigine(QStringLiteral("SELECT * from ARTICOLI_EURO"));
//   }
//
// setupEditing() finds the buttons prim, indietro, avanti, ult, nw, sav, agg, cancell, anl by
// objectName (a missing one is skipped), connects them to the standard flows, attaches the key
// filter to the boxes that carry an input kind, lays the background (SFONDO_FINESTRA) and locks
// the text boxes. Controls may also be bound in the .ui file with the dynamic property "campo"
// (the field name). Grids whose column widths are remembered get them back at activation and
// write them at closing.
// docs/editing-windows.md tells the whole pattern.

#include "frame/editing/buttonstates.h"
#include "frame/editing/editedtable.h"
#include "frame/editing/fieldvalue.h"
#include "frame/editing/recordprocedures.h"
#include "frame/ui/workwindow.h"
#include "platform/messages.h"
#include "platform/recordset.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <utility>

class QAbstractButton;
class QLabel;

namespace qv {

// Why the window's own checks stop a save: the message in the window's words, its icon, and
// the control that lacks or holds the wrong value (the focus goes there; null: it stays).
struct SaveRefusal {
    QString message;
    MsgIcon icon = MsgIcon::Warning;
    QPointer<QWidget> field;
};

class EditingWindow : public WorkWindow {
    Q_OBJECT
public:
    // Which code check the standard "Salva" runs (CONTROLLA_CODICE).
    enum class CodeCheck { NuovoEModifica, SoloNuovo, Mai };
    // The wording of the close question: "una finestra" (most windows) or "un finestra"
    // (the intake and attached-print windows).
    enum class CloseWording { Una, Un };

    // The window declares what it edits at construction; EditedTable{} for a window whose codes
    // are not checked and whose delete takes nothing else with it.
    explicit EditingWindow(EditedTable declaration, QWidget* parent = nullptr);
    ~EditingWindow() override;
    const EditedTable& editedTable() const { return m_edited; }

    // motore_db, the window's data source.
    RecordSet& motoreDb() { return m_ds; }

    // ---- declaration (derived constructor, after the controls exist) ----
    // Binds a QLineEdit, QTextEdit, QPlainTextEdit, QCheckBox, QComboBox or QDateEdit.
    void bindField(QWidget* control, const QString& field);
    // By objectName; pairs of (control name, field name).
    void bindFields(std::initializer_list<std::pair<const char*, const char*>> pairs);
    // The box holding the record's code: focus at "Nuovo", the code checked at "Salva".
    void setCodeField(QWidget* control) { m_codeField = control; }
    QWidget* codeField() const { return m_codeField; }
    // The text of the code box (empty without one).
    QString codiceDigitato() const;
    // Procedure: NUOVO_RECORD & co.; Motore: motore_nuovo & co. (navigation left alone). Every
    // record procedure of the window follows this one setting.
    void setFlavour(Flavour f) { m_flavour = f; }
    Flavour flavour() const { return m_flavour; }
    void setCodeCheck(CodeCheck c) { m_codeCheck = c; }
    void setCloseWording(CloseWording w) { m_closeWording = w; }
    // asks = false: the window closes without asking (lists, history). setsSaltaClic = false:
    // a refusal does not hold back the side-panel click (the stock-movement window).
    void setCloseGuard(bool asks, bool setsSaltaClic = true);
    // Finds and connects the record buttons, binds the controls with a "campo" property,
    // attaches the key filter and locks the text boxes. May be called again after adding
    // controls; each button stays connected once.
    void setupEditing();

    // The record source of motore_db; it is read and its first record shown.
    void apriOrigine(const QString& tableOrSql, const QVariantList& params = {});
    // Reads the record source again (first record current) and shows it.
    void ricarica();

    // ---- shared procedures ----
    void sbloccaCampi();   // SBLOCCA_CAMPI
    void bloccaCampi();    // BLOCCA_CAMPI
    void primoRecord();
    void recordPrecedente();
    void recordSuccessivo();
    void ultimoRecord();
    // The record procedures, in the window's flavour (NUOVO_RECORD or motore_nuovo, ...).
    bool nuovoRecord();     // NUOVO_RECORD
    bool modificaRecord();  // MODIFICA_RECORD
    bool salvaRecord();     // SALVA_RECORD: false when nothing was stored (message shown)
    void annullaModifica(); // ANNULLA_MODIFICA
    bool cancellaRecord();  // CANCELLA_RECORD (asks, Enter answers No): true when deleted
    // CONTROLLA_CODICE on the code box (or on the code given): true, with "Codice esistente:
    // usarne un altro!" shown, when another record of the declared table has it.
    bool controllaCodice();
    bool controllaCodice(const QString& code);
    // Shows why a save was refused and puts the focus on the control that lacks.
    void mostraRifiuto(const SaveRefusal& refusal);
    // The focus leaves a button that has just been disabled for "Modifica", else "Nuovo":
    // never for "Elimina".
    void focusSuPulsanteSicuro();

    // The controls show the current record (empty controls with no current record).
    void mostraRecord();
    void applyButtonStates(const ButtonStates& states);
    // The activation states: "Nuovo" only on an empty data source, else browsing.
    void statoPulsantiIniziale();
    // This window has a new record or a modification in progress.
    bool operazioneInCorso() const;
    bool isNewRecord() const { return m_ds.editMode() == RecordSet::EditMode::AddNew; }
    QAbstractButton* recordButton(const QString& name) const;

    // lampeggia_etichetta: blinks the label three times black 50 ms, yellow 100 ms, green 50 ms,
    // then black, on a timer.
    static void lampeggiaEtichetta(QLabel* label);

protected:
    // The standard flows of the buttons. Override to add steps; call the base for the rest.
    virtual void onNuovo();      // SBLOCCA_CAMPI, NUOVO_RECORD, focus on the code field
    virtual void onModifica();   // SBLOCCA_CAMPI, MODIFICA_RECORD
    virtual void onSalva();      // code, CONTROLLA_CODICE, controllaCampi(), SALVA_RECORD
    virtual void onAnnulla();    // BLOCCA_CAMPI, ANNULLA_MODIFICA
    virtual void onElimina();    // CANCELLA_RECORD
    // The window's own checks before storing: a refusal (its message, the field that lacks)
    // stops the save; the machinery shows the message and focuses the field.
    virtual std::optional<SaveRefusal> controllaCampi() { return std::nullopt; }
    // After the bound controls show a record: fill the controls that are not bound.
    virtual void recordMostrato() {}
    // Before storing: write values of controls that are not bound into the record; false
    // stops the save (the window has shown why).
    virtual bool scriviCampi(RecordSet& ds) { Q_UNUSED(ds); return true; }
    // Other rows that one save writes beside the record, in the same transaction.
    virtual bool scriviAltreTabelle(Database& db, QString* error) { Q_UNUSED(db); Q_UNUSED(error); return true; }
    // What "Yes" to the close question drops: the pending record (ANNULLA_MODIFICA or
    // motore_annulla). The company window clears the operation only.
    virtual void annullaPerChiusura();

    void onActivated() override;
    bool queryClose() override;

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        QVariant shown;   // what the control showed when the record was read
    };

    bool apply(const ProcResult& r);
    bool writeBindings();
    QVariant controlValue(const Binding& b) const;
    void setControlValue(Binding& b, const QVariant& stored);
    FieldKind kindOf(const QString& field);
    void setTextBoxesLocked(bool locked);

    RecordSet m_ds;
    QList<Binding> m_bindings;
    QHash<QString, QPointer<QAbstractButton>> m_buttons;
    QList<QMetaObject::Connection> m_buttonConnections;
    QHash<QString, FieldKind> m_kinds;
    EditedTable m_edited;
    QPointer<QWidget> m_codeField;
    Flavour m_flavour = Flavour::Procedure;
    CodeCheck m_codeCheck = CodeCheck::NuovoEModifica;
    CloseWording m_closeWording = CloseWording::Una;
    bool m_closeAsks = true;
    bool m_closeSetsSaltaClic = true;
};

} // namespace qv
