// The article history window driven as a user drives it: the lines in the grid, the search,
// "Elimina" of one line, and the column widths remembered from one opening to the next.

#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "platform/inifile.h"
#include "support/testsupport.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace qv {
void registerWarehouseWindows();
}

using namespace qv;

namespace {

QPointer<WorkWindow> open()
{
    QPointer<WorkWindow> w = createWindow(QStringLiteral("storico"));
    if (!w)
        qFatal("storico not registered");
    w->resize(1150, 720);
    w->show();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("storico not active");
    w->activate();
    return w;
}

QTableView* grid(QWidget* w)
{
    return w->findChild<QTableView*>(QStringLiteral("MOV_ARTICOLO_MAG"));
}

QString cell(QWidget* w, int row, int col)
{
    QAbstractItemModel* m = grid(w)->model();
    return m->data(m->index(row, col)).toString();
}

void click(QWidget* w, const char* name)
{
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(b && b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TestStorico : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerWarehouseWindows(); }
    void storicoDiUnArticolo();
};

void TestStorico::storicoDiUnArticolo()
{
    test::Fixture f;
    const QString insert = QStringLiteral(
        "INSERT INTO STORICO_MAG_EURO (CODICE, DESCRIZIONE, TOTALE_IVATO, PREZZO_VENDITA, CAUSALE_MOV, DATA_ULTIMO_MOV,"
        " QT_PRESENTE) VALUES (?, ?, ?, ?, ?, ?, ?)");
    QVERIFY(f.db().exec(insert, {"CAV01", "Cavo HDMI", "2", "3,05", "Carico per acquisto", "2024-03-12", "10"}));
    QVERIFY(f.db().exec(insert, {"CAV01", "Cavo HDMI", "2", "3,05", "Scarico per vendita Fatt. n.ro 7", "2024-04-02", "8"}));
    QVERIFY(f.db().exec(insert, {"ALI_2", "Alimentatore", "9", "15,00", "Carico manuale in Magazzino", "2024-05-20", "1"}));
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO MAGAZZINO_EURO (CODICE, QT_PRESENTE) VALUES ('CAV01', '8')")));

    QPointer<WorkWindow> w = open();
    QCOMPARE(grid(w)->model()->rowCount(), 3);
    QCOMPARE(grid(w)->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Prezzo_costo"));
    QCOMPARE(cell(w, 1, 4), QStringLiteral("Scarico per vendita Fatt. n.ro 7"));
    QCOMPARE(cell(w, 1, 5), QStringLiteral("02/04/2024"));

    // The search matches beginnings, the date as shown, and "_" as a character.
    auto* trova = w->findChild<QLineEdit*>(QStringLiteral("trova"));
    QTest::keyClicks(trova, QStringLiteral("cav"));
    QCOMPARE(grid(w)->model()->rowCount(), 2);
    trova->clear();
    QTest::keyClicks(trova, QStringLiteral("20/05"));
    QCOMPARE(grid(w)->model()->rowCount(), 1);
    QCOMPARE(cell(w, 0, 0), QStringLiteral("ALI_2"));
    trova->clear();
    QTest::keyClicks(trova, QStringLiteral("ALI_"));
    QCOMPARE(grid(w)->model()->rowCount(), 1);
    trova->clear();
    QTest::keyClicks(trova, QStringLiteral("CA_"));
    QCOMPARE(grid(w)->model()->rowCount(), 0);
    QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("cancell"))->isEnabled());
    trova->selectAll();
    QTest::keyClick(trova, Qt::Key_Backspace);
    QCOMPARE(grid(w)->model()->rowCount(), 3);

    // "Elimina" removes the chosen line only; the stock record stays.
    click(w, "avanti");
    QCOMPARE(grid(w)->currentIndex().row(), 1);
    click(w, "cancell");
    QCOMPARE(f.messages().lastText(), QStringLiteral("Confermi cancellazione "));
    QCOMPARE(grid(w)->model()->rowCount(), 2);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM STORICO_MAG_EURO WHERE CAUSALE_MOV LIKE 'Scarico%'")).toInt(), 0);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT QT_PRESENTE FROM MAGAZZINO_EURO")).toString(), QStringLiteral("8"));
    QCOMPARE(grid(w)->currentIndex().row(), 1);   // the following line is current
    QCOMPARE(cell(w, 1, 0), QStringLiteral("ALI_2"));

    // Column widths chosen by the user come back at the next opening; closing asks nothing.
    grid(w)->horizontalHeader()->resizeSection(4, 333);
    f.messages().clear();
    QVERIFY(w->closeWindow());
    QVERIFY(f.messages().shown.isEmpty());
    QCOMPARE(IniFile(IniFile::programIniPath()).value(QStringLiteral("MOV_ARTICOLO_MAG"), QStringLiteral("COL4")),
             QStringLiteral("333"));
    delete w;
    w = open();
    QCOMPARE(grid(w)->columnWidth(4), 333);
    delete w;
}

QTEST_MAIN(TestStorico)
#include "test_storico.moc"
