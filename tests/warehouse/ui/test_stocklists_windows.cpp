// The stock list windows opened from the MAGAZZINO menu as a user does: the reorder list shows
// the article that fell below its minimum (and nothing else), is re-read when the window comes
// back, and disables its navigation when empty; the stock list navigates with beeps at the
// ends, prints (or refuses with no printer), previews the list with the extended description,
// writes a PDF, keeps the column widths through a re-read and remembers them, and neither
// window writes to the archive.

#include "frame/editing/navigation.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "platform/ui/printpreviewpage.h"
#include "printing/ui/anteprima.h"
#include "printing/ui/printdestination.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"
#include "warehouse/ui/avvisa.h"
#include "warehouse/ui/lista.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

int g_beeps = 0;
void countBeep()
{
    ++g_beeps;
}

void addStock(Database& db, const QString& code, int warn, const QString& quantity, const QString& minimum,
              const QString& description = QStringLiteral("Vite"), const QString& extended = QString())
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, DESCR_ESTESA, PREZZO_VENDITA,"
                                   " QT_PRESENTE, QT_MINIMA, AVVISO_MINIMA) VALUES (?,?,?,'2,44',?,?,?)"),
                    {code, description, extended, quantity, minimum, warn}));
}

// Every stored row of the stock table, to show that a window changed nothing.
QStringList stockDump(Database& db)
{
    QStringList out;
    const SqlRows r = db.query(QStringLiteral("SELECT * FROM MAGAZZINO_EURO ORDER BY rowid"));
    for (const QVariantList& row : r.rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << v.toString();
        out << cells.join(u'|');
    }
    return out;
}

QTableView* grid(QWidget* w)
{
    return w->findChild<QTableView*>();
}

QStringList codes(QWidget* w)
{
    QStringList out;
    QAbstractItemModel* m = grid(w)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString();
    return out;
}

QStringList headers(QWidget* w)
{
    QStringList out;
    QAbstractItemModel* m = grid(w)->model();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->headerData(c, Qt::Horizontal).toString();
    return out;
}

QStringList allTexts(const QList<RecordedPage>& pages)
{
    QStringList out;
    for (const RecordedPage& p : pages)
        out += p.texts();
    return out;
}

// The main window signed in, with the MAGAZZINO menu open.
struct Magazzino {
    MainWindow main;
    Magazzino()
    {
        main.setPausesEnabled(false);
        main.resize(1280, 900);
        main.show();
        main.enableMenus(true);
        settle();
        main.clickTopMenu(2);
        settle();
    }
    // A click on the side-panel entry; the window it opened.
    WorkWindow* entry(int e, const QString& caption)
    {
        if (main.panelCaption(e) != caption)
            qFatal("entry %d is \"%s\"", e, qPrintable(main.panelCaption(e)));
        main.clickPanel(e);
        settle();
        return main.activeWorkWindow();
    }
};

void withParameters(Fixture& f)
{
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO PREFERENZE_EURO (TARIFFA_ORARIA, ALIQUOTA_IVA) VALUES ('30', 22)")));
}

} // namespace

class TestStockListsWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerAllWindows();
        setBeepFunction(countBeep);
    }
    void reorderListShowsWhatFellBelowItsMinimum();
    void stockListNavigatesPrintsPreviewsAndSaves();
    void columnWidthsSurviveAReadAndAreRemembered();
};

void TestStockListsWindows::reorderListShowsWhatFellBelowItsMinimum()
{
    Fixture f;
    withParameters(f);
    addStock(f.db(), "A1", 1, "10", "9");
    addStock(f.db(), "B2", 0, "1", "5");
    Magazzino m;

    // Nothing below its minimum: an empty grid and no navigation.
    WorkWindow* w = m.entry(4, QStringLiteral("Articoli fine scorta"));
    QVERIFY(qobject_cast<Avvisa*>(w));
    QCOMPARE(w->objectName(), QStringLiteral("AVVISA"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Articoli fine scorta"));
    QCOMPARE(child<QLabel>(w, "titolo")->text(), QStringLiteral("Articoli fine scorta"));
    QCOMPARE(grid(w)->objectName(), QStringLiteral("DBGrid_fine_scorta"));
    QCOMPARE(codes(w), QStringList{});
    for (const char* b : {"prim", "indietro", "avanti", "ult"})
        QVERIFY2(!enabled(w, b), b);

    // A1 is unloaded from 10 to 8 below its minimum of 9 while the list is behind another
    // window: the list shows it when it comes back to the front.
    QVERIFY(f.db().exec(QStringLiteral("UPDATE MAGAZZINO_EURO SET QT_PRESENTE = '8' WHERE CODICE = 'A1'")));
    WorkWindow* other = m.main.openWindow(QStringLiteral("storico"));
    settle();
    QVERIFY(other->closeWindow());
    settle();
    QCOMPARE(m.main.activeWorkWindow(), w);
    QCOMPARE(codes(w), QStringList{"A1"});
    QCOMPARE(headers(w), (QStringList{"Codice", "Descrizione", "prezzo_vendita", "Qt_Presente"}));
    QCOMPARE(grid(w)->model()->index(0, 3).data().toString(), QStringLiteral("8"));
    QCOMPARE(grid(w)->currentIndex().row(), 0);
    QVERIFY(enabled(w, "avanti"));

    // One row: both steps beep and stay.
    g_beeps = 0;
    QVERIFY(click(w, "indietro"));
    QVERIFY(click(w, "avanti"));
    QCOMPARE(g_beeps, 2);
    QCOMPARE(grid(w)->currentIndex().row(), 0);

    QVERIFY(f.messages().texts().isEmpty());
}

void TestStockListsWindows::stockListNavigatesPrintsPreviewsAndSaves()
{
    Fixture f;
    withParameters(f);
    addStock(f.db(), "ZZ9", 0, "1", "0", "Cavo HDMI", "Cavo 2 metri");
    addStock(f.db(), "AA1", 0, "1", "0", "D'Amico");
    addStock(f.db(), "MM5", 0, "1", "0", "Dado");
    Magazzino m;
    auto* w = qobject_cast<Lista*>(m.entry(5, QStringLiteral("Elenco art. magazzino")));
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("ListA"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Elenco articoli di magazzino"));
    QCOMPARE(child<QLabel>(w, "titolo")->text(), QStringLiteral("Elenco articoli"));
    QCOMPARE(grid(w)->objectName(), QStringLiteral("DBGrid_lista_mag"));
    QCOMPARE(codes(w), (QStringList{"ZZ9", "AA1", "MM5"}));
    QCOMPARE(headers(w), (QStringList{"Codice", "Descrizione", "Prezzo_vendita"}));

    // Navigation: the steps, and a beep at either end without moving.
    const auto row = [&] { return grid(w)->currentIndex().row(); };
    g_beeps = 0;
    QCOMPARE(row(), 0);
    QVERIFY(click(w, "avanti"));
    QCOMPARE(row(), 1);
    QVERIFY(click(w, "ult"));
    QCOMPARE(row(), 2);
    QVERIFY(click(w, "avanti"));
    QCOMPARE(row(), 2);
    QVERIFY(click(w, "prim"));
    QVERIFY(click(w, "indietro"));
    QCOMPARE(row(), 0);
    QCOMPARE(g_beeps, 2);

    // "Stampa": refused without a printer, else the list on paper in one job.
    const QStringList before = stockDump(f.db());
    QList<QList<RecordedPage>> printed;
    setPrinterHandler([&](const QList<RecordedPage>& pages) {
        printed << pages;
        return true;
    });
    MainWindow::setPrinterCountOverride(0);
    QVERIFY(click(w, "STP"));
    QCOMPARE(f.messages().lastText(), QStringLiteral("Nessuna stampante installata!"));
    QVERIFY(printed.isEmpty());
    MainWindow::setPrinterCountOverride(1);
    QVERIFY(click(w, "STP"));
    QCOMPARE(printed.size(), 1);
    const QStringList paper = allTexts(printed.first());
    QCOMPARE(paper.mid(0, 4), (QStringList{"**** Elenco articoli di magazzino ****", "Codice", "Descrizione", "Prezzo_vendita"}));
    QVERIFY(paper.contains("D'Amico"));
    QVERIFY(!paper.contains("Cavo 2 metri"));
    setPrinterHandler({});

    // "Anteprima": the list with the extended description in the preview; back from it, the
    // list is read again.
    QVERIFY(click(w, "SSCommand1"));
    auto* preview = qobject_cast<AnteprimaStampa*>(m.main.activeWorkWindow());
    QVERIFY(preview);
    QCOMPARE(preview->objectName(), QStringLiteral("video"));
    QCOMPARE(preview->pageCount(), 1);
    const QStringList sheet = child<PrintPreviewPage>(preview, "antp")->page().texts();
    QVERIFY(sheet.contains("Descr_Estesa"));
    QVERIFY(sheet.contains("Cavo 2 metri"));
    addStock(f.db(), "NEW", 0, "1", "0");
    QVERIFY(click(preview, "chiudi"));
    settle();
    QCOMPARE(m.main.activeWorkWindow(), w);
    QCOMPARE(codes(w).last(), QStringLiteral("NEW"));
    QCOMPARE(row(), 0);

    // "Salva PDF": the printed list in a file; a cancelled name writes nothing.
    const QString file = f.dir() + QStringLiteral("/elenco.pdf");
    setPdfChooser([](QWidget*, const QString&) { return QString(); });
    QVERIFY(click(w, "salvapdf"));
    QVERIFY(!QFile::exists(file));
    setPdfChooser([&](QWidget*, const QString& suggested) {
        if (!suggested.endsWith(QStringLiteral(".pdf")) || !suggested.contains(QStringLiteral("Elenco articoli di magazzino")))
            qFatal("suggested %s", qPrintable(suggested));
        return file;
    });
    QVERIFY(click(w, "salvapdf"));
    setPdfChooser({});
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");

    // Neither the prints nor the preview wrote anything beyond the article added here.
    QCOMPARE(stockDump(f.db()).mid(0, before.size()), before);
    QCOMPARE(f.messages().texts(), (QStringList{"Nessuna stampante installata!", "Elenco salvato in " + file}));
}

void TestStockListsWindows::columnWidthsSurviveAReadAndAreRemembered()
{
    Fixture f;
    withParameters(f);
    addStock(f.db(), "A1", 0, "1", "0");
    Magazzino m;
    WorkWindow* w = m.entry(5, QStringLiteral("Elenco art. magazzino"));
    grid(w)->horizontalHeader()->resizeSection(1, 333);
    qobject_cast<Lista*>(w)->aggiorna();
    QCOMPARE(grid(w)->horizontalHeader()->sectionSize(1), 333);

    // Closed (a menu click closes every window) and opened again: the width comes back.
    w = m.entry(5, QStringLiteral("Elenco art. magazzino"));
    QCOMPARE(grid(w)->horizontalHeader()->sectionSize(1), 333);
}

QTEST_MAIN(TestStockListsWindows)
#include "test_stocklists_windows.moc"
