// The VAT of an amount at a rate: three decimals first, a third decimal of 5 or more goes up.

#include "documents/taxrules.h"

#include <QtTest>

using qv::Decimal;

namespace {

Decimal dec(const char* canonical)
{
    return *Decimal::parseCanonical(QString::fromLatin1(canonical));
}

} // namespace

class TestTaxRules : public QObject {
    Q_OBJECT
private slots:
    void vat_data();
    void vat();
};

// ---- VAT ------------------------------------------------------------------------------------

void TestTaxRules::vat_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("vat");

    QTest::newRow("10,00 at 22") << "10" << 22 << "2.2";
    QTest::newRow("12,25 at 20") << "12.25" << 20 << "2.45";
    QTest::newRow("1,25 at 10: third decimal 5 goes up") << "1.25" << 10 << "0.13";
    QTest::newRow("0,34 at 22: 0,0748 becomes 0,075") << "0.34" << 22 << "0.08";
    QTest::newRow("2,37 at 22") << "2.37" << 22 << "0.52";
    QTest::newRow("10,25 at 22") << "10.25" << 22 << "2.26";
    QTest::newRow("1,69 at 5: 0,0845 becomes 0,084") << "1.69" << 5 << "0.08";
    QTest::newRow("81,97 at 22") << "81.97" << 22 << "18.03";
    QTest::newRow("117 at 20") << "117" << 20 << "23.4";
    QTest::newRow("rate 0") << "123.45" << 0 << "0";
    QTest::newRow("amount 0") << "0" << 22 << "0";
    QTest::newRow("large amount") << "123456.78" << 22 << "27160.49";
    // a negative amount: the VAT of its absolute value with the sign restored
    QTest::newRow("negative, third decimal 5") << "-1.25" << 10 << "-0.13";
    QTest::newRow("negative 0,34 at 22") << "-0.34" << 22 << "-0.08";
    QTest::newRow("negative, third decimal below 5") << "-10" << 22 << "-2.2";
}

void TestTaxRules::vat()
{
    QFETCH(QString, amount);
    QFETCH(int, rate);
    QFETCH(QString, vat);
    const Decimal v = qv::calcolaIva(dec(amount.toLatin1().constData()), Decimal(rate));
    QCOMPARE(v.toCanonical(), vat);
}

QTEST_GUILESS_MAIN(TestTaxRules)
#include "test_taxrules.moc"
