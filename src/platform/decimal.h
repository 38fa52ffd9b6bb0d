#pragma once
// Exact decimal numbers for money, quantities, rates and percentages.
// A value is a signed integer mantissa with a decimal scale (value = mantissa / 10^scale).
// No float or double ever holds an amount; toDouble() exists only for charts.

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace qv {

class Decimal {
public:
    enum class Rounding { HalfEven, HalfAwayFromZero, Up /* away from zero */, Down /* toward zero */ };

    constexpr Decimal() = default;
    Decimal(std::int64_t whole); // NOLINT: implicit from integers on purpose
    static Decimal fromParts(__int128 mantissa, int scale);

    // Strict parse of Italian number text: optional sign, digits with optional "." thousand
    // separators, optional "," decimal part ("1.234,50", "12,5", ",50", "-3"). Blanks around are
    // ignored. Empty or malformed text gives nullopt, and so does a misplaced "." ("12.5",
    // "1.23,4", "0.125"). More than 20 whole digits are refused; decimals beyond 18 are rounded.
    static std::optional<Decimal> parse(QStringView text);
    // Lenient reading used where stored text is summed or compared: empty or unreadable text is 0;
    // otherwise the longest leading number is read (Italian separators).
    static Decimal val(QStringView text);
    // The leading number of a text with the full stop as the only decimal separator, as discounts,
    // VAT rates and hours are read: blanks are skipped, then an optional sign, digits and one "."
    // with digits; reading stops at anything else ("12,5" is 12, "22" is 22, "abc" is 0).
    static Decimal leadingNumber(QStringView text);
    // Canonical text with "." as decimal point and no grouping ("1234.5"), for SQL and files.
    static std::optional<Decimal> parseCanonical(QStringView text);

    __int128 mantissa() const { return m_mantissa; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_mantissa == 0; }
    bool isNegative() const { return m_mantissa < 0; }

    Decimal operator-() const;
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    // Division to a given number of decimals with the given rounding.
    Decimal divide(const Decimal& divisor, int decimals, Rounding r = Rounding::HalfEven) const;

    // Rounds to n decimals (the program's rounding: a tie goes to the even neighbour).
    Decimal rounded(int decimals, Rounding r = Rounding::HalfEven) const;

    bool operator==(const Decimal& o) const;
    std::strong_ordering operator<=>(const Decimal& o) const;

    // Canonical text ("1234.5", "-0.25", "0"), trailing zeros removed.
    QString toCanonical() const;
    // Italian text with exactly n decimals and no grouping ("1234,50"); rounds half away from zero.
    QString toItalian(int decimals) const;
    // Italian text with grouping and exactly n decimals ("1.234,50"); rounds half away from zero.
    QString toItalianGrouped(int decimals) const;
    // Italian text of the value as it is, no grouping, trailing zeros removed ("12,5", "0", "-0,25").
    QString toItalianPlain() const;
    // Whole part (toward zero).
    std::int64_t toInt64() const;
    double toDouble() const; // charts only, never for amounts

    // Fixed-point text with exactly n decimals and Italian separators: optional grouping of
    // thousands, and with leadingZero false no "0" before the comma (",50"; zero gives ",00").
    QString fixedText(int decimals, Rounding r, bool group, bool leadingZero) const;

private:
    __int128 m_mantissa = 0;
    int m_scale = 0;
};

// Amount format A: grouped thousands, two decimals ("1.234,50", "0,00", "-3,00").
QString formatA(const Decimal& d);
// Amount format B: pattern "###,###.00": grouped, two decimals, no leading zero (",50", ",00", "1.234,50").
QString formatB(const Decimal& d);

} // namespace qv
