// The Access reader on a real archive. No Access file can be written here and none is shipped,
// so this runs only when QUARVELLO_TEST_MDB names an .mdb file.

#include "maintenance/importsource.h"

#include <QtTest>

using namespace qv;

class TestImportAccess : public QObject {
    Q_OBJECT
private slots:
    void readsEveryUserTable();
};

void TestImportAccess::readsEveryUserTable()
{
    const QString path = qEnvironmentVariable("QUARVELLO_TEST_MDB");
    if (path.isEmpty())
        QSKIP("QUARVELLO_TEST_MDB does not name an .mdb file: the Access reader is not tried");
    QString error;
    auto src = openAccessSource(path, &error);
    QVERIFY2(src, qPrintable(error));
    const QStringList tables = src->tables();
    QVERIFY(!tables.isEmpty());
    for (const QString& t : tables) {
        QVERIFY2(!t.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive), qPrintable(t));
        QVERIFY2(src->openTable(t), qPrintable(src->error()));
        const int fields = src->fields().size();
        QVERIFY(fields > 0);
        qint64 rows = 0;
        QVariantList row;
        while (src->next(&row)) {
            QCOMPARE(row.size(), fields);
            ++rows;
        }
        QCOMPARE(rows, src->rowCount());
    }
}

QTEST_GUILESS_MAIN(TestImportAccess)
#include "test_importaccess.moc"
