// The towns archive: built from the shipped data file, looked up by name, extended by the user.

#include "masterdata/towns/towns.h"
#include "platform/database.h"
#include "platform/datafolder.h"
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
    void olderArchiveUpgradedInPlace();
    void placesOfTheSameName();
    void placeCodeKnownByTheArchive();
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
    QTest::newRow("same name twice: table order") << "Castro" << "Castro|24063|BG" << "C337";
    QTest::newRow("renamed: the new name") << "Calliano Monferrato" << "Calliano Monferrato|14031|AT" << "B418";
    QTest::newRow("created since 2020") << "Setteville" << "Setteville|32031|BL" << "M437";
    QTest::newRow("created, postal code unknown") << "Misiliscemi" << "Misiliscemi||TP" << "M432";
    QTest::newRow("merged away: a code, no town") << "Bardello" << "" << "A645";
    QTest::newRow("foreign state: a code, no town") << "francia" << "" << "Z110";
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
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM COMUNI")).toInt(), 7897);
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM codicefiscale")).toInt(), 7896 + 1953 + 222);
    QCOMPARE(db->userVersion(), 2);
}

// An archive that an older version built (the towns of 2020, no dates, shipped and added towns
// alike unmarked) is brought up to date where it is: the towns merged away leave the towns list,
// the new ones come, and what the user added stays.
void TestTowns::olderArchiveUpgradedInPlace()
{
    test::Fixture f;
    const QString path = f.dir() + QStringLiteral("/comuni.db");
    {
        QString error;
        std::unique_ptr<Database> db = Database::open(path, Database::OpenMode::ReadWriteCreate, &error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(db->execScript(QStringLiteral(
            "CREATE TABLE COMUNI (citta TEXT(50) COLLATE NOCASE, cap TEXT(5) COLLATE NOCASE, prov TEXT(2) COLLATE NOCASE);"
            "CREATE TABLE codicefiscale (CITTA TEXT(50) COLLATE NOCASE, CodiceFiscale TEXT(4) COLLATE NOCASE);"
            "CREATE INDEX IX_codicefiscale_CITTA ON codicefiscale (CITTA);"
            "CREATE INDEX IX_COMUNI_citta ON COMUNI (citta);")));
        // Shipped: a town merged away, a renamed one, one still there; then two of the user's,
        // one of them a town that exists since.
        for (const QStringList& t : {QStringList{"Bardello", "21020", "VA", "A645"}, {"Calliano", "14031", "AT", "B418"},
                                     {"Roma", "00118", "RM", "H501"}}) {
            QVERIFY(db->exec(QStringLiteral("INSERT INTO COMUNI VALUES (?, ?, ?)"), {t[0], t[1], t[2]}));
            QVERIFY(db->exec(QStringLiteral("INSERT INTO codicefiscale VALUES (?, ?)"), {t[0], t[3]}));
        }
        QVERIFY(db->exec(QStringLiteral("INSERT INTO COMUNI VALUES ('Borgo d''Arda Nuova', '29010', 'PC')")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO COMUNI VALUES ('Setteville', '32038', 'BL')")));
        QVERIFY(db->setUserVersion(1));
    }

    QString error;
    QVERIFY2(ensureTownArchives(&error), qPrintable(error));
    QVERIFY(!findTown(QStringLiteral("Bardello")));
    QVERIFY(findTown(QStringLiteral("Bardello con Malgesso e Bregano")));
    QCOMPARE(findTown(QStringLiteral("Calliano"))->prov, QStringLiteral("TN"));
    QCOMPARE(findTown(QStringLiteral("Borgo d'Arda Nuova"))->cap, QStringLiteral("29010"));
    QCOMPARE(findTown(QStringLiteral("Setteville"))->cap, QStringLiteral("32038"));   // the user's, first
    QCOMPARE(townCode(QStringLiteral("Bardello")), QStringLiteral("A645"));

    closeTownArchives();
    std::unique_ptr<Database> db = Database::open(path, Database::OpenMode::ReadOnly, &error);
    QVERIFY2(db, qPrintable(error));
    QCOMPARE(db->userVersion(), 2);
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM COMUNI WHERE citta = 'Roma'")).toInt(), 1);
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM COMUNI")).toInt(), 7896 + 2);
    QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM COMUNI WHERE FORNITO = 0")).toInt(), 2);
}

// A name of several places: every one, with the dates its code was valid.
void TestTowns::placesOfTheSameName()
{
    test::Fixture f;
    const std::vector<PlaceCode> p = placeCodes(QStringLiteral("SOVIZZO"));
    QCOMPARE(p.size(), size_t(2));
    QCOMPARE(p[0].codice, QStringLiteral("I879"));
    QCOMPARE(p[0].al, QDate(2024, 1, 22));
    QVERIFY(!p[0].current);
    QCOMPARE(p[1].codice, QStringLiteral("M436"));
    QCOMPARE(p[1].dal, QDate(2024, 1, 22));
    QVERIFY(!p[1].al.isValid());
    QVERIFY(p[1].current);
    QVERIFY(placeCodes(QStringLiteral("Atlantide")).empty());
}

// A code of any place, former or foreign, is known; one of no place is not; without an archive
// nothing can be told.
void TestTowns::placeCodeKnownByTheArchive()
{
    {
        test::Fixture f;
        QCOMPARE(placeCodeKnown(QStringLiteral("H501")), std::optional<bool>(true));
        QCOMPARE(placeCodeKnown(QStringLiteral("a645")), std::optional<bool>(true));
        QCOMPARE(placeCodeKnown(QStringLiteral("Z110")), std::optional<bool>(true));
        QCOMPARE(placeCodeKnown(QStringLiteral("Z999")), std::optional<bool>(false));
    }
    closeTownArchives();
    DataFolder::set(QString());
    QCOMPARE(placeCodeKnown(QStringLiteral("Z999")), std::nullopt);
}

QTEST_GUILESS_MAIN(TestTowns)
#include "test_towns.moc"
