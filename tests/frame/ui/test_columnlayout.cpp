// Remembered column widths on real grids: a window's grids saved on closing and restored
// on activation, by their names, through quarvello.ini.

#include "frame/ui/columnlayout_ui.h"
#include "platform/datafolder.h"
#include "platform/inifile.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace qv;

class TestColumnLayout : public QObject {
    Q_OBJECT
private slots:
    void savedGridsComeBackWithTheirWidths();
};

void TestColumnLayout::savedGridsComeBackWithTheirWidths()
{
    QTemporaryDir dir;
    DataFolder::set(dir.path());

    // The window as it was: a remembered grid of 5 columns, and a grid that is not remembered.
    {
        QWidget window;
        auto* grid = new QTableWidget(2, 5, &window);
        grid->setObjectName(QStringLiteral("DBGrid1_p_nota"));
        grid->horizontalHeader()->setStretchLastSection(false);
        for (int i = 0; i < 5; ++i)
            grid->horizontalHeader()->resizeSection(i, 40 + 10 * i);
        auto* other = new QTableWidget(2, 2, &window);
        other->setObjectName(QStringLiteral("FISCALE"));
        QVERIFY(SALVA_COLONNE(&window));
    }
    QCOMPARE(LEGGI_INI(QStringLiteral("DBGrid1_p_nota"), QStringLiteral("COL4")), QStringLiteral("80"));
    QVERIFY(!IniFile(IniFile::programIniPath()).contains(QStringLiteral("FISCALE"), QStringLiteral("COLONNE")));

    // A later version of the window with 7 columns, as a tree.
    QWidget window;
    auto* grid = new QTreeWidget(&window);
    grid->setObjectName(QStringLiteral("DBGrid1_p_nota"));
    grid->setColumnCount(7);
    grid->header()->setStretchLastSection(false);
    for (int i = 0; i < 7; ++i)
        grid->header()->resizeSection(i, 33);
    CARICA_COLONNE(&window);
    QList<int> widths;
    for (int i = 0; i < 7; ++i)
        widths.append(grid->header()->sectionSize(i));
    QCOMPARE(widths, (QList<int>{40, 50, 60, 70, 80, 33, 33}));
}

QTEST_MAIN(TestColumnLayout)
#include "test_columnlayout.moc"
