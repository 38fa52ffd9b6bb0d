// Payment options and instalments: what each choice stores (PAGAMENTO, RATA, SCAD1..SCAD6, with
// no date of another option), calendar months at the end of a month, the rounding remainder,
// the instalment box, and the payment lines printed under the date.

#include "printing/payment.h"

#include <QtTest>

using namespace qv;

// Registers PaymentOption as a metatype so that QTest::addColumn<PaymentOption> and QFETCH can
// carry it through the data rows of options().
Q_DECLARE_METATYPE(qv::PaymentOption)

namespace {

Decimal num(const char* italian)
{
    // The result of Decimal::parse is dereferenced without a check, so only literals the parser
    // accepts may be passed: Italian form, with dots for thousands and a comma for decimals, as in
    // "1.000,01".
    return *Decimal::parse(QString::fromUtf8(italian));
}

// The six due dates as dd/MM/yyyy, an empty one as "-".
QString dates(const Payment& p)
{
    QStringList out;
    // An invalid QDate becomes "-", so an option that fills only the second slot reads "-
    // 14/05/2026 - - - -".
    for (const QDate& d : p.dueDates)
        out << (d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-"));
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestPayment : public QObject {
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void instalments();
    void instalmentBox();
    void printedLines();
};

void TestPayment::options_data()
{
    // The columns must be declared in the same order as the values chained after each newRow.
    QTest::addColumn<PaymentOption>("option");
    QTest::addColumn<QDate>("documentDate");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("dueDates");
    const QDate jan31(2026, 1, 31);
    const QDate mar14(2026, 3, 14);
    // The picked date (POS, card) is 20/03/2026 throughout.
    QTest::newRow("contanti") << PaymentOption::Contanti << mar14 << "CONTANTI" << "- - - - - -";
    QTest::newRow("pos") << PaymentOption::Pos << mar14 << "POS" << "20/03/2026 - - - - -";
    QTest::newRow("carta") << PaymentOption::CartaCredito << mar14 << "CARTA CRED" << "20/03/2026 - - - - -";
    // 30, 60 and 90 days each fill only their own slot (first, second or third) and leave the
    // other slots empty.
    QTest::newRow("30 gg") << PaymentOption::Giorni30 << mar14 << "30 gg da f" << "14/04/2026 - - - - -";
    QTest::newRow("60 gg") << PaymentOption::Giorni60 << mar14 << "60 gg da f" << "- 14/05/2026 - - - -";
    QTest::newRow("90 gg") << PaymentOption::Giorni90 << mar14 << "90 gg da f" << "- - 14/06/2026 - - -";
    // One calendar month from 31/01/2026 is clamped to the last day of February, 28/02, rather
    // than counted as 30 days, which would reach 02/03.
    QTest::newRow("30 gg from 31/01: end of February") << PaymentOption::Giorni30 << jan31 << "30 gg da f"
                                                        << "28/02/2026 - - - - -";
    // 2028 is a leap year, so two months from 31/12/2027 are clamped to 29/02/2028.
    QTest::newRow("60 gg from 31/12 in a leap year") << PaymentOption::Giorni60 << QDate(2027, 12, 31)
                                                     << "60 gg da f" << "- 29/02/2028 - - - -";
}

void TestPayment::options()
{
    QFETCH(PaymentOption, option);
    QFETCH(QDate, documentDate);
    QFETCH(QString, code);
    QFETCH(QString, dueDates);
    // The third argument is the picked date, which only the POS and card rows expect to find in
    // their first slot.
    const Payment p = optionPayment(option, documentDate, QDate(2026, 3, 20));
    QCOMPARE(p.code, code);
    // "CARTA CRED" is exactly ten characters, the longest code in the rows.
    QVERIFY(p.code.size() <= 10);
    QCOMPARE(dates(p), dueDates);
    QCOMPARE(p.instalmentText, QString());   // RATA stays empty in option mode
    QCOMPARE(p.instalments, 0);
}

void TestPayment::instalments()
{
    const auto three = instalmentPayment(3, num("100,00"), QDate(2026, 1, 15));
    QVERIFY(three);
    // The text shows the regular amount, 33,33, not the last instalment's 33,34.
    QCOMPARE(three->instalmentText, QStringLiteral("33,33"));
    QCOMPARE(dates(*three), QStringLiteral("15/02/2026 15/03/2026 15/04/2026 - - -"));
    QCOMPARE(three->code, QStringLiteral("3 RATE"));
    QVERIFY(!three->option);

    // The last instalment takes the remainder, so the amounts add up to the total.
    const std::vector<Decimal> amounts = instalmentAmounts(3, num("100,00"));
    // Two regular instalments make 66,66, and 100,00 − 66,66 leaves 33,34 for the last.
    QCOMPARE(amounts, (std::vector<Decimal>{num("33,33"), num("33,33"), num("33,34")}));
    // 1.000,01 / 6 = 166,668, which rounds to 166,67. Five of those make 833,35, so the last
    // instalment is 166,66 and can be smaller than the others.
    QCOMPARE(instalmentAmounts(6, num("1.000,01")).back(), num("166,66"));
    // 0,02 / 4 = 0,005, and this half cent does not round up: the first three instalments are 0
    // and the last carries all of 0,02.
    QCOMPARE(instalmentAmounts(4, num("0,02")), (std::vector<Decimal>{num("0"), num("0"), num("0"), num("0,02")}));

    // Each date is counted from the start, never from the previous one.
    const auto six = instalmentPayment(6, num("1.234,56"), QDate(2026, 1, 31));
    QCOMPARE(six->instalmentText, QStringLiteral("205,76"));
    // Each date is counted from 31/01. Chaining from 28/02 would give 28/03 instead of 31/03.
    QCOMPARE(dates(*six), QStringLiteral("28/02/2026 31/03/2026 30/04/2026 31/05/2026 30/06/2026 31/07/2026"));
    // One instalment takes the singular "RATA".
    QCOMPARE(instalmentPayment(1, num("10"), QDate(2026, 1, 15))->code, QStringLiteral("1 RATA"));

    // Only counts from 1 to 6, one per due-date slot, give a payment; the others give an empty
    // result.
    for (int n : {0, 7, 9, -1})
        QVERIFY2(!instalmentPayment(n, num("100"), QDate(2026, 1, 15)), qPrintable(QString::number(n)));
}

void TestPayment::instalmentBox()
{
    // Spaces around the number are trimmed. Empty text, two digits, a letter and a non-ASCII digit
    // are all rejected, as are 0, 7 and 9.
    const QList<QPair<QString, std::optional<int>>> cases{
        {QStringLiteral("1"), 1}, {QStringLiteral(" 6 "), 6},    {QStringLiteral("7"), std::nullopt},
        {QStringLiteral("9"), std::nullopt}, {QStringLiteral("0"), std::nullopt}, {QString(), std::nullopt},
        {QStringLiteral("12"), std::nullopt}, {QStringLiteral("a"), std::nullopt}, {QStringLiteral("٣"), std::nullopt}};
    for (const auto& [typed, expected] : cases)
        QVERIFY2(parseInstalments(typed) == expected, qPrintable(typed));
}

void TestPayment::printedLines()
{
    QCOMPARE(paymentLines(optionPayment(PaymentOption::Contanti, QDate(2026, 3, 14), {})),
             QStringList{QStringLiteral("Pagamento contanti")});
    // The single due date follows "al" on the same line.
    QCOMPARE(paymentLines(optionPayment(PaymentOption::Giorni90, QDate(2026, 3, 14), {})),
             QStringList{QStringLiteral("Pagamento 90 gg da fattura al 14/06/2026")});
    // With one instalment the date shares the amount line, and the first line keeps a trailing
    // space.
    QCOMPARE(paymentLines(*instalmentPayment(1, num("50"), QDate(2026, 1, 15))),
             (QStringList{QStringLiteral("Pagamento in 1 rata "), QStringLiteral("Importo rata Euro 50,00 15/02/2026")}));
    // Five dates are split across two lines, three and two, joined by " - ".
    QCOMPARE(paymentLines(*instalmentPayment(5, num("100"), QDate(2026, 1, 15))),
             (QStringList{QStringLiteral("Pagamento in 5 rate "), QStringLiteral("Importo rata Euro 20,00"),
                          QStringLiteral("15/02/2026 - 15/03/2026 - 15/04/2026"),
                          QStringLiteral("15/05/2026 - 15/06/2026")}));
    // Four dates fit on a single line.
    QCOMPARE(paymentLines(*instalmentPayment(4, num("100"), QDate(2026, 1, 15))).last(),
             QStringLiteral("15/02/2026 - 15/03/2026 - 15/04/2026 - 15/05/2026"));
}

// No GUI is needed, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestPayment)
#include "test_payment.moc"
