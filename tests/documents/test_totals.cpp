// The totals of a document: each row's taxable amount, VAT and total, the four VAT slots, the
// customer discount of quotes and the invoice's own row discounts; reading typed cells.

#include "documents/totals.h"

#include <QtTest>

using namespace qv;

namespace {

Decimal num(const QString& italian)
{
    return readStoredNumber(italian);
}

DocumentRow row(const QString& q, const QString& p, const QString& sc, const QString& rate,
                const QString& description = QStringLiteral("riga"))
{
    DocumentRow r;
    r.quantity = num(q);
    r.unitPrice = num(p);
    r.discount = num(sc);
    r.rate = readStoredRate(rate);
    r.code = QStringLiteral("C1");
    r.description = description;
    return r;
}

SlotRates rates(std::initializer_list<int> rates)
{
    SlotRates s;
    int i = 0;
    for (int r : rates)
        s[size_t(i++)] = Decimal(r);
    return s;
}

TotalsInput input(std::vector<DocumentRow> rows, SlotRates rates = rates({22, 10, 4, 0}))
{
    TotalsInput in;
    in.rows = std::move(rows);
    in.slotRates = rates;
    return in;
}

} // namespace

class TestTotals : public QObject {
    Q_OBJECT
private slots:
    void oneRow_data();
    void oneRow();
    void emptyCellsAreZeroNotThePreviousRow();
    void slotsAndTotals();
    void customerDiscount();
    void sameRateInTwoSlots();
    void tooLarge();
    void cellReadings_data();
    void cellReadings();
};

// One row through the engine: the cells it shows and its slot (-1: none).
void TestTotals::oneRow_data()
{
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("p");
    QTest::addColumn<QString>("sc");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("taxable");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("slot");

    QTest::newRow("2 x 10 less 10 % at 22") << "2" << "10" << "10" << "22" << "18,00" << "3,96" << "21,96" << 0;
    QTest::newRow("1,25 at 10: VAT 0,13") << "1" << "1,25" << "0" << "10" << "1,25" << ",13" << "1,38" << 1;
    QTest::newRow("0,34 at 22: VAT 0,08") << "1" << "0,34" << "0" << "22" << "0,34" << ",08" << "0,42" << 0;
    QTest::newRow("2,37 at 22") << "1" << "2,37" << "0" << "22" << "2,37" << ",52" << "2,89" << 0;
    QTest::newRow("10,25 at 22") << "1" << "10,25" << "0" << "22" << "10,25" << "2,26" << "12,51" << 0;
    QTest::newRow("taxable tie goes to even: 0,125") << "1" << "0,125" << "0" << "0" << "0,12" << ",00" << "0,12" << 3;
    QTest::newRow("taxable tie goes to even: 0,135") << "1" << "0,135" << "0" << "0" << "0,14" << ",00" << "0,14" << 3;
    QTest::newRow("discount 12,5 %") << "1" << "100" << "12,5" << "22" << "87,50" << "19,25" << "106,75" << 0;
    QTest::newRow("150.000,01 at 22") << "1" << "150.000,01" << "0" << "22" << "150.000,01" << "33.000,00"
                                      << "183.000,01" << 0;
    QTest::newRow("negative keeps its sign") << "1" << "-1,25" << "0" << "10" << "-1,25" << "-,13" << "-1,38" << 1;
    QTest::newRow("negative quantity") << "-2" << "10" << "0" << "22" << "-20,00" << "-4,40" << "-24,40" << 0;
    QTest::newRow("rate of no slot: its own rate") << "1" << "100" << "0" << "7" << "100,00" << "7,00" << "107,00" << -1;
    QTest::newRow("no rate: 0 %, no slot") << "3" << "2,5" << "0" << "" << "7,50" << ",00" << "7,50" << -1;
    QTest::newRow("quantity 2,5: 8,325 goes to even") << "2,5" << "3,33" << "0" << "4" << "8,32" << ",33" << "8,65" << 2;
}

void TestTotals::oneRow()
{
    QFETCH(QString, q);
    QFETCH(QString, p);
    QFETCH(QString, sc);
    QFETCH(QString, rate);
    QFETCH(QString, taxable);
    QFETCH(QString, vat);
    QFETCH(QString, total);
    QFETCH(int, slot);

    const Totals t = computeTotals(input({row(q, p, sc, rate)}));
    QVERIFY(t.ok());
    const auto cells = t.rows.at(0).cells();
    QCOMPARE(cells[4], taxable);
    QCOMPARE(cells[5], vat);
    QCOMPARE(cells[6], total);
    QCOMPARE(t.rows.at(0).slot.value_or(-1), slot);
    QCOMPARE(cells[7], rate);
    // every amount shown reads back as the amount computed, sign included
    QCOMPARE(num(cells[4]), t.rows.at(0).taxable);
    QCOMPARE(num(cells[5]), t.rows.at(0).vat);
    QCOMPARE(num(cells[6]), t.rows.at(0).total);
    // the document total is always the taxable total plus the VAT total
    QCOMPARE(t.total, t.taxable + t.vat);
}

void TestTotals::emptyCellsAreZeroNotThePreviousRow()
{
    const Totals t = computeTotals(input({row("2", "10", "0", "22"), row("", "", "0", "22")}));
    QCOMPARE(t.rows.at(1).taxable, Decimal(0));
    QCOMPARE(t.rows.at(1).cells()[0], QStringLiteral("0"));
    QCOMPARE(t.total, num("24,40"));
}

void TestTotals::slotsAndTotals()
{
    TotalsInput in = input({row("1", "100", "0", "22"), row("1", "1,25", "0", "10"), row("1", "-1,25", "0", "10"),
                            row("1", "50", "0", "7"), row("1", "10", "0", "22")});
    in.chosenSlot = 2;
    const Totals t = computeTotals(in);
    QVERIFY(t.ok());
    QVERIFY(t.vatSlots[0].used);
    QCOMPARE(t.vatSlots[0].rate, Decimal(22));
    QCOMPARE(t.vatSlots[0].taxable, num("110"));
    QCOMPARE(t.vatSlots[0].vat, num("24,20"));
    // +1,25 and -1,25 at 10 % cancel out, VAT included
    QVERIFY(t.vatSlots[1].used);
    QCOMPARE(t.vatSlots[1].taxable, Decimal(0));
    QCOMPARE(t.vatSlots[1].vat, Decimal(0));
    QVERIFY(!t.vatSlots[2].used);
    QVERIFY(!t.vatSlots[3].used);
    // the row at 7 % counts in the totals, in no slot
    QCOMPARE(t.taxableText(), QStringLiteral("160,00"));
    QCOMPARE(t.vatText(), QStringLiteral("27,70"));
    QCOMPARE(t.totalText(), QStringLiteral("187,70"));
    // the last row with a slot leaves its slot chosen
    QCOMPARE(t.chosenSlot, 0);

    // a row of no slot leaves the chosen slot as it was
    in.rows = {row("1", "50", "0", "7")};
    QCOMPARE(computeTotals(in).chosenSlot, 2);
    // an empty slot parameter is no slot, even for a row at 0 %
    in.rows = {row("1", "50", "0", "0")};
    in.slotRates = rates({22, 10, 4});
    QVERIFY(!computeTotals(in).rows.at(0).slot);
}

void TestTotals::customerDiscount()
{
    TotalsInput in = input({row("1", "100", "0", "22"), row("2", "10", "5", "22")});
    in.customerDiscount = num("12,5");

    const Totals quote = computeTotals(in);
    QCOMPARE(quote.rows.at(0).row.discount, num("12,5"));
    QCOMPARE(quote.rows.at(0).cells()[8], QStringLiteral("12,5"));
    QCOMPARE(quote.rows.at(0).cells()[4], QStringLiteral("87,50"));
    QCOMPARE(quote.rows.at(1).cells()[4], QStringLiteral("17,50"));

    in.options = TotalsOptions::invoice();
    const Totals invoice = computeTotals(in);
    QCOMPARE(invoice.rows.at(0).cells()[8], QStringLiteral("0"));
    QCOMPARE(invoice.rows.at(0).cells()[4], QStringLiteral("100,00"));
    QCOMPARE(invoice.rows.at(1).cells()[8], QStringLiteral("5"));
    QCOMPARE(invoice.rows.at(1).cells()[4], QStringLiteral("19,00"));

    // while it is set, a row's own discount is refused
    QVERIFY(rowDiscountRefusal(in.customerDiscount)->startsWith(QStringLiteral("Impossibile cambiare lo sconto")));
    QVERIFY(!rowDiscountRefusal(Decimal(0)));

    // a customer discount of 0 leaves every row's own discount
    in.options = TotalsOptions::quote();
    in.customerDiscount = Decimal(0);
    QCOMPARE(computeTotals(in).rows.at(1).cells()[8], QStringLiteral("5"));
}

void TestTotals::sameRateInTwoSlots()
{
    const Totals t = computeTotals(input({row("1", "10", "0", "22")}, rates({22, 10, 22, 4})));
    QCOMPARE(t.rows.at(0).slot.value_or(-1), 2);
    QVERIFY(!t.vatSlots[0].used);
}

void TestTotals::tooLarge()
{
    const Totals fits = computeTotals(input({row("1", "999.999.999.999,99", "0", "0")}));
    QVERIFY(fits.ok());
    const Totals over = computeTotals(input({row("1", "999.999.999.999,99", "0", "22")}));
    QCOMPARE(over.error, QStringLiteral("Importo troppo alto"));
    const Totals sum = computeTotals(input({row("1", "600.000.000.000", "0", "0"), row("1", "600.000.000.000", "0", "0")}));
    QCOMPARE(sum.error, QStringLiteral("Importo troppo alto"));
}

// A typed cell into a row: what it becomes, or the message that refuses it.
void TestTotals::cellReadings_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // the cell's text afterwards (the old one when refused)
    QTest::addColumn<QString>("error");

    const int qt = int(RowColumn::Qt), price = int(RowColumn::Unitario), sc = int(RowColumn::Sconto),
              rate = int(RowColumn::IvaPerc);
    QTest::newRow("quantity with a full stop") << qt << "2.5" << "2,5" << "";
    QTest::newRow("quantity empty is 0") << qt << "" << "0" << "";
    QTest::newRow("quantity not a number") << qt << "due" << "1" << kMsgValoreNonValido;
    QTest::newRow("price grouped") << price << "1.234,5" << "1.234,50" << "";
    QTest::newRow("price keeps its decimals") << price << "0,125" << "0,125" << "";
    QTest::newRow("price negative") << price << "-3" << "-3,00" << "";
    QTest::newRow("price empty keeps the price") << price << "" << "7,00" << "";
    QTest::newRow("price above a million") << price << "1000000,01" << "7,00" << kMsgValoreTroppoAlto;
    QTest::newRow("discount 12,5") << sc << "12,5" << "12,5" << "";
    QTest::newRow("discount 100") << sc << "100" << "100" << "";
    QTest::newRow("discount above 100") << sc << "100,01" << "0" << kMsgScontoFuoriLimiti;
    QTest::newRow("discount negative") << sc << "-5" << "0" << kMsgScontoFuoriLimiti;
    QTest::newRow("rate 22") << rate << "22" << "22" << "";
    QTest::newRow("rate emptied") << rate << "" << "" << "";
    QTest::newRow("rate with decimals") << rate << "22,5" << "10" << kMsgAliquotaNonValida;
}

void TestTotals::cellReadings()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);

    DocumentRow r = row("1", "7", "0", "10");
    QCOMPARE(setCell(r, RowColumn(column), typed), error);
    const Totals t = computeTotals(input({r}));
    QCOMPARE(t.rows.at(0).cells()[size_t(column)], shown);
}

QTEST_GUILESS_MAIN(TestTotals)
#include "test_totals.moc"
