#pragma once
// The number formats of the program, all in one place, written the Italian way whatever the
// system locale: "." groups thousands and "," separates the decimals. Display formats round a tie
// away from zero; formatPlainRounded() rounds as the program computes (ties to the even digit).
// No format throws: every Decimal is inside its range, and each text is its exact figure.
//
//   formatA                 amounts with two decimals, grouped     "1.234,50"  "0,50"  "-3,00"
//   formatB                 the picture "###,###.00"                "1.234,50"  ",50"   ",00"
//   formatPattern           any picture of "#", "0", ",", "."       "###,###,###.00", "###,###", "0.00"
//   formatAmountLeadingZero "###,###.00" with "0" before a comma    "0,50"  "1.234,50"
//   formatCostAsTaxable     a cost in the taxable price boxes       "12,00"  "12,5"  "12,35"
//   formatQuantity          quantities as stored                    "5"  "2,5"  "-0,25"
//   formatRate              percentages and rates as stored         "22"  "12,5"
//   formatPlainRounded      n decimals, no grouping, no zeros       "1234,5"  "0"
//
// And the one reader of amounts, quantities and rates kept as text in the archive:
//   readStoredDecimal       "1.234,50" "12,5" ",50" "1234.5"       nullopt: empty, junk, too long
//   readStoredDecimalOrZero the same, 0 for empty or junk              throws beyond the range

#include "platform/decimal.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace qv {

// Amount format A: grouped thousands, two decimals ("1.234,50", "0,00", "-3,00").
QString formatA(const Decimal& d);
// Amount format B: pattern "###,###.00": grouped, two decimals, no leading zero (",50", ",00",
// "1.234,50"). The wider picture "###,###,###.00" writes the same text.
QString formatB(const Decimal& d);

// A numeric picture made of "#", "0", "," and "." as the pictures of the program are written
// ("###,###.00", "###,###,###.00", "###,###", "0.00", "#,##0.00"): "," in the whole part asks
// for grouped thousands, "." marks the decimals; "0" is a digit always written, "#" a digit
// written only when significant. A tie rounds away from zero. The result is Italian: 1234.5
// with "###,###.00" is "1.234,50", 0.5 is ",50", zero is ",00"; zero with "###,###" is empty.
// A picture with "." always writes the comma, even with no decimal digit after it.
QString formatPattern(const Decimal& d, QStringView pattern);

// "###,###.00" with a "0" put in front of a text that begins with "," ("0,50", "0,00",
// "1.234,50"): how the articles window writes the amounts it computes.
QString formatAmountLeadingZero(const Decimal& d);

// The cost written into the taxable price boxes of an article: no grouping and at most two
// decimals. A whole cost gets ",00" (12 gives "12,00"); a cost with one or two decimals keeps
// them as its value has them (12,5 and 12,50 give "12,5"; 12,34 stays "12,34"); a cost with
// more decimals is cut to two, the second raised by one when the third is 5 or more, whatever
// follows it (12,3456 gives "12,35"; 12,3449 gives "12,34"; 1,2504 gives "1,25").
QString formatCostAsTaxable(const Decimal& cost);

// A quantity as the program stores and shows it: plain Italian text of the value as it is, no
// grouping, no trailing zeros ("5", "2,5", "0").
QString formatQuantity(const Decimal& q);
// A percentage or rate (VAT, discount, mark-up) as the program stores and shows it, without the
// sign: plain Italian text, no trailing zeros ("22", "12,5", "0").
QString formatRate(const Decimal& r);

// Plain Italian text of a value rounded to n decimals (ties to the even neighbour): no
// grouping, no trailing zeros ("1234,5", "0").
QString formatPlainRounded(const Decimal& d, int decimals);

// A number kept as text in the archive, read back. It takes what the formats above write
// (Italian, with or without grouping: "1.234,50", "1234,5", ",50", "-3") and what older archives
// and imports hold: machine text with the full stop as decimal point ("1234.5", "0.125",
// "1.5e+20"). A text that is a proper Italian grouping is read that way ("1.234" is 1234).
// Blanks around are ignored. Empty text, anything else ("12abc", "1.234.5", "12,50 €") and a
// number beyond the range of Decimal give nullopt: never a leading number, never a silent 0.
// The caller says what nullopt means: `.value_or(Decimal())` where an empty field counts as 0,
// a refusal where a wrong figure must not pass. *tooLarge, when given, tells a number beyond the
// range from text that is no number.
std::optional<Decimal> readStoredDecimal(QStringView text, bool* tooLarge = nullptr);
// The same for sums, stock and listings, where an empty or unreadable field counts as 0; a number
// beyond the range throws AmountOverflow, so that it is reported rather than counted as 0.
Decimal readStoredDecimalOrZero(QStringView text);

} // namespace qv
