// The editing window on a small test table: button states of the record procedures,
// navigation and its beep, the close guard, the code check at "Salva", the window's own checks
// and where they send the focus, a store that fails, what a save writes, where the focus rests
// after a record button, and the blinking label.

#include "frame/editing/navigation.h"
#include "frame/editing/operation.h"
#include "frame/programstate.h"
#include "frame/ui/editingwindow.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;
using test::click;
using test::enabled;

namespace {

// Counts the beeps that navigation makes; init() installs countBeep through setBeepFunction and
// sets the count back to zero before each test function, so each test counts only its own beeps
// and no sound plays.
int g_beeps = 0;
void countBeep()
{
    ++g_beeps;
}

// The order of these names is the order in which enabledButtons() lists them, so every expected
// string in the data rows must follow it: prim indietro avanti ult nw agg cancell sav anl.
const char* kAllButtons[] = {"prim", "indietro", "avanti", "ult", "nw", "agg", "cancell", "sav", "anl"};

// The two triggers abort any insert or update whose DESCRIZIONE is 'rifiuta', so
// failedStoreKeepsEditing can make the store fail inside the database. EXTRA is bound to no widget
// and is expected to stay NULL after a save.
void createTable(Database& db)
{
    QVERIFY(db.execScript(
        "CREATE TABLE PROVA (CODICE TEXT(10) COLLATE NOCASE, DESCRIZIONE TEXT(50) COLLATE NOCASE,"
        " DATA DATETEXT, ATTIVO BOOLINT DEFAULT 0, NOTE LONGTEXT, EXTRA TEXT(10));"
        "CREATE TRIGGER prova_ins BEFORE INSERT ON PROVA WHEN NEW.DESCRIZIONE = 'rifiuta'"
        " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END;"
        "CREATE TRIGGER prova_upd BEFORE UPDATE ON PROVA WHEN NEW.DESCRIZIONE = 'rifiuta'"
        " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END;"));
}

// Seeds three rows in the order A, O'NEIL, C; the doubled quote stores a single apostrophe. Row A
// has ATTIVO NULL, which saveWritesWhatChangedAndReloads relies on to show that an untouched field
// is not rewritten.
void seed(Database& db)
{
    QVERIFY(db.exec("INSERT INTO PROVA (CODICE, DESCRIZIONE, ATTIVO) VALUES ('A', 'Primo', NULL), ('O''NEIL', 'Secondo', 0), ('C', 'Terzo', 0)"));
}

// A small editing window built in code, as a .ui file would build it.
class ProvaWindow : public EditingWindow {
public:
    // The widgets and buttons must exist before bindFields, setCodeField, setFlavour, setupEditing
    // and apriOrigine run, because those steps work on the widgets already present. With
    // navigation false, each button whose name navigationButtonNames() contains is never created.
    explicit ProvaWindow(bool navigation = true, Flavour f = Flavour::Procedure)
        : EditingWindow(EditedTable{.table = "PROVA"})
    {
        setObjectName("prova");
        auto* lay = new QVBoxLayout(this);
        codice = add<QLineEdit>("codice");
        descrizione = add<QLineEdit>("descrizione");
        data = add<QLineEdit>("data");
        attivo = add<QCheckBox>("attivo");
        // The check box is not in the bindFields list; its column comes from its "campo" property,
        // and the save test expects ATTIVO = 1 after it is checked.
        attivo->setProperty("campo", "ATTIVO");
        note = add<QTextEdit>("note");
        cerca = add<QLineEdit>("cerca");
        // The "libero" property marks the search box as free: buttonStates expects it to stay
        // writable whether or not an operation is active.
        cerca->setProperty("libero", true);
        for (const char* name : kAllButtons) {
            const QString n = QString::fromLatin1(name);
            if (navigation || !navigationButtonNames().contains(n))
                add<QPushButton>(name);
        }
        (void)lay;
        bindFields({{"codice", "CODICE"}, {"descrizione", "DESCRIZIONE"}, {"data", "DATA"}, {"note", "NOTE"}});
        setCodeField(codice);
        setFlavour(f);
        setupEditing();
        apriOrigine("PROVA");
    }

    QPushButton* button(const char* name) { return findChild<QPushButton*>(name); }
    // Returns the names of the buttons that exist and are enabled, joined by spaces in kAllButtons
    // order. Absent buttons are skipped, so a window built without navigation buttons reports, for
    // example, "nw agg cancell" when browsing.
    QString enabledButtons()
    {
        QStringList on;
        for (const char* name : kAllButtons)
            if (button(name) && button(name)->isEnabled())
                on << name;
        return on.join(' ');
    }

    QLineEdit* codice;
    QLineEdit* descrizione;
    QLineEdit* data;
    QCheckBox* attivo;
    QTextEdit* note;
    QLineEdit* cerca;
    // Counts calls to controllaCampi, so a test can tell whether the code check refused the save
    // before the window's own checks ran; codeCheckAtSave expects 0 after a duplicate code.
    int checks = 0;
    bool descrizioneObbligatoria = false;

protected:
    // Refuses the save only when the description is required and is blank after trimming. The
    // refusal carries the message, its icon and the widget that should receive the focus.
    // std::nullopt lets the save go on.
    std::optional<SaveRefusal> controllaCampi() override
    {
        ++checks;
        if (descrizioneObbligatoria && descrizione->text().trimmed().isEmpty())
            return SaveRefusal{"Indicare la descrizione", MsgIcon::Error, descrizione};
        return std::nullopt;
    }

private:
    // Parents each widget to the window and appends it to the window's layout; the object name set
    // here is the name the tests and bindFields use to find it.
    template <class W>
    W* add(const char* name)
    {
        auto* w = new W(this);
        w->setObjectName(name);
        layout()->addWidget(w);
        return w;
    }
};

// Counts the rows that match a raw SQL condition; the default "1" counts every row. The condition
// is pasted into the query as it is, so a quote inside a value must be doubled, as in 'O''NEIL'.
int rows(Database& db, const QString& where = "1")
{
    return db.scalar("SELECT COUNT(*) FROM PROVA WHERE " + where).toInt();
}

} // namespace

class TestEditingWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { g_beeps = 0; setBeepFunction(&countBeep); }
    void buttonStates_data();
    void buttonStates();
    void navigationBeepsAtTheEnds();
    void saveWritesWhatChangedAndReloads();
    void deleteAsksAndKeepsTheLastRecordCurrent();
    void closeGuard_data();
    void closeGuard();
    void closeGuardAsksOnlyAboutItsOwnOperation();
    void codeCheckAtSave();
    void refusedSaveFocusesTheMissingField();
    void focusNeverRestsOnElimina_data();
    void focusNeverRestsOnElimina();
    void failedStoreKeepsEditing_data();
    void failedStoreKeepsEditing();
    void blinkingLabel();
    void keyFilterAndGridWidthsAreWired();
};

// Each row gives whether the navigation buttons exist, whether the window uses Flavour::Motore,
// whether the table is seeded, the buttons to click in order, the buttons expected to be enabled
// afterwards, and whether an operation is expected to be active.
void TestEditingWindow::buttonStates_data()
{
    QTest::addColumn<bool>("navigation");
    QTest::addColumn<bool>("motore");
    QTest::addColumn<bool>("records");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<bool>("operation");

    const QString browse = "prim indietro avanti ult nw agg cancell";
    const QString editing = "sav anl";
    // On an empty table only "Nuovo" is usable, because there is no record to move to, modify or
    // delete.
    QTest::newRow("activation, empty") << true << false << false << "" << "nw" << false;
    QTest::newRow("activation, records") << true << false << true << "" << browse << false;
    QTest::newRow("NUOVO_RECORD") << true << false << true << "nw" << editing << true;
    QTest::newRow("MODIFICA_RECORD") << true << false << true << "agg" << editing << true;
    QTest::newRow("SALVA_RECORD") << true << false << true << "nw sav" << browse << false;
    QTest::newRow("ANNULLA_MODIFICA") << true << false << true << "agg anl" << browse << false;
    QTest::newRow("ANNULLA_MODIFICA, empty") << true << false << false << "nw anl" << "nw" << false;
    // A save on an empty table stores the first record, and the full browsing set appears once
    // there is a record.
    QTest::newRow("SALVA_RECORD, first record") << true << false << false << "nw sav" << browse << false;
    QTest::newRow("motore_nuovo") << false << true << true << "nw" << editing << true;
    QTest::newRow("motore_modifica") << false << true << true << "agg" << editing << true;
    // These motore rows are built without navigation buttons, so after the operation ends only nw
    // agg cancell remain to be listed.
    QTest::newRow("motore_salva") << false << true << true << "agg sav" << "nw agg cancell" << false;
    QTest::newRow("motore_annulla") << false << true << true << "nw anl" << "nw agg cancell" << false;
    // motore_* leave the navigation buttons as they were.
    QTest::newRow("motore_nuovo, navigation kept")
        << true << true << true << "nw" << "prim indietro avanti ult sav anl" << true;
}

void TestEditingWindow::buttonStates()
{
    QFETCH(bool, navigation);
    QFETCH(bool, motore);
    QFETCH(bool, records);
    QFETCH(QString, clicks);
    QFETCH(QString, enabled);
    QFETCH(bool, operation);
    test::Fixture f;
    createTable(f.db());
    if (records)
        seed(f.db());
    ProvaWindow w(navigation, motore ? Flavour::Motore : Flavour::Procedure);
    w.activate();
    // Before each "sav" the code is filled in if it is empty, so that every save has a code to
    // store.
    for (const QString& b : clicks.split(' ', Qt::SkipEmptyParts)) {
        if (b == "sav" && w.codice->text().isEmpty())
            w.codice->setText("NUOVO");
        click(w, b);
    }
    QCOMPARE(w.enabledButtons(), enabled);
    // The global flag and the window's own query must agree after every sequence of clicks.
    QCOMPARE(state().OPERAZIONE_ATTIVA, operation);
    QCOMPARE(w.operazioneInCorso(), operation);
    // Text boxes are editable exactly while editing; a free box always.
    QCOMPARE(w.codice->isReadOnly(), !operation);
    QCOMPARE(w.note->isReadOnly(), !operation);
    QCOMPARE(w.attivo->isEnabled(), operation);
    QVERIFY(!w.cerca->isReadOnly());
}

void TestEditingWindow::navigationBeepsAtTheEnds()
{
    test::Fixture f;
    createTable(f.db());
    {
        ProvaWindow empty;
        empty.activate();
        // These are called directly rather than clicked, because on an empty table only "nw" is
        // enabled.
        empty.recordPrecedente();
        empty.recordSuccessivo();
        QCOMPARE(g_beeps, 0);
        QVERIFY(empty.codice->text().isEmpty());
        // Nothing to modify: no operation begins and the boxes stay locked.
        QVERIFY(!empty.modificaRecord());
        QVERIFY(!state().OPERAZIONE_ATTIVA);
        QCOMPARE(empty.enabledButtons(), QString("nw"));
    }
    // The empty window was destroyed at the end of the block above; the table is seeded only now,
    // so the next window opens on three records.
    seed(f.db());
    ProvaWindow w;
    w.activate();
    QCOMPARE(w.codice->text(), QString("A"));
    // On the first record, "indietro" beeps once and the record stays A. The two "avanti" clicks
    // that follow reach C without a beep. A third "avanti" beeps again, making 2. "prim" and "ult"
    // jump without beeping.
    click(w, "indietro");
    QCOMPARE(g_beeps, 1);
    QCOMPARE(w.codice->text(), QString("A"));
    click(w, "avanti");
    click(w, "avanti");
    QCOMPARE(w.codice->text(), QString("C"));
    QCOMPARE(g_beeps, 1);
    click(w, "avanti");
    QCOMPARE(g_beeps, 2);
    QCOMPARE(w.codice->text(), QString("C"));
    QCOMPARE(w.descrizione->text(), QString("Terzo"));
    click(w, "prim");
    QCOMPARE(w.codice->text(), QString("A"));
    click(w, "ult");
    QCOMPARE(w.codice->text(), QString("C"));
    QCOMPARE(g_beeps, 2);
}

void TestEditingWindow::saveWritesWhatChangedAndReloads()
{
    test::Fixture f;
    createTable(f.db());
    seed(f.db());
    ProvaWindow w;
    w.activate();
    click(w, "nw");
    QVERIFY(w.codice->text().isEmpty());
    w.codice->setText("D");
    w.descrizione->setText("Quarto");
    // A day/month/year date with a two-digit year is stored as '2024-03-05' and shown again, after
    // the reload, as "05/03/2024".
    w.data->setText("5/3/24");
    w.attivo->setChecked(true);
    w.note->setPlainText("riga 1\nriga 2");
    click(w, "sav");
    QCOMPARE(w.checks, 1);
    // The line break in the note is stored as char(10). EXTRA, which no widget is bound to, stays
    // NULL.
    QCOMPARE(rows(f.db(), "CODICE = 'D' AND DESCRIZIONE = 'Quarto' AND DATA = '2024-03-05' AND ATTIVO = 1"
                          " AND NOTE = 'riga 1' || char(10) || 'riga 2' AND EXTRA IS NULL"), 1);
    // After "Salva" the first record of the reloaded data source is current.
    QCOMPARE(w.codice->text(), QString("A"));

    // A modification writes the fields the user changed; untouched empty fields stay NULL.
    click(w, "ult");
    QCOMPARE(w.data->text(), QString("05/03/2024"));
    QVERIFY(w.attivo->isChecked());
    // The record being modified here is D, the last record, reached with "ult".
    click(w, "agg");
    w.descrizione->setText("Quarto bis");
    click(w, "sav");
    QCOMPARE(rows(f.db(), "CODICE = 'D' AND DESCRIZIONE = 'Quarto bis' AND DATA = '2024-03-05' AND ATTIVO = 1"), 1);
    QCOMPARE(rows(f.db(), "CODICE = 'A' AND DATA IS NULL AND NOTE IS NULL AND ATTIVO IS NULL"), 1);
    // Modifying A, whose date, note and check box are untouched and empty, must still leave DATA,
    // NOTE and ATTIVO NULL rather than writing empty text or 0.
    click(w, "prim");
    click(w, "agg");
    w.descrizione->setText("Primo bis");
    click(w, "sav");
    QCOMPARE(rows(f.db(), "CODICE = 'A' AND DESCRIZIONE = 'Primo bis' AND DATA IS NULL AND NOTE IS NULL AND ATTIVO IS NULL"), 1);
}

void TestEditingWindow::deleteAsksAndKeepsTheLastRecordCurrent()
{
    test::Fixture f;
    createTable(f.db());
    seed(f.db());
    ProvaWindow w;
    w.activate();
    click(w, "ult");
    // The answer is given before the click, so the question that "cancell" shows receives No and
    // the record stays.
    f.messages().answer(MsgAnswer::No);
    click(w, "cancell");
    QCOMPARE(f.messages().lastText(), QString("Confermi cancellazione del record C?"));
    QCOMPARE(f.messages().shown.last().buttons, MsgButtons::YesNo);
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);   // Enter keeps the record
    QCOMPARE(rows(f.db()), 3);

    f.messages().answer(MsgAnswer::Yes);
    click(w, "cancell");
    // After C, the last record, is deleted, the new last record, O'NEIL, becomes current.
    QCOMPARE(rows(f.db()), 2);
    QCOMPARE(w.codice->text(), QString("O'NEIL"));

    // Emptied: only "Nuovo" is left usable.
    click(w, "cancell");
    click(w, "cancell");
    QCOMPARE(rows(f.db()), 0);
    QVERIFY(w.codice->text().isEmpty());
    QCOMPARE(w.enabledButtons(), QString("nw"));
}

// "un" selects CloseWording::Un, "yes" is the answer to the close question, "setsSaltaClic" is the
// second argument of setCloseGuard, and "question" is the expected text. The two texts differ only
// in "una" and "un".
void TestEditingWindow::closeGuard_data()
{
    QTest::addColumn<bool>("un");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("setsSaltaClic");
    QTest::addColumn<QString>("question");

    const QString una = "Si tenta di chiudere una finestra nella quale risulta attiva un'operazione sui dati: Continuo?";
    const QString un = "Si tenta di chiudere un finestra nella quale risulta attiva un'operazione sui dati: Continuo?";
    QTest::newRow("una, Yes") << false << true << true << una;
    QTest::newRow("una, No") << false << false << true << una;
    QTest::newRow("un, Yes") << true << true << true << un;
    QTest::newRow("un, No") << true << false << true << un;
    // With the second argument false, a refused close leaves SALTA_CLIC unset.
    QTest::newRow("own flag, No") << false << false << false << una;
}

void TestEditingWindow::closeGuard()
{
    QFETCH(bool, un);
    QFETCH(bool, yes);
    QFETCH(bool, setsSaltaClic);
    QFETCH(QString, question);
    test::Fixture f;
    createTable(f.db());
    seed(f.db());
    // The QPointer becomes null if closing deletes the window, a case the Yes branch allows for;
    // the final delete of a null pointer then does nothing.
    QPointer<ProvaWindow> w = new ProvaWindow;
    if (un)
        w->setCloseWording(EditingWindow::CloseWording::Un);
    w->setCloseGuard(true, setsSaltaClic);
    w->show();
    w->activate();

    // With nothing in progress the window closes without a question.
    auto* idle = new ProvaWindow;
    idle->show();
    QVERIFY(idle->close());
    QVERIFY(f.messages().shown.isEmpty());
    delete idle;

    click(w, "nw");
    w->codice->setText("NUOVO");
    f.messages().answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
    // close() returns the answer: Yes closes the window and No keeps it open.
    QCOMPARE(w->close(), yes);
    QCOMPARE(f.messages().shown.size(), 1);
    QCOMPARE(f.messages().lastText(), question);
    QCOMPARE(f.messages().shown.last().buttons, MsgButtons::YesNo);
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);   // Yes drops what was typed
    if (yes) {
        // After Yes, the operation has ended, SALTA_CLIC is clear, and nothing has been written:
        // the table still holds the 3 seeded rows.
        QVERIFY(w.isNull() || !w->isVisible());
        QVERIFY(!state().OPERAZIONE_ATTIVA);
        QVERIFY(!state().SALTA_CLIC);
        QCOMPARE(rows(f.db()), 3);
    } else {
        QVERIFY(!w.isNull());
        QVERIFY(w->isVisible());
        // After No, SALTA_CLIC follows the flag given to setCloseGuard, and the operation goes on
        // untouched: the typed code, a writable box and a "Salva" that still stores the record.
        QCOMPARE(state().SALTA_CLIC, setsSaltaClic);
        QVERIFY(state().OPERAZIONE_ATTIVA);
        QCOMPARE(w->codice->text(), QString("NUOVO"));
        QVERIFY(!w->codice->isReadOnly());
        QCOMPARE(w->enabledButtons(), QString("sav anl"));
        click(w, "sav");
        QCOMPARE(rows(f.db(), "CODICE = 'NUOVO'"), 1);
    }
    delete w.data();
}

// Only the window recorded in OPERAZIONE_ATTIVA_FINESTRA owns the global operation; another window
// that starts, saves and closes its own operation must neither end it nor ask about it.
void TestEditingWindow::closeGuardAsksOnlyAboutItsOwnOperation()
{
    test::Fixture f;
    createTable(f.db());
    seed(f.db());
    ProvaWindow below;
    below.activate();
    click(below, "agg");
    below.descrizione->setText("in corso");

    // A window opened on top saves and closes: the operation below goes on, unasked.
    QPointer<ProvaWindow> top = new ProvaWindow;
    top->show();
    top->activate();
    click(top, "nw");
    top->codice->setText("X");
    click(top, "sav");
    QVERIFY(top->close());
    delete top.data();
    QVERIFY(f.messages().shown.isEmpty());
    QVERIFY(state().OPERAZIONE_ATTIVA);
    QCOMPARE(state().OPERAZIONE_ATTIVA_FINESTRA.data(), &below);

    // Reactivated, the window below keeps its editing buttons.
    below.activate();
    QCOMPARE(below.enabledButtons(), QString("sav anl"));
    click(below, "sav");
    QVERIFY(!state().OPERAZIONE_ATTIVA);
    QCOMPARE(rows(f.db(), "DESCRIZIONE = 'in corso'"), 1);
}

void TestEditingWindow::codeCheckAtSave()
{
    test::Fixture f;
    createTable(f.db());
    seed(f.db());
    ProvaWindow w;
    w.show();
    w.activate();

    // A new record with a code in use (other case, blanks) is refused before the window's checks.
    click(w, "nw");
    // The code matches O'NEIL once the blanks are trimmed and case is ignored. It is refused
    // before controllaCampi runs (checks stays 0), and the window stays in editing with nothing
    // written.
    w.codice->setText(" o'neil ");
    click(w, "sav");
    QCOMPARE(f.messages().lastText(), QString("Codice esistente: usarne un altro!"));
    QCOMPARE(f.messages().shown.last().icon, MsgIcon::Error);
    QCOMPARE(w.checks, 0);
    QCOMPARE(w.enabledButtons(), QString("sav anl"));
    QCOMPARE(rows(f.db()), 3);

    // A code that no other record uses is accepted; its apostrophe is stored as typed.
    w.codice->setText("D'ARCO");
    click(w, "sav");
    QCOMPARE(rows(f.db(), "CODICE = 'D''ARCO'"), 1);

    // A modified record keeps its own code...
    f.messages().clear();
    // After the save the first record, A, is current, so one step forward reaches O'NEIL.
    click(w, "avanti");
    QCOMPARE(w.codice->text(), QString("O'NEIL"));
    click(w, "agg");
    w.descrizione->setText("Cambiato");
    // A record keeping its own code during a modification is not a duplicate: no message is shown.
    click(w, "sav");
    QVERIFY(f.messages().shown.isEmpty());
    QCOMPARE(rows(f.db(), "CODICE = 'O''NEIL' AND DESCRIZIONE = 'Cambiato'"), 1);

    // ...but may not take another record's code.
    click(w, "avanti");
    click(w, "agg");
    w.codice->setText("c");
    w.descrizione->setText("Doppio");
    QVERIFY(!enabled(&w, "avanti")); // navigation is disabled while editing
    // "a " clashes with record A once the blank is trimmed and case is ignored.
    w.codice->setText("a ");
    click(w, "sav");
    QCOMPARE(f.messages().lastText(), QString("Codice esistente: usarne un altro!"));
    // The refused modification writes nothing and leaves the operation in progress.
    QCOMPARE(rows(f.db(), "DESCRIZIONE = 'Doppio'"), 0);
    QVERIFY(w.operazioneInCorso());
}

void TestEditingWindow::refusedSaveFocusesTheMissingField()
{
    test::Fixture f;
    createTable(f.db());
    seed(f.db());
    ProvaWindow w;
    w.descrizioneObbligatoria = true;
    // The window is shown and made active, so QApplication::focusWidget() reports a real focus.
    test::showActive(&w);
    click(w, "nw");
    w.codice->setFocus();
    test::type(&w, "codice", "NUOVO");
    click(w, "sav");
    // The window's words and icon, the focus on the field that lacks, nothing stored.
    QCOMPARE(f.messages().lastText(), QString("Indicare la descrizione"));
    QCOMPARE(f.messages().shown.last().icon, MsgIcon::Error);
    // The focus goes to the widget named in the SaveRefusal that controllaCampi returned.
    QCOMPARE(QApplication::focusWidget(), w.descrizione);
    QVERIFY(!w.descrizione->isReadOnly());
    QCOMPARE(rows(f.db(), "CODICE = 'NUOVO'"), 0);
    QCOMPARE(w.enabledButtons(), QString("sav anl"));
    test::type(&w, "descrizione", "Quarto");
    click(w, "sav");
    QCOMPARE(rows(f.db(), "CODICE = 'NUOVO' AND DESCRIZIONE = 'Quarto'"), 1);
}

// For each sequence of clicks, the object name of the widget expected to hold the focus
// afterwards; "cancell" is never expected.
void TestEditingWindow::focusNeverRestsOnElimina_data()
{
    QTest::addColumn<bool>("records");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("focus");

    QTest::newRow("after Salva of a new record") << true << "nw sav" << "agg";
    QTest::newRow("after Salva of a modification") << true << "agg sav" << "agg";
    QTest::newRow("after Annulla") << true << "agg anl" << "agg";
    QTest::newRow("after Elimina") << true << "cancell" << "agg";
    // With the table left empty only "nw" is enabled, so the focus lands there.
    QTest::newRow("after Annulla, nothing left") << false << "nw anl" << "nw";
}

void TestEditingWindow::focusNeverRestsOnElimina()
{
    QFETCH(bool, records);
    QFETCH(QString, clicks);
    QFETCH(QString, focus);
    test::Fixture f;
    createTable(f.db());
    if (records)
        seed(f.db());
    ProvaWindow w;
    test::showActive(&w);
    for (const QString& b : clicks.split(' ', Qt::SkipEmptyParts)) {
        // A modification keeps its own code; only a new record with an empty code is given
        // "NUOVO".
        if (b == "sav")
            w.codice->setText(w.codice->text().isEmpty() ? "NUOVO" : w.codice->text());
        // Each button takes the focus before its click, as keyboard use would leave it, so the
        // test sees where the window then moves the focus.
        w.button(qPrintable(b))->setFocus();   // the button clicked from the keyboard
        click(w, b);
    }
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

// Each row gives the button that starts the operation, the box to fill, the text typed into it and
// the message expected. Two rows trip the trigger on DESCRIZIONE; the third types a date with no
// 31 February.
void TestEditingWindow::failedStoreKeepsEditing_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    const QString failed = "Impossibile salvare il record: i dati non sono stati memorizzati.";
    QTest::newRow("new, refused by the archive") << "nw" << "descrizione" << "rifiuta" << failed;
    QTest::newRow("modified, refused by the archive") << "agg" << "descrizione" << "rifiuta" << failed;
    QTest::newRow("impossible date") << "nw" << "data" << "31/02/2024" << "Data non valida: 31/02/2024";
}

void TestEditingWindow::failedStoreKeepsEditing()
{
    QFETCH(QString, start);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    test::Fixture f;
    createTable(f.db());
    seed(f.db());
    ProvaWindow w;
    w.activate();
    click(w, start);
    w.codice->setText("NUOVO");
    auto* box = w.findChild<QLineEdit*>(field);
    box->setText(typed);
    click(w, "sav");

    // the archive's cause may come first; the window's words follow
    QVERIFY2(f.messages().lastText().contains(message.mid(1)), qPrintable(f.messages().lastText()));
    // After the failure nothing is stored and editing goes on, with the typed code and value still
    // in the boxes.
    QCOMPARE(rows(f.db(), "CODICE = 'NUOVO'"), 0);
    QCOMPARE(w.enabledButtons(), QString("sav anl"));
    QVERIFY(w.operazioneInCorso());
    QVERIFY(state().OPERAZIONE_ATTIVA);
    QVERIFY(!w.codice->isReadOnly());
    QCOMPARE(w.codice->text(), QString("NUOVO"));
    QCOMPARE(box->text(), typed);

    // Corrected, the same record stores once.
    box->setText(field == "data" ? "01/02/2024" : "corretto");
    click(w, "sav");
    QCOMPARE(rows(f.db(), "CODICE = 'NUOVO'"), 1);
    // "nw" adds a fourth row. "agg" starts on record A, and because its code is replaced with
    // NUOVO, the count stays 3.
    QCOMPARE(rows(f.db()), start == "nw" ? 4 : 3);
    QVERIFY(!w.operazioneInCorso());
}

void TestEditingWindow::blinkingLabel()
{
    // The label starts with black in its style sheet, shows yellow and then green within a second
    // each, and once the "lampeggia" property turns false, within two seconds, it is back to
    // black.
    QLabel label("Selezionare il campo destinazione");
    EditingWindow::lampeggiaEtichetta(&label);
    QVERIFY(label.styleSheet().contains("rgb(0,0,0)"));
    QTRY_VERIFY_WITH_TIMEOUT(label.styleSheet().contains("rgb(255,255,0)"), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(label.styleSheet().contains("rgb(0,255,0)"), 1000);
    QTRY_VERIFY_WITH_TIMEOUT(!label.property("lampeggia").toBool(), 2000);
    QVERIFY(label.styleSheet().contains("rgb(0,0,0)"));
}

void TestEditingWindow::keyFilterAndGridWidthsAreWired()
{
    test::Fixture f;
    createTable(f.db());
    auto open = [] {
        auto* w = new ProvaWindow;
        // With the input kind "Serial", typing "ab-1?" gives "AB-1": letters are upper-cased, the
        // hyphen and digit are kept, and "?" is dropped.
        w->codice->setProperty("inputKind", "Serial");
        auto* grid = new QTableWidget(2, 3, w);
        grid->setObjectName("DBGrid1_causali"); // a grid whose widths are remembered
        w->layout()->addWidget(grid);
        // The single question shown at "cancell" below proves that a second setupEditing call does
        // not connect each button twice.
        w->setupEditing(); // again: each button still runs its flow once
        w->show();
        w->activate();
        return w;
    };
    ProvaWindow* w = open();
    click(w, "nw");
    QTest::keyClicks(w->codice, "ab-1?");
    QCOMPARE(w->codice->text(), QString("AB-1"));
    click(w, "sav");
    QCOMPARE(rows(f.db(), "CODICE = 'AB-1'"), 1);
    f.messages().answer(MsgAnswer::No);
    click(w, "cancell");
    QCOMPARE(f.messages().shown.size(), 1);
    // Column 1 is resized to 137 before the close; the second window, opened afresh, is expected
    // to come up with the same width.
    w->findChild<QTableWidget*>()->horizontalHeader()->resizeSection(1, 137);
    QVERIFY(w->close());
    delete w;

    w = open();
    QCOMPARE(w->findChild<QTableWidget*>()->horizontalHeader()->sectionSize(1), 137);
    delete w;
}

QTEST_MAIN(TestEditingWindow)
#include "test_editingwindow.moc"
