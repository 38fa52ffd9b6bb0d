// The price rows of an article: the chain from cost, mark-up and discount or from a rounded
// total to the taxable price, its VAT, total and price; what typing the cost and choosing a
// VAT rate do to every row. Exact decimals throughout. The rules show nothing themselves: their
// messages come back in the step.

#include "platform/messages.h"
#include "warehouse/pricerows.h"

#include <QtTest>

using namespace qv;

class TestPriceRows : public QObject {
    Q_OBJECT
private slots:
    void init() { Messages::setInstance(&m_messages); m_messages.clear(); }
    void cleanup() { Messages::setInstance(nullptr); }

    void markupChain_data();
    void markupChain();
    void lastKeyDecidesTheRounding_data();
    void lastKeyDecidesTheRounding();
    void roundedTotal_data();
    void roundedTotal();
    void costAsTaxable_data();
    void costAsTaxable();
    void zeroMarkupEmptiesCost();
    void vatRateAsksForTheCost();

private:
    ScriptedMessages m_messages;
};

// The cost typed, then the mark-up, then the discount of one row, as the keys arrive.
void TestPriceRows::markupChain_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("taxable");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("total");

    QTest::newRow("mark-up and discount") << "100" << "30" << "10" << "20" << "117,00" << "23,40" << "140,40";
    // 135.802,458 exactly; single precision would have lost the cents
    QTest::newRow("large cost") << "123.456,78" << "10" << "0" << "22" << "135.802,46" << "29.876,54" << "165.679,00";
    QTest::newRow("below one gets a leading zero") << "0,40" << "25" << "0" << "22" << "0,50" << "0,11" << "0,61";
    QTest::newRow("no VAT rate") << "10" << "50" << "0" << "" << "15,00" << "0,00" << "15,00";
}

void TestPriceRows::markupChain()
{
    QFETCH(QString, cost);
    QFETCH(QString, markup);
    QFETCH(QString, discount);
    QFETCH(QString, rate);
    QFETCH(QString, taxable);
    QFETCH(QString, vat);
    QFETCH(QString, total);

    const int row = 3;
    PriceSheet s;
    s.aliquota = rate;
    s.costo = cost;
    QVERIFY(!costKeyed(s).stopped);
    s.righe[row].ricarico = markup;
    QVERIFY(!markupKeyed(s, row).stopped);
    s.righe[row].sconto = discount;
    discountKeyed(s, row);

    const PriceRow& r = s.righe[row];
    QCOMPARE(r.imponibile, taxable);
    QCOMPARE(r.importoIva, vat);
    QCOMPARE(r.totaleIvato, total);
    QCOMPARE(r.prezzoVendita, total);
    QVERIFY(m_messages.shown.isEmpty());
}

// The same mark-up and discount give the key's own arithmetic: a key in the mark-up leaves the
// discounted price unrounded, a key in the discount rounds it to 6 decimals first.
void TestPriceRows::lastKeyDecidesTheRounding_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<bool>("markupLast");
    QTest::addColumn<QString>("taxable");

    // 801,107142 x 0,42 = 336,46499964
    QTest::newRow("mark-up after the discount") << "537,6558" << true << "336,46";
    QTest::newRow("discount after the mark-up") << "537,6558" << false << "336,47";
    QTest::newRow("no tie, both keys agree") << "100" << true << "62,58";
}

void TestPriceRows::lastKeyDecidesTheRounding()
{
    QFETCH(QString, cost);
    QFETCH(bool, markupLast);
    QFETCH(QString, taxable);

    PriceSheet s;
    s.aliquota = "22";
    s.costo = cost;
    costKeyed(s);
    PriceRow& r = s.righe[1];
    if (markupLast) {
        r.sconto = "58";
        discountKeyed(s, 1);
        r.ricarico = "49";
        markupKeyed(s, 1);
    } else {
        r.ricarico = "49";
        markupKeyed(s, 1);
        r.sconto = "58";
        discountKeyed(s, 1);
    }
    QCOMPARE(r.imponibile, taxable);
}

void TestPriceRows::roundedTotal_data()
{
    QTest::addColumn<QString>("rounded");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("taxable");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("total");

    // the VAT of 81,97 is 18,0334
    QTest::newRow("100 at 22") << "100" << "22" << "81,97" << "18,03" << "100,00";
    QTest::newRow("large amount keeps its cents")
        << "12.345.678,91" << "22" << "10.119.408,94" << "2.226.269,97" << "12.345.678,91";
    QTest::newRow("empty") << "" << "22" << "0,00" << "0,00" << "0,00";
}

void TestPriceRows::roundedTotal()
{
    QFETCH(QString, rounded);
    QFETCH(QString, rate);
    QFETCH(QString, taxable);
    QFETCH(QString, vat);
    QFETCH(QString, total);

    PriceSheet s;
    s.aliquota = rate;
    s.righe[0].arrotondamento = rounded;
    roundedTotalKeyed(s, 0);
    QCOMPARE(s.righe[0].imponibile, taxable);
    QCOMPARE(s.righe[0].importoIva, vat);
    QCOMPARE(s.righe[0].totaleIvato, total);
}

void TestPriceRows::costAsTaxable_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("taxable");   // of every row; empty when refused
    QTest::addColumn<QString>("total");     // at 22 %

    QTest::newRow("whole") << "12" << "12,00" << "14,64";
    QTest::newRow("one decimal kept") << "12,5" << "12,5" << "15,25";
    QTest::newRow("third decimal 5 raises") << "12,3456" << "12,35" << "15,07";
    QTest::newRow("third decimal 4 cuts") << "12,3449" << "12,34" << "15,06";
    QTest::newRow("thousands typed") << "1.234,5" << "1234,5" << "1.506,09";
    QTest::newRow("too high") << "1000000" << "" << "0";
}

void TestPriceRows::costAsTaxable()
{
    QFETCH(QString, cost);
    QFETCH(QString, taxable);
    QFETCH(QString, total);

    PriceSheet s;
    s.aliquota = "22";
    for (PriceRow& r : s.righe) {
        r.ricarico = "30";
        r.sconto = "5";
        r.imponibile = "99,00";
        r.arrotondamento = "120";
    }
    s.costo = cost;
    const PriceStep step = costKeyed(s);

    const bool refused = taxable.isEmpty();
    QCOMPARE(step.stopped, refused);
    QCOMPARE(step.focus, refused ? PriceFocus::Costo : PriceFocus::None);
    QCOMPARE(s.costo, refused ? QString() : cost);
    QCOMPARE(step.notice.text, refused ? QString("Importo troppo alto") : QString());
    if (refused)
        QCOMPARE(step.notice.icon, MsgIcon::Error);
    QVERIFY(m_messages.shown.isEmpty());
    for (int row = 0; row < kPriceRows; ++row) {
        const PriceRow& r = s.righe[row];
        QVERIFY(r.ricarico.isEmpty() && r.sconto.isEmpty());
        QCOMPARE(r.arrotondamento, QString("0"));
        QCOMPARE(r.prezzoVendita, total);
        if (!refused || row == 0)
            QCOMPARE(r.imponibile, taxable);
    }
}

void TestPriceRows::zeroMarkupEmptiesCost()
{
    for (const QString markup : {"0", ""}) {
        m_messages.clear();
        PriceSheet s;
        s.costo = "12,50";
        s.righe[2].ricarico = markup;
        s.righe[2].sconto = "7";
        s.righe[2].imponibile = "12,5";
        const PriceStep step = markupKeyed(s, 2);
        QVERIFY(step.stopped);
        QCOMPARE(step.focus, PriceFocus::Costo);
        QCOMPARE(step.notice.text, QString("Digitare il Costo articolo 12,50"));
        QVERIFY(s.costo.isEmpty());
        QCOMPARE(s.righe[2].sconto, QString("0"));
        QCOMPARE(s.righe[2].imponibile, QString("12,5"));
    }
}

void TestPriceRows::vatRateAsksForTheCost()
{
    PriceSheet s;
    s.aliquota = "22";
    s.costo = "10";
    costKeyed(s);
    PriceStep step = vatRateChosen(s, "10");
    QCOMPARE(s.aliquota, QString("10"));
    QCOMPARE(step.focus, PriceFocus::Costo);
    QCOMPARE(step.notice.text,
             QString("Per il corretto aggiornamento dell'Iva è necessario digitare il Costo articolo (10)"));
    QCOMPARE(step.notice.icon, MsgIcon::Information);
    QVERIFY(s.costo.isEmpty());

    // typing the cost again prices every row at the new rate
    s.costo = "10";
    costKeyed(s);
    QCOMPARE(s.righe[4].totaleIvato, QString("11,00"));

    // without a cost only the rate changes
    m_messages.clear();
    s.costo.clear();
    step = vatRateChosen(s, "4");
    QCOMPARE(step.focus, PriceFocus::None);
    QVERIFY(step.notice.empty());
    QVERIFY(m_messages.shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestPriceRows)
#include "test_pricerows.moc"
