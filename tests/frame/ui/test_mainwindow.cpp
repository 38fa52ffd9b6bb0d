// The frame as a user meets it: sign-in, the notice, the menus and the side panel, the close
// refusal that swallows a click, the password window and leaving the program.

#include "frame/programstate.h"
#include "frame/startup/password.h"
#include "frame/ui/application.h"
#include "frame/ui/cambiopasw.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "maintenance/ui/exitbackup.h"
#include "platform/shell.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

using namespace qv;
using test::child;
using test::click;
using test::enabled;
using test::enter;
using test::settle;
using test::type;

namespace {

// A window that counts its activations and may refuse to close, as an editing window does.
class ProbeWindow : public WorkWindow {
public:
    // The counters are static so a test can read them after the window registry has created the
    // window. init() resets both. While "refuse" is set, queryClose fails and sets SALTA_CLIC, as
    // an editing window's close guard does.
    static inline int activations = 0;
    static inline bool refuse = false;
    ProbeWindow() { setObjectName(QStringLiteral("probe")); }
    bool queryClose() override
    {
        if (refuse)
            state().SALTA_CLIC = true;
        return !refuse;
    }

protected:
    void onActivated() override { ++activations; }
};

QString caption(MainWindow& m, int e)
{
    return m.panelCaption(e);
}

// One printer is reported so no printer warning appears. A no-op quit handler keeps a close of the
// main window from ending the test run. Pauses are off, so a panel fills at once.
struct Frame {
    test::Fixture f;
    MainWindow main;
    Frame()
    {
        MainWindow::setPrinterCountOverride(1);
        MainWindow::setQuitHandler([] {});
        main.setPausesEnabled(false);
        main.resize(1200, 800);
        main.show();
        settle();
    }
    // Without this PREFERENZE_EURO row a top-menu click warns that the procedure parameters are
    // missing, as missingParameters shows.
    void addParameters() { f.db().exec(QStringLiteral("INSERT INTO PREFERENZE_EURO (ALIQUOTA_IVA) VALUES (22)")); }
    // Finds the open work window with this object name; returns null when there is none.
    WorkWindow* window(const QString& name)
    {
        for (WorkWindow* w : main.workWindows())
            if (w->objectName() == name)
                return w;
        return nullptr;
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        installFontSubstitutions();
        registerAllWindows();
        // Registered after registerAllWindows, so the "Clienti" entry opens a ProbeWindow, as the
        // panel tests expect.
        registerWindow(QStringLiteral("Clienti"), [] { return new ProbeWindow(); });
    }

    void init()
    {
        ProbeWindow::activations = 0;
        ProbeWindow::refuse = false;
    }

    void signInWithoutPassword()
    {
        Frame fr;
        QVERIFY(!fr.main.menusEnabled());
        fr.main.showSignIn();
        settle();
        // "K905K": the menus open, the sign-in window closes itself, the notice shows.
        QVERIFY(fr.main.menusEnabled());
        QTRY_VERIFY(fr.main.findChild<QWidget*>(QStringLiteral("avviso_upgrade")));
        QVERIFY(!fr.main.findChild<QWidget*>(QStringLiteral("PRIMOFRM")));
    }

    void signInWithPassword()
    {
        Frame fr;
        QVERIFY(PasswordStore(fr.f.db()).setPassword(QStringLiteral("Ab12")));
        // Reporting zero printers makes the sign-in show the printer warning checked below.
        MainWindow::setPrinterCountOverride(0);
        fr.main.showSignIn();
        settle();
        QVERIFY(fr.f.messages().texts().contains(
            QStringLiteral("ATTENZIONE: Per il corretto Funzionamento di Quarvello è necessario disporre di una stampante installata!")));
        QWidget* signIn = fr.main.findChild<QWidget*>(QStringLiteral("PRIMOFRM"));
        QVERIFY(signIn);
        QCOMPARE(child<QLineEdit>(signIn, "PASWORD")->maxLength(), 6);
        QVERIFY(!enabled(signIn, "AVANTI"));
        // The password check is case-sensitive: "ab12" is refused and "AVANTI" stays disabled.
        type(signIn, "PASWORD", "ab12");
        enter(signIn, "PASWORD");
        QCOMPARE(fr.f.messages().lastText(), QStringLiteral("Password errata!"));
        QVERIFY(!enabled(signIn, "AVANTI"));

        // Nothing but "AVANTI" and "ABBANDONA" ends the sign-in: a click on the empty side
        // panel, a top menu or closing every window leaves it where it is.
        QTest::mouseClick(child<QLabel>(&fr.main, "menu(1)"), Qt::LeftButton);
        fr.main.clickPanel(0);
        QVERIFY(!fr.main.chiudiFinestre());
        settle();
        QCOMPARE(fr.main.findChild<QWidget*>(QStringLiteral("PRIMOFRM")), signIn);
        QVERIFY(signIn->isVisible());
        QVERIFY(!state().SALTA_CLIC);

        // The right password only enables "AVANTI"; the menus stay off until "AVANTI" runs.
        type(signIn, "PASWORD", "Ab12");
        enter(signIn, "PASWORD");
        QVERIFY(enabled(signIn, "AVANTI"));
        QVERIFY(!fr.main.menusEnabled());
        // Writing the file before "AVANTI" keeps the notice from showing, as checked at the end.
        QVERIFY(suppressNotice(fr));
        // The second Enter, on "AVANTI", signs in as the click does.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(signIn, "AVANTI"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        QVERIFY(!fr.main.findChild<QWidget*>(QStringLiteral("PRIMOFRM")));
        QVERIFY(fr.main.menusEnabled());
        QVERIFY(!fr.main.findChild<QWidget*>(QStringLiteral("avviso_upgrade")));
    }

    void menusFillThePanel_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<QStringList>("entries");
        // Each row lists nine panel captions, empty where a slot is unused; the menu number
        // matches the "menu(n)" label names.
        QTest::newRow("FILE") << 0 << QStringList{"Parametri di Procedura", "Azienda", "Importazione dati", "Prospetti di stampa", "Esci", "", "", "", ""};
        QTest::newRow("ANAGRAFICHE") << 1 << QStringList{"Clienti", "Fornitori", "Collaboratori", "Articoli", "", "", "", "", ""};
        QTest::newRow("MAGAZZINO") << 2 << QStringList{"Inventario", "Mov. di inventario", "Mov. di magazzino", "Movimenti per articolo", "Articoli fine scorta", "Elenco art. magazzino", "", "", ""};
        QTest::newRow("LAVORAZIONI") << 3 << QStringList{"Inserimento", "Programmazione", "Lav/chiusura", "Documenti interni", "Stampe allegate", "", "", "", ""};
        QTest::newRow("DOCUMENTI") << 4 << QStringList{"Preventivi", "Fatture", "DdT", "Ordine a Fornitore", "Fatture Fornitori", "Fattura differita", "Ricezione Apparecchi", "Documenti emessi", ""};
        QTest::newRow("UTILITA'") << 5 << QStringList{"Mailing", "E-mailing", "Etichette", "Archivi", "Statistiche", "", "Stampanti", "Password", ""};
        QTest::newRow("?") << 6 << QStringList{"Guida", "Tervane Live Update", "About", "Tervane sul Web", "", "", "", "Contatto con Tervane", ""};
        QTest::newRow("CONTABILITA'") << 7 << QStringList{"Tabella Conti", "Causali Contabili", "Prima Nota", "Prospetto Entrate/Usc.", "Scadenze", "", "", "", ""};
    }

    void menusFillThePanel()
    {
        QFETCH(int, menu);
        QFETCH(QStringList, entries);
        Frame fr;
        fr.addParameters();
        fr.main.enableMenus(true);
        fr.main.clickTopMenu(menu);
        QCOMPARE(state().MENU_CORRENTE, menu);
        for (int e = 0; e < 9; ++e)
            QCOMPARE(caption(fr.main, e), entries.at(e));
        // No messages are expected, because the parameters exist and one printer is reported.
        QVERIFY2(fr.f.messages().shown.isEmpty(), qPrintable(fr.f.messages().texts().join(QLatin1Char('|'))));
    }

    void topBarOrderAndPauses()
    {
        Frame fr;
        fr.addParameters();
        QStringList order;
        const QList<QLabel*> labels = fr.main.findChild<QWidget*>(QStringLiteral("toolbar"))->findChildren<QLabel*>();
        for (QLabel* l : labels)
            order << l->objectName() + QLatin1Char('=') + l->text();
        // The labels are listed in the order they appear as children of the toolbar: CONTABILITA',
        // menu 7, sits between DOCUMENTI and UTILITA'.
        QCOMPARE(order, (QStringList{"menu(0)=FILE", "menu(1)=ANAGRAFICHE", "menu(2)=MAGAZZINO", "menu(3)=LAVORAZIONI",
                                     "menu(4)=DOCUMENTI", "menu(7)=CONTABILITA'", "menu(5)=UTILITA'", "menu(6)=?"}));
        // With the pauses on, the entries appear one after another.
        fr.main.setPausesEnabled(true);
        // Right after the click only the first caption is shown; QTRY_COMPARE waits until the
        // fourth appears.
        fr.main.clickTopMenu(1);
        QCOMPARE(caption(fr.main, 0), QStringLiteral("Clienti"));
        QVERIFY(caption(fr.main, 1).isEmpty());
        QTRY_COMPARE(caption(fr.main, 3), QStringLiteral("Articoli"));
    }

    void missingParameters()
    {
        Frame fr;
        fr.main.clickTopMenu(1);
        QCOMPARE(fr.f.messages().lastText(), QStringLiteral("Attenzione: è necessario impostare i parametri di procedura"));
        QVERIFY(state().PARAMETRI_MANCANTI);
        QCOMPARE(caption(fr.main, 0), QStringLiteral("Clienti")); // the menu still fills its panel
    }

    void panelOpensAndSetsDocumentKind()
    {
        Frame fr;
        fr.addParameters();
        fr.main.clickTopMenu(4);
        // In DOCUMENTI, entry 1, "Fatture", sets the document kind "F".
        fr.main.clickPanel(1);
        QCOMPARE(state().TIPO_DOCUMENTO, QStringLiteral("F"));
        fr.main.clickTopMenu(1);
        fr.main.clickPanel(0);
        settle();
        QVERIFY(fr.window(QStringLiteral("probe")));
        QCOMPARE(ProbeWindow::activations, 1);
        // Another top-level window taking and giving back the activation runs nothing again.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        settle();
        QApplication::setActiveWindow(&fr.main);
        settle();
        QCOMPARE(ProbeWindow::activations, 1);
        // The same top menu twice closes the open window both times.
        fr.main.clickTopMenu(1);
        settle();
        QVERIFY(!fr.window(QStringLiteral("probe")));
    }

    void refusedCloseSwallowsTheClick()
    {
        Frame fr;
        fr.addParameters();
        fr.main.clickTopMenu(1);
        fr.main.clickPanel(0);
        settle();
        ProbeWindow::refuse = true;
        // The probe refuses the close and sets SALTA_CLIC; this same panel click clears the flag
        // and opens nothing, leaving the one window.
        fr.main.clickPanel(0);
        settle();
        QVERIFY(!state().SALTA_CLIC);              // cleared by the same click
        QCOMPARE(fr.main.workWindows().size(), 1); // nothing new opened
        // A refusal at a top-menu click leaves the flag for the next panel click.
        fr.main.clickTopMenu(1);
        QVERIFY(state().SALTA_CLIC);
        ProbeWindow::refuse = false;
        // With the refusal lifted, the click closes the probe, and the pending flag makes it open
        // nothing.
        fr.main.clickPanel(0);
        settle();
        QVERIFY(!state().SALTA_CLIC);
        QCOMPARE(fr.main.workWindows().size(), 0); // closed, and the click opened nothing
    }

    void printersEntry()
    {
        Frame fr;
        fr.addParameters();
        MainWindow::setPrinterCountOverride(0);
        fr.main.clickTopMenu(5);
        // UTILITA' entry 6 is "Stampanti"; with no printers it only reports that none is
        // installed.
        fr.main.clickPanel(6);
        QCOMPARE(fr.f.messages().lastText(), QStringLiteral("Nessuna stampante installata!"));
    }

    void helpAndContact()
    {
        Frame fr;
        fr.addParameters();
        QList<QUrl> opened;
        // The handler records URLs instead of opening them and is cleared at the end of the test.
        shell::setUrlHandler([&](const QUrl& u) { opened << u; return true; });
        fr.main.clickTopMenu(6);
        fr.main.clickPanel(0);
        settle();
        // "Guida" opens the browser window and shows the "webdietro" label; "Contatto con
        // Tervane", entry 7, hides it again and opens the "servizio" window.
        QVERIFY(fr.window(QStringLiteral("browser")));
        QVERIFY(fr.main.findChild<QLabel*>(QStringLiteral("webdietro"))->isVisibleTo(&fr.main));
        fr.main.clickPanel(7);
        settle();
        QVERIFY(!fr.main.findChild<QLabel*>(QStringLiteral("webdietro"))->isVisibleTo(&fr.main));
        WorkWindow* s = fr.window(QStringLiteral("servizio"));
        QVERIFY(s);
        type(s, "nome", "Officina D'Amico & C.");
        click(s, "invia");
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().scheme(), QStringLiteral("mailto"));
        const QUrlQuery sent(opened.first());
        // The apostrophe and "&" in the name survive into the mail body once decoded.
        QVERIFY(sent.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).startsWith(QStringLiteral("Officina D'Amico & C.")));
        QCOMPARE(opened.first().path(), QStringLiteral("assistenza@tervane.example"));
        shell::setUrlHandler({});
    }

    void passwordWindow()
    {
        Frame fr;
        fr.addParameters();
        PasswordStore store(fr.f.db());
        QVERIFY(store.setPassword(QStringLiteral("old")));
        fr.main.enableMenus(true);
        fr.main.clickTopMenu(5);
        fr.main.clickPanel(7);
        settle();
        auto* w = qobject_cast<CambioPasw*>(fr.window(QStringLiteral("CAMBIOPASW")));
        QVERIFY(w);
        QVERIFY(enabled(w, "ANNULLA"));
        for (const char* n : {"ok", "MODIFICA", "SALVA", "ANL", "SOSPENDI"})
            QVERIFY2(!enabled(w, n), n);
        // "OLD" differs from "old" in case and is refused, so "MODIFICA" stays disabled.
        type(w, "PASWORD", "OLD");
        QVERIFY(enabled(w, "ok"));
        click(w, "ok");
        QCOMPARE(fr.f.messages().lastText(), QStringLiteral("Password errata!"));
        QVERIFY(!enabled(w, "MODIFICA"));
        type(w, "PASWORD", "old");
        click(w, "ok");
        QVERIFY(enabled(w, "MODIFICA"));
        // the buttons stay where they are while the hint and the confirmation box appear
        const QPoint salvaAt = child<QWidget>(w, "SALVA")->mapTo(w, QPoint(0, 0));
        click(w, "MODIFICA");
        QVERIFY(w->editing());
        QVERIFY(child<QLabel>(w, "ps")->isVisibleTo(w));
        QVERIFY(enabled(w, "ANL") && enabled(w, "SOSPENDI"));
        QVERIFY(!enabled(w, "ok") && !enabled(w, "ANNULLA") && !enabled(w, "MODIFICA"));
        type(w, "PASWORD", "new1");
        // Enter on the new password asks for confirmation and shows the confirmation box.
        enter(w, "PASWORD");
        QCOMPARE(fr.f.messages().lastText(), QStringLiteral("Conferma Password"));
        QVERIFY(child<QLineEdit>(w, "confermazione")->isVisibleTo(w));
        QCOMPARE(child<QWidget>(w, "SALVA")->mapTo(w, QPoint(0, 0)), salvaAt);

        // A typo in the confirmation stores nothing and says so; no question is asked.
        type(w, "confermazione", "new2");
        QVERIFY(enabled(w, "SALVA"));
        const int before = int(fr.f.messages().shown.size());
        click(w, "SALVA");
        QCOMPARE(int(fr.f.messages().shown.size()), before + 1);
        QCOMPARE(fr.f.messages().lastText(), QStringLiteral("La conferma non corrisponde alla nuova password."));
        QVERIFY(w->editing());
        QVERIFY(store.verify(QStringLiteral("old")));
        // After the mismatch the focus goes back to the confirmation box.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "confermazione"));

        // No at the question keeps the old password and the editing state.
        type(w, "confermazione", "new1");
        // Two answers are queued for the save; the last message shown is the warning question, and
        // after it the old password must still hold.
        fr.f.messages().answer(MsgAnswer::Ok);
        fr.f.messages().answer(MsgAnswer::No);
        click(w, "SALVA");
        QCOMPARE(fr.f.messages().lastText(),
                 QStringLiteral("ATTENZIONE: non sarà possibile accedere a  Quarvello se si smarrisce la password Continuo?"));
        QVERIFY(w->editing());
        // After the refused question the "ANNULLA" button reads "CHIUDI".
        QCOMPARE(child<QPushButton>(w, "ANNULLA")->text(), QStringLiteral("CHIUDI"));
        QVERIFY(store.verify(QStringLiteral("old")));
        // Yes stores the new one; the focus goes to "CHIUDI", never to "NESSUNA".
        click(w, "SALVA");
        QVERIFY(!w->editing());
        QVERIFY(store.verify(QStringLiteral("new1")));
        QVERIFY(!store.verify(QStringLiteral("old")));
        QVERIFY(enabled(w, "ANNULLA") && !enabled(w, "SALVA") && !enabled(w, "ANL"));
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "ANNULLA"));
        // The stored value must not contain the new password as plain text.
        QVERIFY(!fr.f.db().scalar(QStringLiteral("SELECT PASW FROM PASSWORD")).toString().contains(QStringLiteral("new1")));
        // "NESSUNA" removes the password and closes the window.
        type(w, "PASWORD", "new1");
        click(w, "ok");
        click(w, "MODIFICA");
        click(w, "SOSPENDI");
        settle();
        QVERIFY(store.noPasswordSet());
        QVERIFY(!fr.window(QStringLiteral("CAMBIOPASW")));

        // With no password, MODIFICA is usable at once; typing the "no password" mark and OK
        // proves nothing and stores nothing: the next start still asks for no password.
        fr.main.clickPanel(7);
        settle();
        w = qobject_cast<CambioPasw*>(fr.window(QStringLiteral("CAMBIOPASW")));
        QVERIFY(w && enabled(w, "MODIFICA"));
        // Typing the "no password" mark and OK stores nothing new: the stored value is still the
        // mark, and noPasswordSet() stays true.
        type(w, "PASWORD", "K905K");
        click(w, "ok");
        QCOMPARE(*store.stored(), QStringLiteral("K905K"));
        QVERIFY(store.noPasswordSet());
        click(w, "MODIFICA");
        click(w, "ANL");
        QVERIFY(!w->editing());
        QVERIFY(enabled(w, "ANNULLA") && !enabled(w, "SALVA"));
    }

    void leaving()
    {
        Frame fr;
        int quits = 0;
        MainWindow::setQuitHandler([&] { ++quits; });
        fr.f.messages().answer(MsgAnswer::No);
        // No keeps the frame open and the quit handler unrun.
        QVERIFY(!fr.main.close());
        QCOMPARE(fr.f.messages().lastText(), QStringLiteral("Vuoi uscire da Quarvello?"));
        QCOMPARE(quits, 0);
        QVERIFY(fr.main.isVisible());
        // After a backup request the backup program runs, nothing is asked, and its result is shown.
        QStringList started;
        // The runner stub records the program path and reports success with the text the frame is
        // expected to show.
        setExitBackupRunner([&](const QString& p, const QStringList&) {
            started << p;
            return ExitBackupRun{true, 0, QStringLiteral("Copia degli archivi eseguita e verificata")};
        });
        // With the backup requested, close asks nothing and shows exactly one message: the backup
        // result or the "not found" notice.
        state().COPIA_IN_USCITA = true;
        const int asked = int(fr.f.messages().shown.size());
        QVERIFY(fr.main.close());
        QCOMPARE(int(fr.f.messages().shown.size()), asked + 1);
        // Without the backup program beside this one the user is told so instead.
        if (QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/quarvello-backup")).isExecutable()) {
            QCOMPARE(fr.f.messages().lastText(), QStringLiteral("Copia degli archivi eseguita e verificata"));
            QCOMPARE(started.size(), 1);
            QVERIFY(started.first().endsWith(QStringLiteral("quarvello-backup")));
        } else {
            QVERIFY(fr.f.messages().lastText().startsWith(QStringLiteral("Programma di copia non trovato")));
        }
        // The quit handler runs once whichever message was shown.
        QCOMPARE(quits, 1);
        setExitBackupRunner({});
        // The frame is shown again after the close; with no backup requested, Yes to the question
        // quits a second time.
        fr.main.show();
        state().COPIA_IN_USCITA = false;
        fr.f.messages().answer(MsgAnswer::Yes);
        QVERIFY(fr.main.close());
        QCOMPARE(quits, 2);
        MainWindow::setQuitHandler([] {});
    }

private:
    static bool suppressNotice(Frame& fr);
};

// Writes "NO\n" to start_upg.upg in the fixture's directory; returns true only when the file opens
// and the write succeeds.
bool TestMainWindow::suppressNotice(Frame& fr)
{
    QFile f(fr.f.dir() + QStringLiteral("/start_upg.upg"));
    return f.open(QIODevice::WriteOnly) && f.write("NO\n") > 0;
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
