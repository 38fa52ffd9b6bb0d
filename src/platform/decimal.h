#pragma once
// Exact decimal numbers for money, quantities, rates and percentages.
// A value is a signed integer mantissa with a decimal scale (value = mantissa / 10^scale).
// No float or double ever holds an amount; toDouble() exists only for charts.
//
// Range and overflow
// ------------------
// Every Decimal lies strictly between -10^20 and 10^20 (at most 20 whole digits) and carries at
// most 18 decimals. Inside that range every sum, difference and product is exact before its one
// rounding back to 18 decimals (half to even), and every rounding or division is exact to the
// decimals asked. A result outside the range is never a figure: the operation throws
// qv::AmountOverflow, whose userMessage() is "Importo troppo alto". So a value that exists is
// always right, and formatting, comparing and storing need no check of their own.
//
// What throws AmountOverflow: + - * (and += -=), divide(), rounded() when it carries past the
// range, fromParts() out of range, the lenient readers val() and leadingNumber() on a number
// longer than the range, toInt64() beyond 64 bits. What never throws: the strict readers parse()
// and parseCanonical() (an over-long number is refused: nullopt, and parse() can say why),
// comparisons, negation, every text conversion and every format.
//
// How a caller learns of it: a service (a document's totals, a save) computes as if amounts never
// overflowed and lets one catch at its boundary turn the exception into its result:
//
//   const auto totals = qv::computeAmounts([&] { return elabora(rows); });
//   if (!totals) {
//       msg().error(totals.error());          // "Importo troppo alto"
//       return;                               // nothing is shown or stored
//   }
//   show(*totals);
//
// Code called from C must not let it through: the SQL functions registered on the connection
// catch it and raise an SQL error with the same message. The last net for an event handler that
// forgot is qv::GuardedApplication (platform/ui/guardedapplication.h).

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace qv {

// What the user is told of an amount beyond what the program computes and stores.
inline constexpr const char* kMsgImportoTroppoAlto = "Importo troppo alto";

// An amount outside the range of Decimal: what the user is told is userMessage().
class AmountOverflow : public std::overflow_error {
public:
    // detail: the operation, for the technical part of a message ("prodotto", "somma", ...)
    explicit AmountOverflow(const char* detail = "importo");
    // "Importo troppo alto"
    static QString userMessage();
};

class Decimal {
public:
    enum class Rounding { HalfEven, HalfAwayFromZero, Up /* away from zero */, Down /* toward zero */ };

    // Largest number of whole digits and of decimals a value carries.
    static constexpr int kMaxWholeDigits = 20;
    static constexpr int kMaxDecimals = 18;

    constexpr Decimal() = default;
    Decimal(std::int64_t whole); // NOLINT: implicit from integers on purpose
    // mantissa / 10^scale; a scale beyond 18 is rounded back (half to even), a negative scale
    // multiplies. Throws AmountOverflow when the value is outside the range.
    static Decimal fromParts(__int128 mantissa, int scale);
    // The largest value (20 nines and 18 nines after the comma); the smallest is its negation.
    static Decimal max();

    // Strict parse of Italian number text: optional sign, digits with optional "." thousand
    // separators, optional "," decimal part ("1.234,50", "12,5", ",50", "-3"). Blanks around are
    // ignored. Empty or malformed text gives nullopt, and so does a misplaced "." ("12.5",
    // "1.23,4", "0.125"). More than 20 whole digits are refused (nullopt); decimals beyond 18
    // are rounded, and a rounding that carries past 20 digits is refused too.
    static std::optional<Decimal> parse(QStringView text);
    // The same, telling a number out of range (*tooLarge true) from malformed text.
    static std::optional<Decimal> parse(QStringView text, bool* tooLarge);
    // Lenient reading used where stored text is summed or compared: empty or unreadable text is 0;
    // otherwise the longest leading number is read (Italian separators). A number beyond the
    // range throws AmountOverflow.
    static Decimal val(QStringView text);
    // The leading number of a text with the full stop as the only decimal separator, as discounts,
    // VAT rates and hours are read: blanks are skipped, then an optional sign, digits and one "."
    // with digits; reading stops at anything else ("12,5" is 12, "22" is 22, "abc" is 0). A number
    // beyond the range throws AmountOverflow.
    static Decimal leadingNumber(QStringView text);
    // Canonical text with "." as decimal point and no grouping ("1234.5"), for SQL and files;
    // nullopt for anything else, a number beyond the range included.
    static std::optional<Decimal> parseCanonical(QStringView text);

    __int128 mantissa() const { return m_mantissa; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_mantissa == 0; }
    bool isNegative() const { return m_mantissa < 0; }

    Decimal operator-() const;
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    // Exact product, rounded back to 18 decimals (half to even) when finer.
    Decimal operator*(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    // Division to a given number of decimals (0 to 18) with the given rounding. Division by zero
    // gives zero: callers test the divisor where it matters.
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
    // Whole part (toward zero); throws AmountOverflow beyond 64 bits.
    std::int64_t toInt64() const;
    double toDouble() const; // charts only, never for amounts

    // Fixed-point text with exactly n decimals and Italian separators: optional grouping of
    // thousands, and with leadingZero false no "0" before the comma (",50"; zero gives ",00").
    // The value is rounded to n decimals for the text only; the text is always the exact figure.
    QString fixedText(int decimals, Rounding r, bool group, bool leadingZero) const;

private:
    __int128 m_mantissa = 0;
    int m_scale = 0;
};

// The result of a computation of amounts: its value, or the message that replaces it.
template <class T>
class AmountResult {
public:
    AmountResult(T value) : m_value(std::move(value)) {} // NOLINT: implicit on purpose
    static AmountResult failed(QString error) { return AmountResult(std::nullopt, std::move(error)); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    const T& value() const { return m_value.value(); }
    // The Italian message when it failed ("Importo troppo alto"); empty when it succeeded.
    const QString& error() const { return m_error; }

private:
    AmountResult(std::nullopt_t, QString error) : m_error(std::move(error)) {}
    std::optional<T> m_value;
    QString m_error;
};

template <>
class AmountResult<void> {
public:
    AmountResult() = default;
    static AmountResult failed(QString error)
    {
        AmountResult r;
        r.m_error = std::move(error);
        r.m_ok = false;
        return r;
    }
    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return m_error; }

private:
    bool m_ok = true;
    QString m_error;
};

// Runs f (a computation of amounts) and hands back its result, or the message for the user when
// an amount went out of range on the way. Other exceptions pass through.
template <class F>
auto computeAmounts(F&& f) -> AmountResult<std::invoke_result_t<F&>>
{
    using R = std::invoke_result_t<F&>;
    try {
        if constexpr (std::is_void_v<R>) {
            f();
            return AmountResult<void>();
        } else {
            return AmountResult<R>(f());
        }
    } catch (const AmountOverflow&) {
        return AmountResult<R>::failed(AmountOverflow::userMessage());
    }
}

} // namespace qv

// The amount formats (A, B and the others) are declared in numberformats.h; included here so
// that code which reads amounts and writes them needs one include.
#include "platform/numberformats.h"
