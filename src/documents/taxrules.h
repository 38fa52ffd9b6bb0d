#pragma once
// The tax rules shared by articles, quotes and sales documents.

#include "platform/decimal.h"

namespace qv {

// The VAT of an amount at a rate in percent. With v = amount x rate / 100 and y = v rounded to
// three decimals (ties to the even digit): when the third decimal of y is 5 or more the VAT is
// y + 0,01 with its third decimal cut off, otherwise v rounded to two decimals (ties to the
// even digit). 1,25 at 10 gives 0,13; 0,34 at 22 gives 0,08 (0,0748 first becomes 0,075).
// A negative amount gets the VAT of its absolute value with the sign restored (-1,25 at 10
// gives -0,13).
Decimal calcolaIva(const Decimal& amount, const Decimal& rate);

} // namespace qv
