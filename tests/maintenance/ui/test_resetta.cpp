// The maintenance window driven through its buttons: "vai" enabled by the ticks, emptying with
// the offered safety copy and the per-table report (never "done" over a failure), repair,
// the copy asked for the exit, restore of a chosen copy, and the exit copy's own report.

#include "frame/programstate.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "maintenance/backup.h"
#include "maintenance/ui/exitbackup.h"
#include "maintenance/ui/resetta.h"
#include "platform/datafolder.h"
#include "support/tabchain.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

namespace qv {
// Called once from initTestCase, before any test opens a window by name such as "resetta".
void registerArchiveWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

// The table name is pasted into the SQL text, so callers pass only fixed names from this file.
qint64 rows(Database& db, const char* table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
}

// Writes three CLIENTI rows, one FORNITORI row and one FATTURE row. The tests below rely on these
// counts: 3 rows cleared from CLIENTI, FORNITORI still at 1, and FATTURE kept at 1 by a trigger.
void fill(Database& db)
{
    for (const char* t : {"CLIENTI", "CLIENTI", "CLIENTI", "FORNITORI", "FATTURE"})
        QVERIFY(db.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QLatin1String(t))));
}

} // namespace

class TestResetta : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test slot, so open() can find "resetta".
    void initTestCase() { registerArchiveWindows(); }

    // "vai" stays disabled until a box is ticked, and goes off again when the only ticked box is
    // unticked. SSCommand1 then ticks every box, and the tab chain is checked from cartellaCopie.
    void ticksEnableVaiAndTabFollowsReading()
    {
        Fixture f;
        QPointer<WorkWindow> w = open(QStringLiteral("resetta"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Manutenzione Archivi"));
        QVERIFY(!enabled(w, "vai"));
        child<QCheckBox>(w, "Check17")->click();
        QVERIFY(enabled(w, "vai"));
        child<QCheckBox>(w, "Check17")->click();
        QVERIFY(!enabled(w, "vai"));
        QVERIFY(click(w, "SSCommand1"));
        // After SSCommand1, ticked() reports 18 boxes even though Check14 is not shown, so
        // selecting all includes the hidden box.
        QCOMPARE(static_cast<Resetta*>(w.data())->ticked().size(), 18);   // the hidden box too
        QVERIFY(!child<QCheckBox>(w, "Check14")->isVisible());
        QVERIFY(enabled(w, "vai"));
        // An empty string means the tab chain is correct. Otherwise the text becomes the failure
        // message.
        const QString problem = tabOrderProblem(w, child(w, "cartellaCopie"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The window is deleted here because each test opens its own. If the window has already
        // deleted itself, the QPointer is null and delete does nothing.
        delete w;
    }

    void emptyingOffersACopyAndReportsEachTable()
    {
        Fixture f;
        fill(f.db());
        QPointer<WorkWindow> w = open(QStringLiteral("resetta"));
        // With Check1 and Check19 ticked, the question lists Clienti and Prima Nota. Unticking
        // Check19 later leaves only Clienti.
        child<QCheckBox>(w, "Check1")->click();
        child<QCheckBox>(w, "Check19")->click();
        // "No" to the confirmation: nothing at all. The question says what each group empties,
        // the accounts and reasons of "Prima Nota" too.
        f.messages().answer(MsgAnswer::No);
        QVERIFY(click(w, "vai"));
        // The default answer is No, so a confirmation taken by default empties nothing.
        QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
        QCOMPARE(f.messages().lastText(), QStringLiteral("Confermi la cancellazione degli archivi selezionati?\n\n"
                                                         "Saranno svuotati:\n- Clienti\n"
                                                         "- Prima Nota: i movimenti e anche il piano dei conti e le causali"));
        QCOMPARE(rows(f.db(), "CLIENTI"), 3);
        // After "No", only the question was shown. No safety copy was offered and no report
        // followed.
        QCOMPARE(f.messages().shown.size(), 1);
        child<QCheckBox>(w, "Check19")->click();

        f.messages().clear();
        // Queued answers are used in order: the first answers the confirmation, the second answers
        // the offer of a safety copy.
        f.messages().answer(MsgAnswer::Yes);   // confirm
        f.messages().answer(MsgAnswer::Yes);   // make the safety copy first
        QVERIFY(click(w, "vai"));
        const QStringList texts = f.messages().texts();
        // There are four messages: the confirmation, the copy offer (not checked here), the copy
        // result and the per-table report.
        QCOMPARE(texts.size(), 4);
        QCOMPARE(texts.at(0), QStringLiteral("Confermi la cancellazione degli archivi selezionati?\n\nSaranno svuotati:\n- Clienti"));
        QVERIFY(texts.at(2).startsWith(QStringLiteral("Copia degli archivi eseguita e verificata")));
        QVERIFY(texts.at(3).startsWith(QStringLiteral("Cancellazione archivi (selezionati) avvenuta con successo!")));
        // Each report line gives the table, its label and how many rows went. The 3 comes from the
        // three CLIENTI rows written by fill.
        QVERIFY2(texts.at(3).contains(QStringLiteral("CLIENTI (Clienti): svuotata, 3 righe cancellate")), qPrintable(texts.at(3)));
        QCOMPARE(rows(f.db(), "CLIENTI"), 0);
        QCOMPARE(rows(f.db(), "FORNITORI"), 1);
        // The copy was made before the rows went.
        const QString folder = backupFolder(f.dir(), loadBackupSettings(f.dir()));
        const QStringList copies = listCopies(folder);
        QCOMPARE(copies.size(), 1);
        const CopyCheck c = checkCopy(QDir(folder).filePath(copies.first()));
        QVERIFY(c.ok);
        QVERIFY(std::find(c.counts.begin(), c.counts.end(), TableCount{QStringLiteral("CLIENTI"), 3}) != c.counts.end());
        // settle lets pending events run. After a full success the window is closed or gone, and a
        // deleted window leaves the QPointer null.
        settle();
        QVERIFY(!w || !w->isVisible());
        delete w;
    }

    void aFailureIsNeverReportedAsDone()
    {
        Fixture f;
        fill(f.db());
        // The trigger aborts every delete on FATTURE, so that table fails while CLIENTI is emptied
        // normally.
        QVERIFY(f.db().exec(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON FATTURE BEGIN SELECT RAISE(ABORT, 'riga protetta'); END")));
        QPointer<WorkWindow> w = open(QStringLiteral("resetta"));
        child<QCheckBox>(w, "Check1")->click();
        child<QCheckBox>(w, "Check5")->click();
        f.messages().answer(MsgAnswer::Yes);
        // Declining the copy leaves three messages: the confirmation, the copy question and the
        // report checked below.
        f.messages().answer(MsgAnswer::No);    // no safety copy
        QVERIFY(click(w, "vai"));
        const auto last = f.messages().shown.last();
        // A partial failure is reported as an error: no "successo", CLIENTI listed as emptied,
        // FATTURE as not. Unlike the success case, the window stays open.
        QCOMPARE(last.icon, MsgIcon::Error);
        QVERIFY(!last.text.contains(QStringLiteral("successo")));
        QVERIFY2(last.text.contains(QStringLiteral("FATTURE (Fatture): NON svuotata")), qPrintable(last.text));
        QVERIFY(last.text.contains(QStringLiteral("CLIENTI (Clienti): svuotata")));
        QCOMPARE(rows(f.db(), "FATTURE"), 1);
        QVERIFY(w && w->isVisible());
        delete w;
    }

    void repairCopyAtExitAndRestore()
    {
        Fixture f;
        fill(f.db());
        QPointer<WorkWindow> w = open(QStringLiteral("resetta"));
        // This "Yes" answers the question that precedes the repair.
        f.messages().answer(MsgAnswer::Yes);
        QVERIFY(click(w, "ripara"));
        QCOMPARE(f.messages().shown.last().icon, MsgIcon::Information);
        QVERIFY2(f.messages().lastText().startsWith(QStringLiteral("Controllo dell'archivio: nessun problema trovato.\n\n"
                                                                   "Gli archivi sono stati riparati e compattati")),
                 qPrintable(f.messages().lastText()));
        // The repair leaves one copy of the archive, named with the "prima-della-riparazione"
        // prefix, in the archive folder.
        QCOMPARE(QDir(DataFolder::archiveFolder()).entryList({QStringLiteral("bancadati-prima-della-riparazione-*.db")}).size(), 1);
        QCOMPARE(rows(f.db(), "CLIENTI"), 3);
        settle();
        QVERIFY(w && w->isVisible());   // the window stays for what comes next
        delete w;

        // The copy at exit: asked, then the flag is set for the main window's closing.
        w = open(QStringLiteral("resetta"));
        // "No" leaves COPIA_IN_USCITA false and "Yes" sets it. The flag is cleared afterwards
        // because state() lives beyond this test.
        f.messages().answer(MsgAnswer::No);
        QVERIFY(click(w, "COPIE"));
        QVERIFY(!state().COPIA_IN_USCITA);
        f.messages().answer(MsgAnswer::Yes);
        QVERIFY(click(w, "COPIE"));
        QVERIFY(state().COPIA_IN_USCITA);
        state().COPIA_IN_USCITA = false;

        // Restore: the chosen copy is checked, confirmed, and put in place.
        const BackupResult b = makeBackup(f.db(), f.dir() + QStringLiteral("/copie"), 10, QDateTime::currentDateTime());
        QVERIFY(b.ok);
        QVERIFY(f.db().exec(QStringLiteral("DELETE FROM CLIENTI")));
        // The copy chooser is replaced with one that always returns the copy just made. It is
        // reset to empty before the window is deleted so later code gets the default chooser.
        Resetta::setCopyChooser([&](const QString&) { return b.file; });
        f.messages().clear();
        f.messages().answer(MsgAnswer::Yes);
        QVERIFY(click(w, "ripristina"));
        // The first message, the restore confirmation, defaults to No.
        QCOMPARE(f.messages().shown.first().defaultAnswer, MsgAnswer::No);
        QVERIFY2(f.messages().lastText().startsWith(QStringLiteral("Ripristino eseguito")), qPrintable(f.messages().lastText()));
        QCOMPARE(rows(f.db(), "CLIENTI"), 3);
        settle();
        QVERIFY(w && w->isVisible());
        Resetta::setCopyChooser({});
        delete w;
    }

    void theExitCopySaysHowItWent()
    {
        Fixture f;
        // With no backup program in the given folder, copiaInUscita returns false. Its message
        // says both that the program is missing and that no copy was made.
        QVERIFY(!copiaInUscita(f.dir() + QStringLiteral("/nessuna"), f.dir()));
        QVERIFY(f.messages().lastText().startsWith(QStringLiteral("Programma di copia non trovato")));
        QVERIFY(f.messages().lastText().endsWith(QStringLiteral("La copia degli archivi non è stata eseguita.")));
        // A program that fails: its own words, as an error, never a success.
        setExitBackupRunner([](const QString&, const QStringList&) {
            return ExitBackupRun{true, 1, QStringLiteral("Disco pieno: impossibile scrivere la copia.")};
        });
        const QString here = QCoreApplication::applicationDirPath();
        // These checks run only when the backup program sits next to the test binary. Without it,
        // copiaInUscita stops at the missing program, as the first case shows, and the replaced
        // runner is never reached.
        if (QFileInfo(here + QStringLiteral("/quarvello-backup")).isExecutable()) {
            QVERIFY(!copiaInUscita(here, f.dir()));
            QCOMPARE(f.messages().shown.last().icon, MsgIcon::Error);
            QVERIFY(f.messages().lastText().startsWith(QStringLiteral("Disco pieno")));
            // The real program, waited for with its notice.
            setExitBackupRunner({});
            QVERIFY(copiaInUscita(here, f.dir()));
            QCOMPARE(f.messages().shown.last().icon, MsgIcon::Information);
            QVERIFY(f.messages().lastText().startsWith(QStringLiteral("Copia degli archivi eseguita e verificata")));
            QCOMPARE(listCopies(f.dir() + QStringLiteral("/copie")).size(), 1);
        }
        // The runner is reset on both paths so no later code inherits the fake.
        setExitBackupRunner({});
    }
};

// QTEST_MAIN builds the application object that the widgets need.
QTEST_MAIN(TestResetta)
#include "test_resetta.moc"
