#pragma once
// The number formats of the program, written the Italian way whatever the system locale:
// "." groups thousands and "," separates the decimals. Amount formats A and B are declared with
// Decimal (platform/decimal.h); the others, and the VAT rule shared by articles, quotes and
// documents, are here.

#include "platform/decimal.h"

#include <QString>
#include <QStringView>

namespace qv {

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

// Plain Italian text of a value rounded to n decimals (ties to the even neighbour): no
// grouping, no trailing zeros ("1234,5", "0").
QString formatPlainRounded(const Decimal& d, int decimals);

} // namespace qv
