// The towns archive: built from the shipped data file, looked up by name, extended by the user.

#include "masterdata/towns/towns.h"
#include "platform/database.h"
#include "support/testsupport.h"

#include <QFileInfo>
#include <QtTest>

using namespace qv;

class TestTowns : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeTownArchives(); }
    void lookUp_data();
    void lookUp();
    void builtOnceUserTownsKept();
};

void TestTowns::lookUp_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("town");   // citta|cap|prov, empty when not found
    QTest::addColumn<QString>("code");

    QTest::newRow("apostrophe") << "L'Aquila" << "L'Aquila|67100|AQ" << "A345";
    QTest::newRow("two apostrophes") << "sant'agata de' goti" << "Sant'Agata de' Goti|82019|BN" << "I197";
    QTest::newRow("lower case, accent") << "forlì" << "Forlì|47121|FC" << "D704";
    QTest::newRow("accented capital") << "FORLÌ" << "Forlì|47121|FC" << "D704";
    QTest::newRow("CITTÀ DI CASTELLO") << "CITTÀ DI CASTELLO" << "Città di Castello|06012|PG" << "C745";
    QTest::newRow("several postal codes: the first") << "MILANO" << "Milano|20121|MI" << "F205";
    QTest::newRow("blanks around") << " Napoli " << "Napoli|80121|NA" << "F839";
    QTest::newRow("same name twice: table order") << "Calliano" << "Calliano|14031|AT" << "B418";
    QTest::newRow("no accent is another name") << "Forli" << "" << "";
    QTest::newRow("unknown") << "Atlantide" << "" << "";
    QTest::newRow("a quote in SQL") << "x' OR '1'='1" << "" << "";
}

void TestTowns::lookUp()
{
    QFETCH(QString, typed);
    QFETCH(QString, town);
    QFETCH(QString, code);
    test::Fixture f;
    const std::optional<Town> t = findTown(typed);
    const QString found = t ? QStringList{t->citta, t->cap, t->prov}.join(u'|') : QString();
    QCOMPARE(found, town);
    QCOMPARE(townCode(typed), code);
}

void TestTowns::builtOnceUserTownsKept()
{
    test::Fixture f;
    QString error;
    QVERIFY2(ensureTownArchives(&error), qPrintable(error));
    QVERIFY(QFileInfo::exists(f.dir() + QStringLiteral("/comuni.db")));
    QVERIFY(!findTown(QStringLiteral("Borgo d'Arda Nuova")));

    QVERIFY2(addTown({QStringLiteral("Borgo d'Arda Nuova"), QStringLiteral("29010"), QStringLiteral("pc")}, &error),
             qPrintable(error));
    QVERIFY(!addTown({QStringLiteral("  "), QStringLiteral("29010"), QStringLiteral("PC")}, &error));
    QVERIFY(!error.isEmpty());

    // The next start reuses the archive: the user's town is there, the shipped ones once.
    closeTownArchives();
    QVERIFY2(ensureTownArchives(&error), qPrintable(error));
    const std::optional<Town> t = findTown(QStringLiteral("BORGO D'ARDA NUOVA"));
    QVERIFY(t);
    QCOMPARE(t->cap, QStringLiteral("29010"));
    QCOMPARE(t->prov, QStringLiteral("pc"));
    QCOMPARE(townCode(QStringLiteral("Borgo d'Arda Nuova")), QString());   // no cadastral code of its own

    closeTownArchives();
    std::unique_ptr<Database> db = Database::open(f.dir() + QStringLiteral("/comuni.db"), Database::OpenMode::ReadOnly, &error);
    QVERIFY2(db, qPrintable(error));
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM COMUNI")).toInt(), 7905);
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM codicefiscale")).toInt(), 7904);
    QCOMPARE(db->userVersion(), 1);
}

QTEST_GUILESS_MAIN(TestTowns)
#include "test_towns.moc"
