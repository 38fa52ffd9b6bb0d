#include "documents/taxrules.h"

namespace qv {

Decimal calcolaIva(const Decimal& amount, const Decimal& rate)
{
    // A negative amount (a refund, a discount row) has the VAT of its absolute value with the
    // sign restored, so that +1,25 and -1,25 at the same rate cancel out.
    if (amount.isNegative())
        return -calcolaIva(-amount, rate);
    const Decimal v = (amount * rate).divide(Decimal(100), 18);
    // v carries 18 decimals, so y carries exactly three
    const Decimal y = v.rounded(3, Decimal::Rounding::HalfEven);
    const __int128 m = y.mantissa();
    const int third = int((m < 0 ? -m : m) % 10);
    if (third >= 5)
        return (y + Decimal::fromParts(1, 2)).rounded(2, Decimal::Rounding::Down);
    return v.rounded(2, Decimal::Rounding::HalfEven);
}

} // namespace qv
