// The circular letters window opened from the UTILITA' menu as a user does: an empty archive
// offers only "Nuovo", an empty letter is refused, a letter is stored with its margins and the
// font chosen (and shown in it); a stored letter goes to three ticked customers as one PDF file
// of three pages and one print job, and is refused with no printer.

#include "communication/ui/mailing.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "platform/drawing/printfont.h"
#include "printing/ui/printdestination.h"
#include "support/tabchain.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

struct Utilita {
    MainWindow main;
    Utilita()
    {
        main.setPausesEnabled(false);
        main.resize(1280, 900);
        main.show();
        main.enableMenus(true);
        settle();
        main.clickTopMenu(5);
        settle();
    }
    // Aborts the run if panel entry 0 is not "Mailing"; it returns nullptr when the active window
    // is not a Mailing.
    Mailing* mailing()
    {
        if (main.panelCaption(0) != QStringLiteral("Mailing"))
            qFatal("entry 0 is \"%s\"", qPrintable(main.panelCaption(0)));
        main.clickPanel(0);
        settle();
        return qobject_cast<Mailing*>(main.activeWorkWindow());
    }
};

// Each WRITE row becomes one string of cells joined by '|', in rowid order. A NULL cell becomes
// empty text, and a row reads like "Gentile cliente,|20|25,5|Times New Roman|12|True|False".
QStringList storedLetters(Database& db)
{
    QStringList out;
    const SqlRows r = db.query(QStringLiteral(
        "SELECT TESTO, BORDO_SUP, BORDO_LEFT, font_name, font_size, font_bold, font_italic FROM WRITE ORDER BY rowid"));
    for (const QVariantList& row : r.rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << v.toString();
        out << cells.join(u'|');
    }
    return out;
}

// Ticks the one recipient whose text starts with name. If the match count is not 1, QCOMPARE
// returns from this helper only, and the later recipient count check catches it.
void tick(QWidget* w, const QString& name)
{
    auto* list = child<QListWidget>(w, "destinatari");
    const auto items = list->findItems(name, Qt::MatchStartsWith);
    QCOMPARE(items.size(), 1);
    items.first()->setCheckState(Qt::Checked);
}

} // namespace

class TestMailing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    // Clears the font chooser as well, since the tests install lambdas capturing locals by
    // reference.
    void cleanup()
    {
        Mailing::setFontChooser({});
        setPdfChooser({});
        setPrinterHandler({});
        MainWindow::setPrinterCountOverride(-1);
    }

    void letterStoredWithItsFont()
    {
        Fixture f;
        Utilita u;
        Mailing* w = u.mailing();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Mailing"));
        // With an empty archive, every button that needs a stored letter or an edit in progress
        // must be disabled.
        for (const char* b : {"sav", "agg", "cancell", "anl", "prim", "indietro", "avanti", "ult"})
            QVERIFY2(!enabled(w, b), b);
        QVERIFY(click(w, "nw"));
        // Walks the tab order starting from the text box; an empty string means no problem was
        // found.
        const QString tab = tabOrderProblem(w, child<QWidget>(w, "testo"));
        QVERIFY2(tab.isEmpty(), qPrintable(tab));

        // An empty letter is not stored.
        QVERIFY(click(w, "sav"));
        QCOMPARE(f.messages().lastText(), QStringLiteral("Il documento è vuoto"));
        QCOMPARE(f.messages().shown.last().icon, MsgIcon::Warning);
        // The refused save must put the focus back on the text box.
        QCOMPARE(QApplication::focusWidget(), child(w, "testo"));
        QVERIFY(storedLetters(f.db()).isEmpty());

        auto* testo = child<QPlainTextEdit>(w, "testo");
        QVERIFY(!testo->isReadOnly());
        QTest::keyClicks(testo, QStringLiteral("Gentile cliente,"));
        type(w, "bsup", QStringLiteral("20"));
        // The left margin is typed with a decimal comma and stored as the same text, "25,5".
        type(w, "bleft", QStringLiteral("25,5"));
        PrintFont seen;
        // The hook receives the font currently in use and returns a bold Times New Roman at 12;
        // seen keeps what was passed in.
        Mailing::setFontChooser([&](QWidget*, const PrintFont& current) {
            seen = current;
            return PrintFont{printFamily(QStringLiteral("Times New Roman")), 12, true, false, false};
        });
        QVERIFY(click(w, "CRTT"));
        QCOMPARE(seen.name, QStringLiteral("Arial"));   // empty font fields: Arial
        QCOMPARE(testo->font().family(), printFamily(QStringLiteral("Times New Roman")));
        QVERIFY(testo->font().bold());
        QVERIFY(click(w, "sav"));
        QCOMPARE(storedLetters(f.db()),
                 QStringList{QStringLiteral("Gentile cliente,|20|25,5|Times New Roman|12|True|False")});

        // A font chosen while browsing starts an edit; "Annulla" leaves the letter as it was.
        Mailing::setFontChooser([](QWidget*, const PrintFont&) {
            return PrintFont{QStringLiteral("Courier New"), 9, false, true, false};
        });
        QVERIFY(click(w, "CRTT"));
        QVERIFY(enabled(w, "anl"));
        QCOMPARE(testo->font().family(), printFamily(QStringLiteral("Courier New")));
        QVERIFY(click(w, "anl"));
        QCOMPARE(storedLetters(f.db()),
                 QStringList{QStringLiteral("Gentile cliente,|20|25,5|Times New Roman|12|True|False")});
        QCOMPARE(testo->font().family(), printFamily(QStringLiteral("Times New Roman")));
    }

    void letterToThreeCustomers()
    {
        Fixture f;
        // C4 has no address and is never ticked; C2 has a company name, and the recipient lists it
        // by that name.
        QVERIFY(f.db().exec(QStringLiteral(
            "INSERT INTO CLIENTI (CODICE, COGNOME, NOME, RAG_SOC, INDIRIZZO, CAP, CITTA, PROV) VALUES "
            "('C1', 'Rossi', 'Mario', NULL, 'Via Roma 1', '20100', 'Milano', 'MI'),"
            "('C2', 'Verdi', 'Anna', 'Ferramenta Verdi', 'Via Po 3', '10100', 'Torino', 'TO'),"
            "('C3', 'Neri', 'Luca', NULL, NULL, NULL, 'Lodi', NULL),"
            "('C4', 'Bruni', 'Ugo', NULL, NULL, NULL, NULL, NULL)")));
        QVERIFY(f.db().exec(QStringLiteral(
            "INSERT INTO WRITE (TESTO, BORDO_SUP, BORDO_LEFT, font_name, font_size) "
            "VALUES ('Gentile cliente,\nil laboratorio resterà chiuso dal 10 al 20 agosto.', '20', '20', 'Arial', '11')")));
        Utilita u;
        Mailing* w = u.mailing();
        QVERIFY(w);
        for (const char* name : {"Rossi Mario", "Ferramenta Verdi", "Neri Luca"})
            tick(w, QString::fromLatin1(name));
        QCOMPARE(w->destinatariScelti().size(), 3);

        // One print job of three pages; none with no printer.
        QList<QList<RecordedPage>> printed;
        setPrinterHandler([&](const QList<RecordedPage>& pages) {
            printed << pages;
            return true;
        });
        // With no printer the print is refused with a message, and the handler is not called.
        MainWindow::setPrinterCountOverride(0);
        QVERIFY(click(w, "prn"));
        QCOMPARE(f.messages().lastText(), QStringLiteral("Nessuna stampante installata!"));
        QVERIFY(printed.isEmpty());
        MainWindow::setPrinterCountOverride(1);
        QVERIFY(click(w, "prn"));
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed[0].size(), 3);
        // Pages follow the name order Ferramenta, Neri, Rossi, so C2 comes first, with its address
        // line built as CAP, city and province in brackets.
        QVERIFY(printed[0][0].findText(QStringLiteral("Ferramenta Verdi")));   // in name order
        QVERIFY(printed[0][0].findText(QStringLiteral("10100 Torino (TO)")));

        // All the letters in one PDF file.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lettere.pdf"));
        setPdfChooser([&](QWidget*, const QString& suggested) {
            if (!suggested.contains(QStringLiteral("Lettera del ")))
                qFatal("suggested %s", qPrintable(suggested));
            return file;
        });
        QVERIFY(click(w, "salvapdf"));
        QCOMPARE(f.messages().lastText(), QStringLiteral("3 lettere salvate in ") + file);
        // This check needs pdftotext; QSKIP marks the test skipped without failing it, after the
        // earlier checks have already passed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess p;
        // -layout keeps the text in place, "-" sends it to standard output, and a form feed ends
        // each page. SkipEmptyParts drops the empty piece after the last form feed, so three pages
        // give three strings.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages[0].contains(QStringLiteral("Ferramenta Verdi")));   // in name order
        QVERIFY(pages[1].contains(QStringLiteral("Neri Luca")));
        QVERIFY(pages[2].contains(QStringLiteral("Rossi Mario")));
        // Every page carries the same letter body, accented letters included.
        for (const QString& page : pages)
            QVERIFY(page.contains(QStringLiteral("il laboratorio resterà chiuso dal 10 al 20 agosto.")));
    }
};

QTEST_MAIN(TestMailing)
#include "test_mailing.moc"
