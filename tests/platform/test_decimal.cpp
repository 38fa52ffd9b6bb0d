/*
 * Checks the fixed-point Decimal type and the Italian number formats built on it: a strict reader
 * (parse), lenient readers (val, leadingNumber), the canonical dot form, display and picture
 * formats, the reader for stored fields, rounding modes, arithmetic and the 20-digit range.
 * Expected values are built from canonical text through dec, so no expectation passes through the
 * Italian reader under test. Most checks are data-driven: each _data slot fills a table and its
 * partner runs once per row. Going past the range shows up as a thrown qv::AmountOverflow, which
 * computeAmounts turns into an error result carrying the user message.
 */
#include "platform/decimal.h"
#include "platform/numberformats.h"

#include <QtTest>

using qv::Decimal;
using R = qv::Decimal::Rounding;

namespace {

// Test values are written canonically ("1234.5") so the expectations never go through the
// Italian reader under test.
Decimal dec(const char* canonical)
{
    // A malformed test literal aborts the whole run through qFatal instead of quietly comparing
    // against some default value.
    const auto d = Decimal::parseCanonical(QString::fromLatin1(canonical));
    if (!d)
        qFatal("bad test value %s", canonical);
    return *d;
}

} // namespace

namespace qv {
// readable values in failure messages
char* toString(const Decimal& d)
{
    // Declared in namespace qv so QTest finds it by argument-dependent lookup, and QCOMPARE
    // failures on Decimal print the canonical text.
    return QTest::toString(d.toCanonical());
}
} // namespace qv

// Slots come in pairs: X_data builds the rows and X reads each column with QFETCH; the slots
// without a _data partner run once.
class TestDecimal : public QObject {
    Q_OBJECT
private slots:
    void parseItalian_data();
    void parseItalian();
    void val_data();
    void val();
    void leadingNumber_data();
    void leadingNumber();
    void canonicalText_data();
    void canonicalText();

    void amountFormats_data();
    void amountFormats();
    void pictures_data();
    void pictures();
    void costAsTaxable_data();
    void costAsTaxable();
    void readStored_data();
    void readStored();
    // Round-trips every writing format through readStoredDecimal; it has no data table.
    void storedTextReadsBack();

    void rounding_data();
    void rounding();
    void arithmetic();
    void division_data();
    void division();
    void comparison();
    void largeValuesKeepPrecision();
    void conversions();

    void range_data();
    void range();
    void overlongNumbersAreRefused();
    void formatsAtTheEdge();
    void computeAmountsTurnsOverflowIntoTheMessage();

};

// ---- reading text ---------------------------------------------------------------------------

void TestDecimal::parseItalian_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("canonical");

    // The strict reader allows a dot only as a thousands separator in groups of exactly three and
    // a comma only as the decimal point; surrounding blanks, a sign and a trailing comma are
    // tolerated.
    QTest::newRow("grouped") << "1.234,50" << true << "1234.5";
    QTest::newRow("two groups") << "12.345.678" << true << "12345678";
    QTest::newRow("plain") << "1234,567" << true << "1234.567";
    QTest::newRow("one decimal") << "12,5" << true << "12.5";
    QTest::newRow("no whole part") << ",50" << true << "0.5";
    QTest::newRow("negative") << "-3" << true << "-3";
    QTest::newRow("plus and blanks") << "  +4,25 " << true << "4.25";
    QTest::newRow("trailing comma") << "12," << true << "12";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("blanks") << "   " << false << "";
    QTest::newRow("letters") << "abc" << false << "";
    QTest::newRow("trailing garbage") << "12,5abc" << false << "";
    QTest::newRow("sign only") << "-" << false << "";
    QTest::newRow("comma only") << "," << false << "";
    QTest::newRow("two commas") << "1,2,3" << false << "";
    // Each refused grouping breaks the three-digit rule: a group of two, a first group of four, a
    // dot followed by a single digit, or a group after a lone zero.
    QTest::newRow("bad group") << "1.23,4" << false << "";
    QTest::newRow("long first group") << "1234.567" << false << "";
    QTest::newRow("dot as decimal point") << "12.5" << false << "";
    QTest::newRow("group after a zero") << "0.125" << false << "";
    // Twenty-one whole digits are one more than a Decimal holds.
    QTest::newRow("too many whole digits") << "123456789012345678901" << false << "";
}

void TestDecimal::parseItalian()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, canonical);
    const auto d = Decimal::parse(text);
    QCOMPARE(d.has_value(), ok);
    // The canonical text is compared only on success; a refused text has no value to check.
    if (ok)
        QCOMPARE(d->toCanonical(), canonical);
}

void TestDecimal::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");

    // val does not fail on malformed text: it reads the longest leading number it can and gives 0
    // when there is none, so --3 is 0.
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("letters") << "abc" << "0";
    QTest::newRow("double sign") << "--3" << "0";
    QTest::newRow("grouped") << "1.234,50" << "1234.5";
    QTest::newRow("one decimal") << "12,5" << "12.5";
    QTest::newRow("no whole part") << ",50" << "0.5";
    QTest::newRow("negative") << "-3" << "-3";
    QTest::newRow("garbage after") << "12,5abc" << "12.5";
    QTest::newRow("currency after") << "  -1.234,5 EUR" << "-1234.5";
    // After a comma decimal a dot ends the number: 1,5.3 reads as 1.5.
    QTest::newRow("stops at second separator") << "1,5.3" << "1.5";
    // without a comma a dot groups thousands only when it makes a proper Italian grouping
    QTest::newRow("dot thousands") << "1.234" << "1234";
    QTest::newRow("dot thousands twice") << "12.345.678" << "12345678";
    QTest::newRow("dot decimal") << "12.5" << "12.5";
    QTest::newRow("dot four decimals") << "1.2345" << "1.2345";
    // Unlike parse, val takes 0.125 as a decimal, since a group after a lone zero is no proper
    // grouping.
    QTest::newRow("leading zero group") << "0.125" << "0.125";
    QTest::newRow("dot first") << ".5" << "0.5";
    // 1.234.56 is no proper grouping, so the first dot is the decimal point and the second ends
    // the number, giving 1.234.
    QTest::newRow("broken grouping") << "1.234.56" << "1.234";
}

void TestDecimal::val()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    QCOMPARE(Decimal::val(text).toCanonical(), canonical);
}

void TestDecimal::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");

    // leadingNumber reads a dot as the decimal point and stops at a comma, skips blanks between
    // digits, and gives 0 when nothing numeric leads.
    QTest::newRow("comma stops") << "12,5" << "12";
    QTest::newRow("whole") << "22" << "22";
    QTest::newRow("dot decimal") << "12.5" << "12.5";
    QTest::newRow("unit after") << " 10 %" << "10";
    QTest::newRow("blanks inside") << "1 2" << "12";
    QTest::newRow("negative") << "-3.5x" << "-3.5";
    QTest::newRow("letters") << "abc" << "0";
    QTest::newRow("empty") << "" << "0";
}

void TestDecimal::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    QCOMPARE(Decimal::leadingNumber(text).toCanonical(), canonical);
}

void TestDecimal::canonicalText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("canonical");

    // parseCanonical takes the dot form with an optional exponent; the result drops trailing zeros
    // and carries no minus on zero.
    QTest::newRow("trailing zeros dropped") << "1234.500" << true << "1234.5";
    QTest::newRow("whole with zeros") << "3.00" << true << "3";
    QTest::newRow("negative fraction") << "-0.25" << true << "-0.25";
    QTest::newRow("zero") << "-0.000" << true << "0";
    // The exponent is applied exactly: 1.5e+19 gives 20 whole digits, the most a value holds.
    QTest::newRow("exponent") << "1.5e+19" << true << "15000000000000000000";
    QTest::newRow("negative exponent") << "25E-3" << true << "0.025";
    QTest::newRow("comma refused") << "12,5" << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("garbage") << "12x" << false << "";
}

void TestDecimal::canonicalText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, canonical);
    const auto d = Decimal::parseCanonical(text);
    QCOMPARE(d.has_value(), ok);
    if (ok) {
        QCOMPARE(d->toCanonical(), canonical);
        // Reading the canonical text back yields an equal value, so canonical output reads back
        // unchanged.
        QCOMPARE(Decimal::parseCanonical(d->toCanonical()), d);
    }
}

// ---- writing text ---------------------------------------------------------------------------

void TestDecimal::amountFormats_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("leadingZero");
    // Columns: formatA, formatB, formatAmountLeadingZero, and toItalian(2), which writes no
    // thousands grouping.
    QTest::addColumn<QString>("italian2");

    // In every row formatA writes a whole digit, formatB drops a zero whole part, and
    // formatAmountLeadingZero keeps it only for a non-negative value, as the -0.5 row shows.
    QTest::newRow("zero") << "0" << "0,00" << ",00" << "0,00" << "0,00";
    QTest::newRow("half") << "0.5" << "0,50" << ",50" << "0,50" << "0,50";
    QTest::newRow("3.96") << "3.96" << "3,96" << "3,96" << "3,96" << "3,96";
    QTest::newRow("thousands") << "1234.5" << "1.234,50" << "1.234,50" << "1.234,50" << "1234,50";
    QTest::newRow("millions, rounded") << "1234567.891" << "1.234.567,89" << "1.234.567,89"
                                       << "1.234.567,89" << "1234567,89";
    QTest::newRow("exactly 1000") << "1000" << "1.000,00" << "1.000,00" << "1.000,00" << "1000,00";
    // 999.995 ties up to 1000.00 and so gains a thousands group.
    QTest::newRow("999.995 carries") << "999.995" << "1.000,00" << "1.000,00" << "1.000,00" << "1000,00";
    QTest::newRow("negative") << "-1234.5" << "-1.234,50" << "-1.234,50" << "-1.234,50" << "-1234,50";
    QTest::newRow("negative below one") << "-0.5" << "-0,50" << "-,50" << "-,50" << "-0,50";
    // display formats take a tie away from zero
    QTest::newRow("tie up") << "0.125" << "0,13" << ",13" << "0,13" << "0,13";
    QTest::newRow("tie negative") << "-0.125" << "-0,13" << "-,13" << "-,13" << "-0,13";
    // -0.001 rounds to zero and loses its sign in every format.
    QTest::newRow("negative rounds to zero") << "-0.001" << "0,00" << ",00" << "0,00" << "0,00";
}

void TestDecimal::amountFormats()
{
    QFETCH(QString, value);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, leadingZero);
    QFETCH(QString, italian2);
    const Decimal d = dec(value.toLatin1().constData());
    QCOMPARE(qv::formatA(d), a);
    QCOMPARE(qv::formatB(d), b);
    // The picture ###,###.00 matches formatB in every row, zero whole part included.
    QCOMPARE(qv::formatPattern(d, u"###,###.00"), b);
    QCOMPARE(qv::formatAmountLeadingZero(d), leadingZero);
    QCOMPARE(d.toItalian(2), italian2);
    QCOMPARE(d.toItalianGrouped(2), a);
}

void TestDecimal::pictures_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("text");

    // In a picture a comma marks grouping and is written as a dot, a dot marks the decimal point
    // and is written as a comma; # is an optional digit and 0 a forced one.
    QTest::newRow("wide picture") << "1234567.891" << "###,###,###.00" << "1.234.567,89";
    QTest::newRow("wide picture zero") << "0" << "###,###,###.00" << ",00";
    QTest::newRow("no decimals") << "1234.4" << "###,###" << "1.234";
    QTest::newRow("no decimals tie") << "1234.5" << "###,###" << "1.235";
    // With only # digits and no decimals, a value that rounds to zero prints as nothing; 0.4
    // rounds down to zero and is empty too.
    QTest::newRow("no decimals zero is empty") << "0" << "###,###" << "";
    QTest::newRow("no decimals below half is empty") << "0.4" << "###,###" << "";
    QTest::newRow("zero digits") << "1234.5" << "0.00" << "1234,50";
    QTest::newRow("zero digits of zero") << "0" << "0.00" << "0,00";
    QTest::newRow("grouped with zero") << "0" << "#,##0.00" << "0,00";
    QTest::newRow("optional decimals") << "5.1" << "#.##" << "5,1";
    // #.## keeps the decimal comma even when no decimal digit is left to show.
    QTest::newRow("no optional decimal left") << "5" << "#.##" << "5,";
    QTest::newRow("padded whole") << "7" << "000" << "007";
    // 81.9672131 cut to six decimals: the seventh digit, 1, rounds down to 81,967213.
    QTest::newRow("six decimals") << "81.9672131" << "0.000000" << "81,967213";
}

void TestDecimal::pictures()
{
    QFETCH(QString, value);
    QFETCH(QString, picture);
    QFETCH(QString, text);
    QCOMPARE(qv::formatPattern(dec(value.toLatin1().constData()), picture), text);
}

void TestDecimal::costAsTaxable_data()
{
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("text");

    // A whole cost gets ,00; a single significant decimal stays single, so 12.50 shows as 12,5;
    // anything past the second decimal is rounded there, 12.3456 up to 12,35 and 12.3449 down to
    // 12,34.
    QTest::newRow("whole") << "12" << "12,00";
    QTest::newRow("whole with zeros") << "12.000" << "12,00";
    QTest::newRow("one decimal") << "12.5" << "12,5";
    QTest::newRow("one decimal typed with two") << "12.50" << "12,5";
    QTest::newRow("two decimals") << "12.34" << "12,34";
    QTest::newRow("third decimal 5") << "12.3456" << "12,35";
    QTest::newRow("third decimal 4") << "12.3449" << "12,34";
    QTest::newRow("third decimal 0") << "1.2504" << "1,25";
    // 12.996 rounds to 13.00, and the carried whole number gets its ,00 back.
    QTest::newRow("raise carries") << "12.996" << "13,00";
    // No thousands grouping: 123456.7 stays 123456,7.
    QTest::newRow("large, no grouping") << "123456.7" << "123456,7";
}

void TestDecimal::costAsTaxable()
{
    QFETCH(QString, cost);
    QFETCH(QString, text);
    QCOMPARE(qv::formatCostAsTaxable(dec(cost.toLatin1().constData())), text);
}

// What the archive may hold in an amount, quantity or rate field, and what it reads as; "-" is
// refused (the caller decides what an unreadable field means), "big" refused as beyond the range.
void TestDecimal::readStored_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");
    const struct { const char* text; const char* canonical; } cases[] = {
        // what the program writes
        {"1.234,50", "1234.5"}, {"1234,5", "1234.5"}, {",50", "0.5"}, {"-3,00", "-3"}, {"0", "0"},
        {"12.345.678", "12345678"}, {"  22 ", "22"}, {"+7", "7"},
        // what older archives and imports hold
        {"1234.5", "1234.5"}, {"0.125", "0.125"}, {"12.5", "12.5"}, {"1.2345", "1.2345"},
        {"-0.25", "-0.25"}, {"1.5e+3", "1500"},
        // a proper Italian grouping is read as one
        {"1.234", "1234"},
        // nothing, junk, a number with something after it, a number beyond the range
        {"", "-"}, {"   ", "-"}, {"abc", "-"}, {"12abc", "-"}, {"12,50 €", "-"}, {"1.234.5", "-"},
        {"1,234.50", "-"}, {"1.23,4", "-"}, {"1 234,50", "-"}, {"-", "-"}, {",", "-"},
        {"1e300", "-"}, {".", "-"}, {"+", "-"},
        {"123456789012345678901", "big"}, {"123.456.789.012.345.678.901,5", "big"},
        {"-123456789012345678901.5", "big"}, {"99999999999999999999,9999999999999999999", "big"},
    };
    // Each row is named after the stored text itself, so a failure shows the field content.
    for (const auto& c : cases)
        QTest::newRow(c.text) << QString::fromUtf8(c.text) << QString::fromLatin1(c.canonical);
}

void TestDecimal::readStored()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    // tooLarge starts true so each row proves readStoredDecimal sets it, to false for every
    // readable or merely unreadable text.
    bool tooLarge = true;
    const std::optional<Decimal> d = qv::readStoredDecimal(text, &tooLarge);
    QCOMPARE(tooLarge, canonical == u"big");
    if (canonical == u"-" || canonical == u"big") {
        QVERIFY2(!d, qPrintable(d ? d->toCanonical() : QString()));
        // readStoredDecimalOrZero throws AmountOverflow for a value past the range but reads an
        // unreadable field as zero.
        if (tooLarge)
            QVERIFY_THROWS_EXCEPTION(qv::AmountOverflow, qv::readStoredDecimalOrZero(text));
        else
            QCOMPARE(qv::readStoredDecimalOrZero(text), Decimal());
    } else {
        QCOMPARE(d, std::optional<Decimal>(dec(canonical.toLatin1().constData())));
        // On readable text the lenient variant returns the very same value.
        QCOMPARE(qv::readStoredDecimalOrZero(text), *d);
    }
}

// Every text the formats write reads back as the figure it was written from.
void TestDecimal::storedTextReadsBack()
{
    for (const char* c : {"0", "0.5", "-3", "1234.5", "1234567.891", "-0.25", "99999999999999999999.99"}) {
        const Decimal d = dec(c);
        // Quantity, rate, canonical and grouped text at the value's own scale all keep every
        // decimal, so each reads back exactly.
        for (const QString& text : {qv::formatQuantity(d), qv::formatRate(d), d.toCanonical(),
                                    d.toItalianGrouped(d.scale())}) {
            QCOMPARE(qv::readStoredDecimal(text), std::optional<Decimal>(d));
        }
        // formatA and formatB round to two decimals, half away from zero, so they read back as the
        // rounded value: 1234567.891 comes back as 1234567.89.
        QCOMPARE(qv::readStoredDecimal(qv::formatA(d)), std::optional<Decimal>(d.rounded(2, R::HalfAwayFromZero)));
        QCOMPARE(qv::readStoredDecimal(qv::formatB(d)), std::optional<Decimal>(d.rounded(2, R::HalfAwayFromZero)));
    }
}

// ---- arithmetic -----------------------------------------------------------------------------

void TestDecimal::rounding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    // Modes travel through the table as int because the column is int; rounding() casts them back
    // to R.
    const int even = int(R::HalfEven), away = int(R::HalfAwayFromZero);
    // Half-even settles a tie on the even digit: 0.125 to 0.12, 0.135 to 0.14, 2.5 to 2 and 3.5 to
    // 4; anything above the tie, such as 0.1251, goes up.
    QTest::newRow("even: tie down to even") << "0.125" << 2 << even << "0.12";
    QTest::newRow("even: tie up to even") << "0.135" << 2 << even << "0.14";
    QTest::newRow("even: negative tie") << "-0.125" << 2 << even << "-0.12";
    QTest::newRow("even: above tie") << "0.1251" << 2 << even << "0.13";
    QTest::newRow("even: 2.5 to whole") << "2.5" << 0 << even << "2";
    QTest::newRow("even: 3.5 to whole") << "3.5" << 0 << even << "4";
    QTest::newRow("even: three decimals") << "0.0845" << 3 << even << "0.084";
    QTest::newRow("away: tie") << "0.125" << 2 << away << "0.13";
    QTest::newRow("away: negative tie") << "-0.125" << 2 << away << "-0.13";
    QTest::newRow("away: below tie") << "0.1249" << 2 << away << "0.12";
    // Down moves toward zero and Up away from it: -1.999 becomes -1.99 and 1.001 becomes 1.01.
    QTest::newRow("down") << "-1.999" << 2 << int(R::Down) << "-1.99";
    QTest::newRow("up") << "1.001" << 2 << int(R::Up) << "1.01";
    QTest::newRow("fewer decimals unchanged") << "1.5" << 6 << even << "1.5";
}

void TestDecimal::rounding()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    const Decimal r = dec(value.toLatin1().constData()).rounded(decimals, R(mode));
    QCOMPARE(r.toCanonical(), expected);
    // The scale of the result is at most the decimals requested, a negative count being treated as
    // zero.
    QVERIFY(r.scale() <= std::max(decimals, 0));
}

void TestDecimal::arithmetic()
{
    // cost plus a 10% mark-up keeps its cents on large sums
    const Decimal marked = *Decimal::parse(u"123.456,78") * *Decimal::parse(u"1,10");
    // 123456.78 × 1.10 = 135802.458 exactly, which rounded(2) turns into ,46; formatA is
    // unqualified and found through its Decimal argument.
    QCOMPARE(marked.toCanonical(), QStringLiteral("135802.458"));
    QCOMPARE(formatA(marked.rounded(2)), QStringLiteral("135.802,46"));

    // ten thousand cents make exactly one hundred
    Decimal sum;
    for (int i = 0; i < 10000; ++i)
        sum += dec("0.01");
    // Ten thousand additions of 0.01 land exactly on 100, with no drift from binary fractions.
    QCOMPARE(sum, Decimal(100));

    QCOMPARE(dec("0.1") + dec("0.2"), dec("0.3"));
    QCOMPARE((dec("5") - dec("7.25")).toCanonical(), QStringLiteral("-2.25"));
    QCOMPARE((-dec("2.5")).toCanonical(), QStringLiteral("-2.5"));
    QCOMPARE((dec("-1.5") * dec("-2")).toCanonical(), QStringLiteral("3"));

    // products finer than 18 decimals are rounded back, half to even
    const Decimal tiny = Decimal::fromParts(1, 18);
    // 0.5e-18 ties to the even 0, and 1.5e-18 ties to the even 2e-18.
    QCOMPARE((tiny * dec("0.5")).isZero(), true);
    QCOMPARE((tiny * dec("1.5")), Decimal::fromParts(2, 18));
    // 1.25e-18 has too many decimals and rounds to 1e-18; a negative scale multiplies, so 15 with
    // scale -2 is 1500.
    QCOMPARE(Decimal::fromParts(125, 20).toCanonical(), QStringLiteral("0.000000000000000001"));
    QCOMPARE(Decimal::fromParts(15, -2), Decimal(1500));
}

void TestDecimal::division_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    const int even = int(R::HalfEven);
    // divide takes the divisor, the decimals to keep and the rounding mode; the sign follows the
    // usual rule whichever operand is negative.
    QTest::newRow("third") << "100" << "3" << 2 << even << "33.33";
    QTest::newRow("two thirds") << "2" << "3" << 2 << even << "0.67";
    QTest::newRow("negative two thirds") << "-2" << "3" << 2 << even << "-0.67";
    QTest::newRow("negative divisor") << "2" << "-3" << 2 << even << "-0.67";
    QTest::newRow("tie to even") << "0.25" << "2" << 2 << even << "0.12";
    QTest::newRow("tie away") << "0.25" << "2" << 2 << int(R::HalfAwayFromZero) << "0.13";
    // 100 / 122 = 0.8196721..., kept to six decimals.
    QTest::newRow("rounded total to taxable") << "100" << "122" << 6 << even << "0.819672";
    // 1 / 0.0003 = 3333.333..., kept to two decimals.
    QTest::newRow("fine divisor") << "1" << "0.0003" << 2 << even << "3333.33";
    // 1234.56 / 7 = 176.3657..., rounded to 176.37.
    QTest::newRow("average") << "1234.56" << "7" << 2 << even << "176.37";
    // Division by zero gives 0, not an exception.
    QTest::newRow("by zero") << "5" << "0" << 2 << even << "0";
}

void TestDecimal::division()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, decimals);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    const Decimal q = dec(a.toLatin1().constData()).divide(dec(b.toLatin1().constData()), decimals, R(mode));
    QCOMPARE(q.toCanonical(), expected);
}

void TestDecimal::comparison()
{
    // Equality compares values, not written scale: 1.50 equals 1.5 and -0.00 equals 0.
    QCOMPARE(dec("1.50"), dec("1.5"));
    QVERIFY(dec("-0.1") < Decimal(0));
    QVERIFY(Decimal(2) > dec("1.999"));
    QVERIFY(dec("10.5") > dec("10.49"));
    QVERIFY(dec("-1.5") < dec("-1.4"));
    // Comparisons hold down to the 18th decimal, on both sides of zero.
    QVERIFY(dec("-2") < dec("-1.999999999999999999"));
    QVERIFY(dec("0.000000000000000001") > Decimal(0));
    QVERIFY(Decimal(0) == dec("-0.00"));
}

void TestDecimal::largeValuesKeepPrecision()
{
    // 20 whole digits and 18 decimals: the exact product needs more than 128 bits and is still
    // rounded only once
    const Decimal big = dec("12345678901234567890.123456789012345678");
    const Decimal p = big * dec("3.5");
    QCOMPARE(p.rounded(2).toCanonical(), QStringLiteral("43209876154320987615.43"));
    QCOMPARE((big + big).rounded(2).toCanonical(), QStringLiteral("24691357802469135780.25"));
    // Adding the smallest step to a 38-digit value still yields a larger value, so no digit is
    // dropped.
    QVERIFY(big + dec("0.000000000000000001") > big);
}

void TestDecimal::conversions()
{
    // toInt64 truncates toward zero: 12.9 gives 12 and -12.9 gives -12.
    QCOMPARE(dec("12.9").toInt64(), std::int64_t(12));
    QCOMPARE(dec("-12.9").toInt64(), std::int64_t(-12));
    QCOMPARE(dec("1234.5").toDouble(), 1234.5);
    QCOMPARE(dec("-0.25").toItalianPlain(), QStringLiteral("-0,25"));
    QCOMPARE(qv::formatPlainRounded(dec("1234.5678"), 2), QStringLiteral("1234,57"));
    // formatPlainRounded drops trailing zeros: 1234.5678 to two decimals is 1234,57, while the tie
    // 1234.005 settles on 1234.00 and prints as 1234.
    QCOMPARE(qv::formatPlainRounded(dec("1234.005"), 2), QStringLiteral("1234"));
    QCOMPARE(Decimal(std::int64_t(-7)).toCanonical(), QStringLiteral("-7"));
}

// ---- range: beyond 20 whole digits an operation fails, it never gives a figure ---------------

void TestDecimal::range_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");        // the other operand, or the decimals of a rounding
    QTest::addColumn<QString>("expected"); // canonical result, or "overflow"

    // max is the largest value, 20 whole nines and 18 decimal nines; tiny is the smallest step.
    const QString max = QStringLiteral("99999999999999999999.999999999999999999");
    const QString twenty = QStringLiteral("99999999999999999999");
    const QString tiny = QStringLiteral("0.000000000000000001");
    const QString over = QStringLiteral("overflow");

    QTest::newRow("product of two 20-digit amounts") << "*" << twenty << twenty << over;
    // 10^19 × 10 = 10^20 needs a 21st whole digit, while 9999999999999999999.9 × 10 fits exactly
    // in 20.
    QTest::newRow("product just past the edge") << "*" << "10000000000000000000" << "10" << over;
    QTest::newRow("product just inside") << "*" << "9999999999999999999.9" << "10" << twenty;
    QTest::newRow("negative product past the edge") << "*" << "-10000000000000000000" << "10" << over;
    // exact products rounded once to 18 decimals, however large the operands
    QTest::newRow("product at full precision") << "*" << "12345678901234567890.123456789012345678"
                                               << "7.123456789012345678" << "87943910183965858894.787380089478738003";
    QTest::newRow("product next to the edge") << "*" << "0.999999999999999999" << max
                                              << "99999999999999999899.999999999999999999";

    // max plus one step reaches 10^20 and overflows, while one step below max plus one step lands
    // on max itself.
    QTest::newRow("sum at the edge") << "+" << max << tiny << over;
    QTest::newRow("sum of whole amounts past the edge") << "+" << twenty << "1" << over;
    QTest::newRow("sum reaching the edge") << "+" << "99999999999999999999.999999999999999998" << tiny << max;
    QTest::newRow("negative sum past the edge") << "-" << ("-" + max) << tiny << over;
    // max − (−max) = 2 × max, outside the range; max − max = 0.
    QTest::newRow("difference of the extremes") << "-" << max << ("-" + max) << over;
    QTest::newRow("difference back inside") << "-" << max << max << "0";

    // 20 nines / 0.1 needs 21 whole digits; 1 / tiny = 10^18 fits; tiny / (3 × tiny) = 0.333... to
    // 18 places.
    QTest::newRow("quotient too large") << "/" << twenty << "0.1" << over;
    QTest::newRow("quotient by the smallest step") << "/" << twenty << tiny << over;
    QTest::newRow("quotient inside") << "/" << "1" << tiny << "1000000000000000000";
    QTest::newRow("quotient of large operands") << "/" << "99999999999999999999.99" << "12345678901234567890.12"
                                                << "8.100000072900000663";
    QTest::newRow("quotient of the smallest steps") << "/" << tiny << "0.000000000000000003" << "0.333333333333333333";

    // Rounding can carry into a 21st digit: 99999999999999999999.5 to no decimals and max to two
    // both give 10^20.
    QTest::newRow("rounding carries past the edge") << "round" << "99999999999999999999.5" << "0" << over;
    QTest::newRow("rounding of the largest value") << "round" << max << "2" << over;
    QTest::newRow("rounding stays below the edge") << "round" << "99999999999999999999.4" << "0" << twenty;
    // With rounded's default mode the tie goes to the even 8, so the value stays inside.
    QTest::newRow("rounding of a negative tie at the edge") << "round" << "-99999999999999999998.5" << "0"
                                                           << "-99999999999999999998";

    // toInt64 fails above 2^63 − 1, but truncates -9223372036854775808.9 to the most negative
    // 64-bit integer.
    QTest::newRow("whole part beyond 64 bits") << "int" << "9223372036854775808" << "" << over;
    QTest::newRow("whole part within 64 bits") << "int" << "-9223372036854775808.9" << "" << "-9223372036854775808";
}

void TestDecimal::range()
{
    QFETCH(QString, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    const Decimal x = dec(a.toLatin1().constData());
    // compute maps the op column onto Decimal calls; any other op means division kept to 18
    // decimals with divide's default mode.
    const auto compute = [&]() -> QString {
        if (op == u"int")
            return QString::number(x.toInt64());
        if (op == u"round")
            return x.rounded(b.toInt()).toCanonical();
        const Decimal y = dec(b.toLatin1().constData());
        if (op == u"+")
            return (x + y).toCanonical();
        if (op == u"-")
            return (x - y).toCanonical();
        if (op == u"*")
            return (x * y).toCanonical();
        return x.divide(y, 18).toCanonical();
    };
    if (expected == u"overflow") {
        // Overflow must come as a thrown AmountOverflow, never as a returned figure; only + and *
        // are then retried with swapped operands, as subtraction and division do not commute.
        QVERIFY_THROWS_EXCEPTION(qv::AmountOverflow, compute());
        // the same operation written the other way round fails the same way
        if (op == u"*" || op == u"+")
            QVERIFY_THROWS_EXCEPTION(qv::AmountOverflow, op == u"*" ? dec(b.toLatin1().constData()) * x
                                                                     : dec(b.toLatin1().constData()) + x);
    } else {
        QCOMPARE(compute(), expected);
    }
}

void TestDecimal::overlongNumbersAreRefused()
{
    const QString digits25 = QStringLiteral("1234567890123456789012345");
    bool tooLarge = false;
    // Twenty-five whole digits are refused with tooLarge set, so a caller can tell too large from
    // malformed.
    QVERIFY(!Decimal::parse(digits25, &tooLarge));
    QVERIFY(tooLarge);
    // Grouped text with 22 whole digits is refused as well.
    QVERIFY(!Decimal::parse(u"1.234.567.890.123.456.789.012,5"));
    QVERIFY(!Decimal::parse(u"12,5x", &tooLarge));
    QVERIFY(!tooLarge); // malformed, not too large
    QVERIFY(!Decimal::parseCanonical(digits25));
    // 1.5e+20 has 21 whole digits, one too many.
    QVERIFY(!Decimal::parseCanonical(u"1.5e+20"));
    // decimals beyond 18 that round the largest value up
    QVERIFY(!Decimal::parse(u"99999999999999999999,9999999999999999995", &tooLarge));
    QVERIFY(tooLarge);
    // the lenient readers say it too, instead of reading 0
    QVERIFY_THROWS_EXCEPTION(qv::AmountOverflow, Decimal::val(digits25));
    QVERIFY_THROWS_EXCEPTION(qv::AmountOverflow, Decimal::val(u"-1.234.567.890.123.456.789.012,5 EUR"));
    QVERIFY_THROWS_EXCEPTION(qv::AmountOverflow, Decimal::leadingNumber(digits25));
    // fromParts(1, -20) = 10^20, one past the range.
    QVERIFY_THROWS_EXCEPTION(qv::AmountOverflow, Decimal::fromParts(1, -20));

    // 20 whole digits are the most a value holds; leading zeros do not count
    QCOMPARE(Decimal::parse(u"99.999.999.999.999.999.999,999999999999999999"), Decimal::max());
    // Eight leading zeros are not counted, so 28 characters still read as a 20-digit value;
    // fromParts(-1, -19) = -10^19 fits.
    QCOMPARE(Decimal::val(u"0000000099999999999999999999").toCanonical(), QStringLiteral("99999999999999999999"));
    QCOMPARE(Decimal::fromParts(-1, -19).toCanonical(), QStringLiteral("-10000000000000000000"));
}

void TestDecimal::formatsAtTheEdge()
{
    // a display rounding may carry to 21 digits: the text is still the exact rounded figure
    const Decimal max = Decimal::max();
    // Rounded to two decimals for display, max carries to 10^20; the text shows that 21-digit
    // figure exactly, with no exception.
    QCOMPARE(qv::formatA(max), QStringLiteral("100.000.000.000.000.000.000,00"));
    QCOMPARE(qv::formatB(-max), QStringLiteral("-100.000.000.000.000.000.000,00"));
    QCOMPARE(qv::formatPlainRounded(max, 2), QStringLiteral("100000000000000000000"));
    QCOMPARE(qv::formatCostAsTaxable(max), QStringLiteral("100000000000000000000,00"));
    QCOMPARE(max.toCanonical(), QStringLiteral("99999999999999999999.999999999999999999"));
    const Decimal twenty = dec("99999999999999999999.99");
    QCOMPARE(qv::formatA(twenty), QStringLiteral("99.999.999.999.999.999.999,99"));
    QCOMPARE(qv::formatPattern(twenty, u"###,###,###.00"), QStringLiteral("99.999.999.999.999.999.999,99"));
    // more decimals than a value carries are zeros, never a raised mantissa
    QCOMPARE(max.toItalian(20), QStringLiteral("99999999999999999999,99999999999999999900"));
    QCOMPARE(Decimal(1).toItalian(25), QStringLiteral("1,") + QString(25, u'0'));
}

void TestDecimal::computeAmountsTurnsOverflowIntoTheMessage()
{
    // a document total over many rows: the eleventh row goes past the range
    const auto total = [](int rows) {
        // computeAmounts runs the callable and turns a thrown AmountOverflow into an error result;
        // otherwise the result holds the callable's value.
        return qv::computeAmounts([rows] {
            Decimal sum;
            // Each row adds 9999999999999999999.99; ten make 99999999999999999999.9, inside, and
            // the eleventh pushes the total to 109999999999999999999.89, past the range.
            for (int i = 0; i < rows; ++i)
                sum += dec("9999999999999999999.99") * dec("1.00");
            return sum;
        });
    };
    const auto ten = total(10);
    QVERIFY(ten.ok());
    QCOMPARE(ten->toCanonical(), QStringLiteral("99999999999999999999.9"));
    const auto eleven = total(11);
    QVERIFY(!eleven);
    QCOMPARE(eleven.error(), QStringLiteral("Importo troppo alto"));

    bool ran = false;
    // A callable returning nothing still runs and gives an ok result.
    const auto done = qv::computeAmounts([&] { ran = true; });
    QVERIFY(done.ok() && ran);
    const auto failed = qv::computeAmounts([] { (void)Decimal::val(u"123456789012345678901234567"); });
    // The error text is AmountOverflow::userMessage(), the same Importo troppo alto seen for
    // eleven rows.
    QCOMPARE(failed.error(), qv::AmountOverflow::userMessage());
}

// Generates main() for this test class with a QCoreApplication.
QTEST_GUILESS_MAIN(TestDecimal)
#include "test_decimal.moc"
