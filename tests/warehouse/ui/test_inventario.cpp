// The inventory windows as a user opens them: the cost listing built at activation, the sale
// basis and the print button it enables, the chart shown and hidden in place of the listing,
// both prints in the preview on landscape pages, and the history grid in table order and
// sorted by code. Neither window writes to the archive.

#include "frame/programstate.h"
#include "frame/ui/workwindow.h"
#include "masterdata/ui/registrylistprint.h"
#include "platform/ui/printpreviewpage.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"
#include "warehouse/ui/inventario.h"
#include "warehouse/ui/movintario.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QtTest>

namespace qv {
void registerWarehouseWindows();
}

using namespace qv;
using test::child;

namespace {

// Stock and history share codes, and A01 has two history lines, so its averaged figures differ
// from its stock row.
void fill(Database& db)
{
    const QVariantList stock[] = {{"A01", "Vite", "10", "2,00", "5,00"},
                                  {"B02", "Batteria", "3", "8,00", "1.234,50"},
                                  {"C03", "Vite", "0", "7,00", "2,00"}};
    for (const QVariantList& s : stock)
        QVERIFY(db.exec("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, QT_PRESENTE, TOTALE_IVATO, PREZZO_VENDITA) "
                        "VALUES (?, ?, ?, ?, ?)",
                        s));
    // The history lines give A01 a quantity-weighted average cost of (2×4 + 3×6) / 10 = 2,60 and
    // an average sale price of (5×4 + 6×6) / 10 = 5,60; C03 has quantity 0.
    const QVariantList lines[] = {{"B02", "8,00", "1.234,50", "3", "2024-02-01"},
                                  {"A01", "2,00", "5,00", "4", "2024-03-01"},
                                  {"A01", "3,00", "6,00", "6", "2024-01-15"},
                                  {"C03", "7,00", "2,00", "0", "2023-05-05"}};
    for (const QVariantList& l : lines)
        QVERIFY(db.exec("INSERT INTO STORICO_MAG_EURO (CODICE, TOTALE_IVATO, PREZZO_VENDITA, MOLTIPLICO, DATA_ULTIMO_MOV) "
                        "VALUES (?, ?, ?, ?, ?)",
                        l));
}

// SQLite's total_changes() counts rows changed on this connection, so an unchanged count shows
// that a window wrote nothing.
qint64 changes(Database& db)
{
    return db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
}

} // namespace

class TestInventario : public QObject {
    Q_OBJECT
private slots:
    // Registers the warehouse windows once, before any test opens "inventario" or "movintario" by
    // name.
    void initTestCase() { registerWarehouseWindows(); }
    // Drops the preview handler after each test, because the lambda in inventoryWindow captures
    // that test's locals by reference and must not outlive them.
    void cleanup() { setPrintPreviewHandler({}); }
    void inventoryWindow();
    void historyGrid();
};

void TestInventario::inventoryWindow()
{
    test::Fixture f;
    fill(f.db());
    QList<RecordedPage> printed;
    int previews = 0;
    // Pages sent to the preview are captured here instead of being shown, and previews counts how
    // many prints happened.
    setPrintPreviewHandler([&](const QList<RecordedPage>& pages) {
        printed = pages;
        ++previews;
    });
    // The baseline already includes the inserts made by fill.
    const qint64 before = changes(f.db());

    QPointer<WorkWindow> w = test::open(QStringLiteral("inventario"));
    auto* inv = qobject_cast<Inventario*>(w.data());
    QVERIFY(inv);
    QCOMPARE(inv->windowTitle(), QStringLiteral("Inventario"));
    // The activation built the cost listing.
    QCOMPARE(test::text(w, QStringLiteral("TOTALE")), QStringLiteral("3753,5"));
    QCOMPARE(inv->numeroPagine(), 1);
    RecordedPage page = inv->pagina(0);
    // The cost listing's value is the present quantity times the average cost: 10×2,60 + 3×8,00 +
    // 0×7,00 = 50,00.
    QVERIFY(page.findText(QStringLiteral("2,60")));
    QVERIFY(page.findText(QStringLiteral("Valore Magazzino    50,00")));
    QVERIFY(child<QScrollArea>(w, QStringLiteral("antebase"))->isVisible());
    // The print button stays disabled until the sale basis is chosen.
    QVERIFY(!test::enabled(w, QStringLiteral("stp")));

    QVERIFY(test::click(w, QStringLiteral("SSCommand2")));
    page = inv->pagina(0);
    // On the sale basis: 10×5,60 + 3×1.234,50 + 0×2,00 = 3.759,50.
    QVERIFY(page.findText(QStringLiteral("5,60")));
    QVERIFY(page.findText(QStringLiteral("Prezzo medio vend.")));
    QVERIFY(page.findText(QStringLiteral("Situazione Magazzino del  ") + QDate::currentDate().toString("dd/MM/yyyy")
                          + QStringLiteral(" - valori a prezzo di vendita")));
    QVERIFY(page.findText(QStringLiteral("Valore Magazzino    3.759,50")));
    // Switching the basis leaves TOTALE as it was.
    QCOMPARE(test::text(w, QStringLiteral("TOTALE")), QStringLiteral("3753,5"));
    QVERIFY(test::enabled(w, QStringLiteral("stp")));

    // The chart takes the listing's place; "Nascondi Grafico" takes the place of "Grafico".
    auto* grafico = child<QPushButton>(w, QStringLiteral("SSCommand1"));
    // This position is recorded so the test can check that "nascondi" later appears in exactly the
    // same spot.
    const QPoint where = grafico->mapTo(w, QPoint(0, 0));
    QVERIFY(test::click(w, QStringLiteral("SSCommand1")));
    QVERIFY(child<QScrollArea>(w, QStringLiteral("MSChart1"))->isVisible());
    QVERIFY(!child<QScrollArea>(w, QStringLiteral("antebase"))->isVisible());
    QVERIFY(!grafico->isVisible());
    auto* nascondi = child<QPushButton>(w, QStringLiteral("nascondi"));
    QVERIFY(nascondi->isVisible());
    QCOMPARE(nascondi->mapTo(w, QPoint(0, 0)), where);
    const RecordedPage chart = inv->paginaGrafico();
    // The chart shown in the window draws as many operations as the page returned by
    // paginaGrafico.
    QCOMPARE(child<PrintPreviewPage>(w, QStringLiteral("grafico"))->page().ops.size(), chart.ops.size());
    // Two articles of the same name stay two bars.
    QVERIFY(chart.findText(QStringLiteral("Vite")));
    // The second article named "Vite" gets a numbered label, so it is not merged into the first
    // bar.
    QVERIFY(chart.findText(QStringLiteral("Vite (2)")));
    // Shown at its real size and as high as its room: the labels read at their printed size and
    // none is cut off below the view.
    auto* shownChart = child<PrintPreviewPage>(w, QStringLiteral("grafico"));
    // A zoom of 1.0 with a height within the viewport means the labels are shown at their printed
    // size and none is cut off.
    QCOMPARE(shownChart->zoom(), 1.0);
    QVERIFY(shownChart->height() <= child<QScrollArea>(w, QStringLiteral("MSChart1"))->viewport()->height());
    QCOMPARE(chart.findText(QStringLiteral("Vite"))->font.points, kLabelPoints);
    QVERIFY(test::click(w, QStringLiteral("stampaGrafico")));
    QCOMPARE(previews, 1);
    QCOMPARE(printed.size(), 1);
    // 297 × 210 is an A4 page in landscape, in millimetres.
    QCOMPARE(printed[0].size, QSizeF(297, 210));
    QVERIFY(printed[0].findText(QStringLiteral("Batteria")));
    QVERIFY(test::click(w, QStringLiteral("nascondi")));
    QVERIFY(child<QScrollArea>(w, QStringLiteral("antebase"))->isVisible());
    QVERIFY(!child<QScrollArea>(w, QStringLiteral("MSChart1"))->isVisible());
    QVERIFY(grafico->isVisible());

    // "Stampa" of the cost basis reads the archive again and sends its listing to the preview.
    QVERIFY(f.db().exec("UPDATE MAGAZZINO_EURO SET QT_PRESENTE = '20' WHERE CODICE = 'A01'"));
    const qint64 afterUpdate = changes(f.db());
    QVERIFY(test::click(w, QStringLiteral("SSCommand3")));
    QCOMPARE(previews, 2);
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed[0].size, QSizeF(297, 210));
    // The print reads the new quantity again: 20×2,60 + 3×8,00 = 76,00.
    QVERIFY(printed[0].findText(QStringLiteral("Valore Magazzino    76,00")));
    QVERIFY(printed[0].findText(QStringLiteral("Codice Articolo")));
    QCOMPARE(f.messages().shown.size(), 0);
    QCOMPARE(changes(f.db()), afterUpdate);
    QVERIFY(afterUpdate == before + 1);
    delete w;
}

// Checks the history grid's columns, its rows in table order and sorted by code, and that its
// column widths are remembered.
void TestInventario::historyGrid()
{
    test::Fixture f;
    fill(f.db());
    const qint64 before = changes(f.db());
    QPointer<WorkWindow> w = test::open(QStringLiteral("movintario"));
    auto* grid = child<QTableView>(w, QStringLiteral("DBGrid_movim_inventario"));
    QAbstractItemModel* m = grid->model();
    QCOMPARE(m->columnCount(), 20);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Codice  Articolo"));
    QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Prezzo di costo"));
    const auto column = [&](int c) {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, c).data().toString();
        return out;
    };
    // Before sorting, the rows follow the order in which fill inserted them.
    QCOMPARE(column(0), (QStringList{"B02", "A01", "A01", "C03"}));
    QCOMPARE(column(6), (QStringList{"1.234,50", "5,00", "6,00", "2,00"}));
    QVERIFY(test::click(w, QStringLiteral("SSCommand1")));
    // After sorting by code, the two A01 lines come first, the one dated 15/01/2024 ahead of the
    // one dated 01/03/2024.
    QCOMPARE(column(0), (QStringList{"A01", "A01", "B02", "C03"}));
    // Dates stored in ISO form are shown here as dd/MM/yyyy.
    QCOMPARE(column(14), (QStringList{"15/01/2024", "01/03/2024", "01/02/2024", "05/05/2023"}));

    // Its column widths are remembered.
    grid->setColumnWidth(2, 333);
    // Closing the window must succeed, so the width set above can be restored when the window is
    // opened again.
    QVERIFY(w->closeWindow());
    test::settle();
    QPointer<WorkWindow> again = test::open(QStringLiteral("movintario"));
    QCOMPARE(child<QTableView>(again, QStringLiteral("DBGrid_movim_inventario"))->columnWidth(2), 333);
    // Opening, sorting and resizing leave the archive untouched.
    QCOMPARE(changes(f.db()), before);
    delete again;
}

QTEST_MAIN(TestInventario)
#include "test_inventario.moc"
