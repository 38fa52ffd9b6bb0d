// The label windows opened from the UTILITA' menu as a user does: "Etichette" opens both kinds;
// the customers' sheet is redesigned (a sheet that does not fit is refused, the preview follows
// every change), stored in the data folder, printed, previewed and saved as PDF; a damaged user
// project is said once and the shipped one used, untouched; articles print with their barcode;
// an empty table prints nothing.

#include "communication/ui/labeldesigner.h"
#include "communication/ui/labelwindow.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "platform/datafolder.h"
#include "platform/ui/printpreviewpage.h"
#include "printing/ui/anteprima.h"
#include "printing/ui/printdestination.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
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
    // Aborts the whole run with qFatal if panel entry 2 is not "Etichette", so a reordered menu
    // gives one clear message instead of every later check failing on the wrong window. It returns
    // whatever window is active after the click.
    WorkWindow* etichette()
    {
        if (main.panelCaption(2) != QStringLiteral("Etichette"))
            qFatal("entry 2 is \"%s\"", qPrintable(main.panelCaption(2)));
        main.clickPanel(2);
        settle();
        return main.activeWorkWindow();
    }
    // Opens the Etichette chooser, gives up with nullptr unless the active window is the one named
    // ETICHETTE, then clicks the named button. qobject_cast yields nullptr when the new active
    // window is not a LabelWindow, which is why each caller checks the result with QVERIFY.
    LabelWindow* labels(const char* button)
    {
        WorkWindow* e = etichette();
        if (!e || e->objectName() != QStringLiteral("ETICHETTE"))
            return nullptr;
        click(e, QString::fromLatin1(button));
        settle();
        return qobject_cast<LabelWindow*>(main.activeWorkWindow());
    }
};

// Inserts customers C1..Cn with surnames Cliente1..Clienten, all Mario in 20100 Milano, inside one
// transaction. A failing QVERIFY here returns only from this void helper, so the calling test
// carries on with fewer rows.
void addCustomers(Database& db, int n)
{
    Transaction t(db);
    for (int i = 1; i <= n; ++i)
        QVERIFY(db.exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, CAP, CITTA) VALUES (?, ?, 'Mario', '20100', 'Milano')"),
                        {QStringLiteral("C%1").arg(i), QStringLiteral("Cliente%1").arg(i)}));
    QVERIFY(t.commit());
}

// Counts the ops of one kind whose filled flag equals the one asked. The default false counts only
// outlines, and each matching op adds the bool as 1.
int countOps(const RecordedPage& page, DrawOp::Kind kind, bool filled = false)
{
    int n = 0;
    for (const DrawOp& op : page.ops)
        n += op.kind == kind && op.filled == filled;
    return n;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Gives an empty array when the file cannot be opened, so a missing PDF fails the later
    // startsWith check instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestLabelsWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    // QtTest calls this after every test function, even a failed one. The hooks are cleared
    // because their lambdas capture the test's locals by reference and would dangle once the test
    // returns.
    void cleanup()
    {
        setPdfChooser({});
        setPrinterHandler({});
        MainWindow::setPrinterCountOverride(-1);
    }

    // Thirty customers give two sheets. The first sheet is expected to show 24 outlined rectangles
    // and to reach Cliente24, so the 30 customers spill onto a second sheet.
    void customersDesignedPrintedAndSaved()
    {
        Fixture f;
        addCustomers(f.db(), 30);
        Utilita u;
        LabelWindow* w = u.labels("l_clienti");
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("label_clienti"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Etichette Clienti"));
        QCOMPARE(child<QLabel>(w, "conteggio")->text(), QStringLiteral("30 clienti: 2 fogli"));
        const RecordedPage& sheet = child<PrintPreviewPage>(w, "foglio")->page();
        QCOMPARE(countOps(sheet, DrawOp::Kind::Rectangle), 24);
        QVERIFY(sheet.findText(QStringLiteral("Cliente24 Mario")));

        // The designer: a sheet that does not fit is refused, the preview follows each change.
        QVERIFY(click(w, "ButtonDesign"));
        LabelDesigner* d = w->designer();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        child<QDoubleSpinBox>(d, "etichettaLarghezza")->setValue(100);
        QVERIFY(!enabled(d, "salva"));
        QVERIFY(child<QLabel>(d, "errore")->text().startsWith(QStringLiteral("Le colonne non entrano nella larghezza della pagina")));
        child<QDoubleSpinBox>(d, "colonne")->setValue(2);
        QVERIFY(enabled(d, "salva"));
        QCOMPARE(child<QLabel>(d, "errore")->text(), QString());
        const RecordedPage& preview = child<PrintPreviewPage>(d, "anteprima")->page();
        // Two columns give 16 outlines on the preview sheet.
        QCOMPARE(countOps(preview, DrawOp::Kind::Rectangle), 16);
        // Cliente2 is the second label, in the second column, so its text starts one 100-wide
        // label across plus an inset of 5, at 105.
        QCOMPARE(preview.findText(QStringLiteral("Cliente2 Mario"))->x(), 100.0 + 5);
        // TELEFONO is a field the customers' labels cannot fill, so the error names it. The next
        // valid text clears the error and refreshes the preview.
        child<QPlainTextEdit>(d, "testo")->setPlainText(QStringLiteral("{COGNOME} {NOME}\n{TELEFONO}"));
        QVERIFY(child<QLabel>(d, "errore")->text().contains(QStringLiteral("TELEFONO")));
        child<QPlainTextEdit>(d, "testo")->setPlainText(QStringLiteral("Spett.le {COGNOME} {NOME}\n{CAP} {CITTA}"));
        QVERIFY(child<PrintPreviewPage>(d, "anteprima")->page().findText(QStringLiteral("Spett.le Cliente1 Mario")));
        QVERIFY(click(d, "salva"));
        settle();
        // Saving closes the designer; settle() lets that happen before designer() is read.
        QVERIFY(!w->designer());

        // Stored in the data folder, in use at once and at the next opening.
        const QString user = DataFolder::file(QStringLiteral("Predefinito_Label_Clienti.lbl"));
        QCOMPARE(w->fileUtente(), user);
        // Reading the saved file back with an empty second argument must give exactly the project
        // the window is now using.
        const LoadedLabelProject stored = loadLabelProject(LabelKind::Clienti, user, QString());
        QCOMPARE(stored.path, user);
        QCOMPARE(stored.project.colonne, 2);
        QCOMPARE(stored.project.etichetta.width(), 100.0);
        QCOMPARE(w->progetto(), stored.project);
        // Still two sheets: 30 customers at 16 per sheet need ceil(30/16) = 2.
        QCOMPARE(child<QLabel>(w, "conteggio")->text(), QStringLiteral("30 clienti: 2 fogli"));

        // Print: refused with no printer; else every label in one job.
        QList<QList<RecordedPage>> printed;
        // Each print job is appended as one list of pages; returning true reports the job as done.
        setPrinterHandler([&](const QList<RecordedPage>& pages) {
            printed << pages;
            return true;
        });
        // With a printer count of 0 the print is refused with a message, and the handler is not
        // reached.
        MainWindow::setPrinterCountOverride(0);
        QVERIFY(click(w, "ButtonPrint"));
        QCOMPARE(f.messages().lastText(), QStringLiteral("Nessuna stampante installata!"));
        MainWindow::setPrinterCountOverride(1);
        QVERIFY(click(w, "ButtonPrint"));
        QCOMPARE(printed.size(), 1);
        // One job of two pages; the last customer, Cliente30, falls on the second page.
        QCOMPARE(printed[0].size(), 2);
        QVERIFY(printed[0][1].findText(QStringLiteral("Spett.le Cliente30 Mario")));

        // The PDF file.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("etichette.pdf"));
        // Checks the suggested file name offered to the user; qFatal stops the run if it is wrong.
        // The returned path sits in the temporary folder, which is removed when dir goes out of
        // scope.
        setPdfChooser([&](QWidget*, const QString& suggested) {
            if (!suggested.contains(QStringLiteral("Etichette clienti del ")))
                qFatal("suggested %s", qPrintable(suggested));
            return file;
        });
        QVERIFY(click(w, "ButtonPdf"));
        QCOMPARE(f.messages().lastText(), QStringLiteral("30 etichette salvate in ") + file);
        // A real PDF file begins with the "%PDF-" header.
        QVERIFY(readAll(file).startsWith("%PDF-"));

        // The preview shows every page.
        QVERIFY(click(w, "ButtonPreview"));
        settle();
        // The preview opens as a separate work window, found by its object name.
        auto* video = qobject_cast<AnteprimaStampa*>(u.main.activeWorkWindow());
        QVERIFY(video);
        QCOMPARE(video->objectName(), QStringLiteral("video"));
    }

    void damagedProjectArticlesWithBarcodeAndEmptyTable()
    {
        Fixture f;
        const QString user = DataFolder::file(QStringLiteral("Predefinito_Label_Articoli.lbl"));
        {
            QFile broken(user);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("{ non è un progetto");
        }
        // Three articles: one with a price, one with a NULL price, and one with an empty code.
        QVERIFY(f.db().exec(QStringLiteral(
            "INSERT INTO ARTICOLI_EURO (CODICE, DESCRIZIONE, PREZZO_VENDITA) VALUES "
            "('A1', 'Cavo HDMI', '12,50'), ('A2', 'Presa', NULL), ('', 'Senza codice', '1,00')")));
        Utilita u;
        LabelWindow* w = u.labels("l_articoli");
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("label_articoli"));
        // Counts the messages about the project file; the check needs exactly one, both right
        // after opening and again after printing.
        const auto saidOnce = [&] {
            return f.messages().texts().filter(QStringLiteral("Il progetto di etichette")).size() == 1;
        };
        QVERIFY(saidOnce());
        QCOMPARE(f.messages().shown.last().icon, MsgIcon::Warning);
        QVERIFY(f.messages().lastText().contains(user));
        QVERIFY(f.messages().lastText().contains(QStringLiteral("Si usa il progetto predefinito")));
        QCOMPARE(w->progetto(), defaultLabelProject(LabelKind::Articoli));
        // The damaged user file is left byte for byte as it was, even though the shipped project
        // is in use.
        QCOMPARE(readAll(user), QByteArray("{ non è un progetto"));

        QList<RecordedPage> printed;
        setPrinterHandler([&](const QList<RecordedPage>& pages) {
            printed = pages;
            return true;
        });
        MainWindow::setPrinterCountOverride(1);
        QVERIFY(click(w, "ButtonPrint"));
        // Three articles fit on one page.
        QCOMPARE(printed.size(), 1);
        QVERIFY(printed[0].findText(QStringLiteral("Prezzo: 12,50")));
        QVERIFY(printed[0].findText(QStringLiteral("Prezzo:")));   // a NULL price prints empty
        QVERIFY(printed[0].findText(QStringLiteral("Senza codice")));
        // Bars for the two codes, none for the empty one.
        int labelsWithBars = 0;
        // For each of the first three label slots, the slot counts as having bars if any filled
        // rectangle starts inside its rect. Two slots must have bars, whichever they are, for the
        // two non-empty codes.
        for (int i = 0; i < 3; ++i) {
            const QRectF r = labelSlot(w->progetto(), i).rect;
            bool bars = false;
            for (const DrawOp& op : printed[0].ops)
                bars = bars || (op.kind == DrawOp::Kind::Rectangle && op.filled && r.contains(op.p1));
            labelsWithBars += bars;
        }
        QCOMPARE(labelsWithBars, 2);
        QVERIFY(saidOnce());   // not again when the window comes back to the front
        // Closing the articles window is expected to succeed before the customers' labels are
        // opened on the empty CLIENTI table.
        QVERIFY(w->closeWindow());
        settle();

        // An empty table: nothing printed, no file, and the user is told.
        LabelWindow* c = u.labels("l_clienti");
        QVERIFY(c);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("vuoto.pdf"));
        setPdfChooser([&](QWidget*, const QString&) { return file; });
        QVERIFY(click(c, "ButtonPdf"));
        QCOMPARE(f.messages().lastText(), QStringLiteral("Nessuna etichetta da stampare: l'archivio è vuoto."));
        QVERIFY(!QFile::exists(file));
        // Clearing first means any print job at all would make the list non-empty.
        printed.clear();
        QVERIFY(click(c, "ButtonPrint"));
        QVERIFY(printed.isEmpty());
    }

    void longPreviewShowsItsFirstSheets()
    {
        Fixture f;
        // Two more customers than the preview limit; with one row and one column each customer
        // takes a sheet of its own.
        addCustomers(f.db(), LabelWindow::kFogliAnteprima + 2);
        LabelProject one = defaultLabelProject(LabelKind::Clienti);
        one.righe = 1;
        one.colonne = 1;
        // An empty string from saveLabelProject means the save succeeded; the project is written
        // before the window opens so the window loads it.
        QCOMPARE(saveLabelProject(one, DataFolder::file(QStringLiteral("Predefinito_Label_Clienti.lbl"))), QString());
        Utilita u;
        LabelWindow* w = u.labels("l_clienti");
        QVERIFY(w);
        QCOMPARE(w->progetto(), one);
        QVERIFY(click(w, "ButtonPreview"));
        settle();
        QCOMPARE(f.messages().lastText(),
                 QStringLiteral("L'anteprima mostra i primi 100 fogli: la stampa e il file PDF contengono tutte le etichette."));
        auto* video = qobject_cast<AnteprimaStampa*>(u.main.activeWorkWindow());
        QVERIFY(video);
        // The preview is expected to stop at 100 sheets although 102 are needed, and the message
        // says so.
        QCOMPARE(child<QLabel>(video, "pagina")->text(), QStringLiteral("Pagina 1 di 100"));
    }
};

QTEST_MAIN(TestLabelsWindows)
#include "test_labels_windows.moc"
