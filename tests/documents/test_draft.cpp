// A document being composed: the customer discount put into every row and kept there once
// emptied, a row's own discount refused while the customer's is in force, the slot click that
// writes its rate into the row, labour hours on the row, and an amount out of range.

#include "documents/draft.h"

#include <QtTest>

using namespace qv;

namespace {

SlotRates rates()
{
    return {Decimal(22), Decimal(10), Decimal(4), Decimal(0)};
}

DocumentRow row(int q, const char* price, std::optional<int> rate = 22)
{
    DocumentRow r;
    r.quantity = Decimal(q);
    r.unitPrice = readStoredNumber(QString::fromLatin1(price));
    if (rate)
        r.rate = Decimal(*rate);
    r.description = QStringLiteral("riga");
    return r;
}

QStringList cells(const DocumentDraft& d, int r)
{
    QStringList out;
    for (const QString& c : d.totals().rows.at(size_t(r)).cells())
        out << c;
    return out;
}

} // namespace

class TestDraft : public QObject {
    Q_OBJECT
private slots:
    void customerDiscount();
    void slotClick();
    void labourHours();
    void outOfRange();
};

void TestDraft::customerDiscount()
{
    DocumentDraft d(rates());
    d.appendRow(row(2, "10"));
    QCOMPARE(cells(d, 0).mid(3, 6), (QStringList{"10,00", "20,00", "4,40", "24,40", "22", "0"}));

    // "12,5" is twelve and a half per cent, in every row.
    QVERIFY(d.setCustomerDiscount(QStringLiteral("12,5")).isEmpty());
    d.appendRow(row(1, "100"));
    QCOMPARE(cells(d, 0).at(8), QStringLiteral("12,5"));
    QCOMPARE(cells(d, 1).at(4), QStringLiteral("87,50"));

    // A row's own discount is refused while the customer's is in force; the row keeps 12,5.
    QCOMPARE(d.setCell(0, RowColumn::Sconto, QStringLiteral("5")), QString::fromUtf8(kMsgScontoCliente));
    QCOMPARE(cells(d, 0).at(8), QStringLiteral("12,5"));

    // Emptied: each row keeps the discount it last received, and may now take its own.
    QVERIFY(d.setCustomerDiscount(QString()).isEmpty());
    QCOMPARE(cells(d, 1).at(8), QStringLiteral("12,5"));
    QVERIFY(d.setCell(1, RowColumn::Sconto, QStringLiteral("5")).isEmpty());
    QCOMPARE(cells(d, 1).at(4), QStringLiteral("95,00"));

    // Beyond 100 or not a number: refused, the discount in force stays.
    QVERIFY(!d.setCustomerDiscount(QStringLiteral("150")).isEmpty());
    QVERIFY(!d.setCustomerDiscount(QStringLiteral("dieci")).isEmpty());
    QCOMPARE(d.customerDiscount(), Decimal(0));
}

void TestDraft::slotClick()
{
    DocumentDraft d(rates());
    d.appendRow(row(1, "10", std::nullopt));   // an article without a rate: no slot, 0 % VAT
    QCOMPARE(d.totals().rows[0].slot, std::nullopt);
    QCOMPARE(d.totals().total, Decimal(10));

    // A click on a slot without the VAT-cell mark only chooses it.
    d.chooseSlot(1);
    QCOMPARE(d.chosenSlot(), 1);
    QCOMPARE(d.rows()[0].rate, std::nullopt);

    // With the mark, the third rate goes into the row.
    d.chooseSlot(2, 0);
    QCOMPARE(d.rows()[0].rate, std::optional<Decimal>(Decimal(4)));
    QCOMPARE(d.totals().rows[0].slot, std::optional<int>(2));
    QCOMPARE(d.chosenRate(), std::optional<Decimal>(Decimal(4)));
    QCOMPARE(formatA(d.totals().total), QStringLiteral("10,40"));
}

void TestDraft::labourHours()
{
    DocumentDraft d(rates());
    DocumentRow labour = labourRow(QString(), QStringLiteral("30,50"), QStringLiteral("MAN"), Decimal(22));
    const int r = d.appendRow(labour);
    for (const auto& [hours, price] : {std::pair{"2.5", "76,25"}, std::pair{"2,5", "76,25"}, std::pair{"1.5", "45,75"},
                                       std::pair{"", "0,00"}}) {
        d.setLabourHours(r, QString::fromLatin1(hours), QStringLiteral("30,50"));
        QCOMPARE(cells(d, r).at(3), QString::fromLatin1(price));
        QCOMPARE(d.rows()[0].code, QStringLiteral("MAN"));
    }
}

void TestDraft::outOfRange()
{
    DocumentDraft d(rates());
    d.appendRow(row(999999, "999999", 0));
    QVERIFY(d.totals().ok());
    // Rows that take the total beyond what the program stores: reported, nothing to show.
    Document many = d.document();
    for (int i = 0; i < 2000; ++i)
        many.rows.push_back(row(999999, "999999"));
    d.load(many);
    QCOMPARE(d.totals().error, QString::fromUtf8(kMsgImportoTroppoAlto));
}

QTEST_GUILESS_MAIN(TestDraft)
#include "test_draft.moc"
