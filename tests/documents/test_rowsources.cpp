// New rows: labour hours at the hourly rate, and an article with its price lists.

#include "documents/rowsources.h"
#include "frame/parameters/parametersstore.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

class TestRowSources : public QObject {
    Q_OBJECT
private slots:
    void labour_data();
    void labour();
    void article();
    void newRowRate_data();
    void newRowRate();
};

void TestRowSources::labour_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("description");

    QTest::newRow("2.5 hours at 30") << "2.5" << "30" << "75,00" << "Manodopera        ORE 2.5 X 30";
    QTest::newRow("2,5 hours at 30") << "2,5" << "30" << "75,00" << "Manodopera        ORE 2,5 X 30";
    QTest::newRow("1.5 hours at 30,50") << "1.5" << "30,50" << "45,75" << "Manodopera        ORE 1.5 X 30,50";
    QTest::newRow("rounded to cents, tie to even") << "0,25" << "30,50" << "7,62" << "Manodopera        ORE 0,25 X 30,50";
    QTest::newRow("empty hours") << "" << "30" << "0,00" << "Manodopera";
    QTest::newRow("unreadable hours") << "due" << "30" << "0,00" << "Manodopera";
    // Hours are never thousands: a full stop is the decimal point.
    QTest::newRow("1.250 hours are one and a quarter") << "1.250" << "30" << "37,50" << "Manodopera        ORE 1.250 X 30";
    QTest::newRow("1,250 hours") << "1,250" << "30" << "37,50" << "Manodopera        ORE 1,250 X 30";
    QTest::newRow("two full stops unreadable") << "1.250.5" << "30" << "0,00" << "Manodopera";
}

void TestRowSources::labour()
{
    QFETCH(QString, hours);
    QFETCH(QString, rate);
    QFETCH(QString, price);
    QFETCH(QString, description);

    const DocumentRow r = labourRow(hours, rate, QStringLiteral(" MAN "), Decimal(22));
    QCOMPARE(r.unitPriceText(), price);
    QCOMPARE(r.description, description);
    QCOMPARE(r.code, QStringLiteral("MAN"));
    QCOMPARE(r.quantityText(), QStringLiteral("1"));
    QCOMPARE(r.rateText(), QStringLiteral("22"));

    // at the parameters' rate and labour code
    Parameters p;
    p.texts.tariffaOraria = rate;
    p.codiceManodopera = QStringLiteral("MAN");
    QCOMPARE(labourRow(hours, p, Decimal(22)), r);
}

void TestRowSources::newRowRate_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("articleFirst");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the chosen slot by default") << "10" << "22" << false << "22";
    QTest::newRow("the article's own rate, a slot") << "10" << "22" << true << "10";
    QTest::newRow("the article's own rate, not a slot") << "5" << "22" << true << "22";
    QTest::newRow("no own rate") << "" << "22" << true << "22";
    QTest::newRow("no chosen rate") << "10" << "" << false << "10";
}

void TestRowSources::newRowRate()
{
    QFETCH(QString, own);
    QFETCH(QString, chosen);
    QFETCH(bool, articleFirst);
    QFETCH(QString, expected);

    const auto rate = [](const QString& t) { return t.isEmpty() ? std::optional<Decimal>() : Decimal::parse(t); };
    const SlotRates slotRates{Decimal(22), Decimal(10), Decimal(4), Decimal(0)};
    const std::optional<Decimal> r = qv::newRowRate(rate(own), rate(chosen), slotRates, articleFirst);
    QCOMPARE(r ? r->toCanonical() : QString(), expected);
}

void TestRowSources::article()
{
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ARTICOLI_EURO (CODICE, DESCR_ESTESA, ALIQUOTA_IVA, IMPONIBILE, IMPONIBILE1, IMPONIBILE2) "
        "VALUES ('con01 ', 'Condensatore 10uF', '', '1.234,35', '0,125', '')")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ARTICOLI_EURO (CODICE, DESCR_ESTESA, ALIQUOTA_IVA, IMPONIBILE) VALUES ('RES01', 'Resistenza', '10', '2')")));

    const auto con = readArticlePrices(f.db(), QStringLiteral("CON01"));
    QVERIFY(con);
    QVERIFY(!con->rate);
    // the quote adds it without a rate, the invoice with the chosen slot's
    DocumentRow r = articleRow(*con);
    QCOMPARE(r.code, QStringLiteral("con01"));
    QCOMPARE(r.description, QStringLiteral("Condensatore 10uF"));
    QCOMPARE(r.unitPriceText(), QStringLiteral("1.234,35"));
    QVERIFY(!r.rate);
    QCOMPARE(articleRow(*con, 0, Decimal(22)).rateText(), QStringLiteral("22"));
    // price lists: a list with a price replaces the row's price, an empty one leaves it
    QVERIFY(applyPriceList(r, *con, 1));
    QCOMPARE(r.unitPriceText(), QStringLiteral("0,125"));
    QVERIFY(!applyPriceList(r, *con, 2));
    QCOMPARE(r.unitPriceText(), QStringLiteral("0,125"));

    const auto res = readArticlePrices(f.db(), QStringLiteral("res01"));
    QVERIFY(res);
    QCOMPARE(articleRow(*res, 0, Decimal(4)).rateText(), QStringLiteral("10"));
    QVERIFY(!readArticlePrices(f.db(), QStringLiteral("ZZZ")));
}

QTEST_GUILESS_MAIN(TestRowSources)
#include "test_rowsources.moc"
