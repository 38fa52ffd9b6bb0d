#include "platform/decimal.h"

#include <QList>

#include <algorithm>
#include <limits>
#include <string>

namespace qv {

AmountOverflow::AmountOverflow(const char* detail)
    : std::overflow_error(std::string("Importo troppo alto: ") + detail + " oltre 20 cifre intere")
{
}

QString AmountOverflow::userMessage()
{
    return QStringLiteral("Importo troppo alto");
}

namespace {

using i128 = __int128;
using u128 = unsigned __int128;
using u64 = std::uint64_t;

constexpr int kMaxScale = Decimal::kMaxDecimals;
constexpr int kMaxWholeDigits = Decimal::kMaxWholeDigits;
// 20 whole digits and 18 decimals: every mantissa stays below 10^38, which fits 128 bits.
constexpr int kMaxPow = kMaxWholeDigits + kMaxScale;

struct Pow10Table {
    u128 v[kMaxPow + 1];
    constexpr Pow10Table() : v()
    {
        u128 r = 1;
        for (int i = 0; i <= kMaxPow; ++i) {
            v[i] = r;
            r *= 10;
        }
    }
};
constexpr Pow10Table kPow;

u128 magnitude(i128 v) { return v < 0 ? u128(0) - u128(v) : u128(v); }
i128 withSign(u128 mag, bool negative) { return negative ? -i128(mag) : i128(mag); }

// Whether the quotient q (remainder rem of a division by d, rem < d) moves one step away from
// zero under rounding r. Works on magnitudes: the sign of the value does not matter, since
// every rounding here is symmetric around zero.
template <class U>
bool roundsAway(const U& q, const U& rem, const U& d, Decimal::Rounding r);

template <>
bool roundsAway<u128>(const u128& q, const u128& rem, const u128& d, Decimal::Rounding r)
{
    if (rem == 0)
        return false;
    switch (r) {
    case Decimal::Rounding::Down:
        return false;
    case Decimal::Rounding::Up:
        return true;
    case Decimal::Rounding::HalfAwayFromZero:
        return rem >= d - rem; // compared so that 2 * rem never has to fit
    case Decimal::Rounding::HalfEven:
        return rem > d - rem || (rem == d - rem && (q & 1) != 0);
    }
    return false;
}

// Drops `digits` decimal digits of m with rounding r.
i128 dropDigits(i128 m, int digits, Decimal::Rounding r)
{
    if (digits <= 0 || m == 0)
        return m;
    const u128 a = magnitude(m);
    if (digits > kMaxPow) {
        // a 128-bit mantissa is below half of 10^39: only Up leaves a unit
        return r == Decimal::Rounding::Up ? withSign(1, m < 0) : 0;
    }
    const u128 d = kPow.v[digits];
    u128 q = a / d;
    if (roundsAway(q, a % d, d, r))
        ++q;
    return withSign(q, m < 0);
}

// |m| / 10^scale below 10^20 (scale at most 18).
bool inRange(u128 mag, int scale) { return mag < kPow.v[kMaxWholeDigits + scale]; }

// ---- 256-bit unsigned integers: exact products and quotients before the one rounding --------

struct U256 {
    u64 w[4] = {0, 0, 0, 0}; // least significant first

    static U256 of(u128 v)
    {
        U256 r;
        r.w[0] = u64(v);
        r.w[1] = u64(v >> 64);
        return r;
    }
    bool fitsU128() const { return w[2] == 0 && w[3] == 0; }
    u128 low() const { return (u128(w[1]) << 64) | w[0]; }
    bool isZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    bool bit(int i) const { return (w[i / 64] >> (i % 64)) & 1; }
};

std::strong_ordering compare(const U256& a, const U256& b)
{
    for (int i = 3; i >= 0; --i)
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i] ? std::strong_ordering::less : std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

U256 sub(const U256& a, const U256& b) // a >= b
{
    U256 r;
    u64 borrow = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 t = u128(a.w[i]) - b.w[i] - borrow;
        r.w[i] = u64(t);
        borrow = (t >> 64) != 0 ? 1 : 0;
    }
    return r;
}

U256 addOne(U256 a)
{
    for (int i = 0; i < 4; ++i)
        if (++a.w[i] != 0)
            break;
    return a;
}

U256 mul(u128 a, u128 b)
{
    const u64 x[2] = {u64(a), u64(a >> 64)};
    const u64 y[2] = {u64(b), u64(b >> 64)};
    U256 r;
    for (int i = 0; i < 2; ++i) {
        u128 carry = 0;
        for (int j = 0; j < 2; ++j) {
            const u128 t = u128(x[i]) * y[j] + r.w[i + j] + carry;
            r.w[i + j] = u64(t);
            carry = t >> 64;
        }
        r.w[i + 2] = u64(carry);
    }
    return r;
}

// a * m; the callers' values stay far below 2^256.
U256 mulSmall(const U256& a, u64 m)
{
    U256 r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 t = u128(a.w[i]) * m + carry;
        r.w[i] = u64(t);
        carry = t >> 64;
    }
    return r;
}

// a * 10^n for n up to 38.
U256 mulPow10(U256 a, int n)
{
    while (n > 0) {
        const int step = std::min(n, 19);
        a = mulSmall(a, u64(kPow.v[step]));
        n -= step;
    }
    return a;
}

// a / d with the remainder, d a 64-bit number.
U256 divSmall(const U256& a, u64 d, u64* rem)
{
    U256 q;
    u128 r = 0;
    for (int i = 3; i >= 0; --i) {
        const u128 cur = (r << 64) | a.w[i];
        q.w[i] = u64(cur / d);
        r = cur % d;
    }
    *rem = u64(r);
    return q;
}

// a / d with the remainder (binary long division; d below 2^255).
U256 divLong(const U256& a, const U256& d, U256* rem)
{
    U256 q;
    U256 r;
    int top = 255;
    while (top > 0 && !a.bit(top))
        --top;
    for (int i = top; i >= 0; --i) {
        // r = 2r + bit i of a
        for (int k = 3; k > 0; --k)
            r.w[k] = (r.w[k] << 1) | (r.w[k - 1] >> 63);
        r.w[0] = (r.w[0] << 1) | (a.bit(i) ? 1 : 0);
        if (compare(r, d) != std::strong_ordering::less) {
            r = sub(r, d);
            q.w[i / 64] |= u64(1) << (i % 64);
        }
    }
    *rem = r;
    return q;
}

// a / d rounded by r.
U256 divideRounded(const U256& a, const U256& d, Decimal::Rounding r)
{
    U256 q;
    U256 rem;
    if (a.fitsU128() && d.fitsU128()) {
        q = U256::of(a.low() / d.low());
        rem = U256::of(a.low() % d.low());
    } else if (d.fitsU128() && d.w[1] == 0) {
        u64 small = 0;
        q = divSmall(a, d.w[0], &small);
        rem = U256::of(small);
    } else {
        q = divLong(a, d, &rem);
    }
    if (rem.isZero())
        return q;
    bool away = false;
    const U256 rest = sub(d, rem); // d - rem, so that 2 * rem never has to fit
    const auto half = compare(rem, rest);
    switch (r) {
    case Decimal::Rounding::Down:
        away = false;
        break;
    case Decimal::Rounding::Up:
        away = true;
        break;
    case Decimal::Rounding::HalfAwayFromZero:
        away = half != std::strong_ordering::less;
        break;
    case Decimal::Rounding::HalfEven:
        away = half == std::strong_ordering::greater || (half == std::strong_ordering::equal && (q.w[0] & 1) != 0);
        break;
    }
    return away ? addOne(q) : q;
}

// ---- reading text ---------------------------------------------------------------------------

// Builds a value from its digits: whole and decimal digits as ASCII strings. Nullopt when the
// value is beyond the range (*tooLarge is then set).
std::optional<Decimal> fromDigits(bool negative, const std::string& whole, const std::string& frac, bool* tooLarge = nullptr)
{
    const auto refuse = [&]() -> std::optional<Decimal> {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    };
    std::size_t start = 0;
    while (start < whole.size() && whole[start] == '0')
        ++start;
    if (int(whole.size() - start) > kMaxWholeDigits)
        return refuse();
    u128 m = 0;
    for (std::size_t i = start; i < whole.size(); ++i)
        m = m * 10 + u128(whole[i] - '0');
    int scale = 0;
    const int keep = std::min<int>(int(frac.size()), kMaxScale);
    for (int i = 0; i < keep; ++i) {
        m = m * 10 + u128(frac[std::size_t(i)] - '0');
        ++scale;
    }
    if (int(frac.size()) > kMaxScale) {
        // round the digits beyond the cap, half to even
        const char next = frac[std::size_t(kMaxScale)];
        bool sticky = false;
        for (std::size_t i = std::size_t(kMaxScale) + 1; i < frac.size(); ++i)
            sticky = sticky || frac[i] != '0';
        if (next > '5' || (next == '5' && (sticky || (m % 2) != 0)))
            ++m;
    }
    if (!inRange(m, scale)) // 20 nines with decimals that round up
        return refuse();
    return Decimal::fromParts(withSign(m, negative), scale);
}

// The lenient readers: a number beyond the range is an error, never a zero.
Decimal readOrThrow(bool negative, const std::string& whole, const std::string& frac)
{
    if (whole.empty() && frac.empty())
        return Decimal();
    const auto d = fromDigits(negative, whole, frac);
    if (!d)
        throw AmountOverflow("lettura del numero");
    return *d;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QStringView trimmed(QStringView t)
{
    return t.trimmed();
}

// A leading "-" or "+": steps over it and tells whether the number is negative.
bool readSign(QStringView t, qsizetype& i)
{
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        return t[i++] == u'-';
    return false;
}

} // namespace

Decimal::Decimal(std::int64_t whole) : m_mantissa(whole), m_scale(0) {}

Decimal Decimal::fromParts(__int128 mantissa, int scale)
{
    if (scale > kMaxScale) {
        mantissa = dropDigits(mantissa, scale - kMaxScale, Rounding::HalfEven);
        scale = kMaxScale;
    } else if (scale < 0) {
        if (mantissa != 0) {
            if (-scale > kMaxPow)
                throw AmountOverflow("importo");
            i128 raised;
            if (__builtin_mul_overflow(mantissa, i128(kPow.v[-scale]), &raised))
                throw AmountOverflow("importo");
            mantissa = raised;
        }
        scale = 0;
    }
    if (!inRange(magnitude(mantissa), scale))
        throw AmountOverflow("importo");
    Decimal d;
    d.m_mantissa = mantissa;
    d.m_scale = scale;
    return d;
}

Decimal Decimal::max()
{
    return fromParts(i128(kPow.v[kMaxPow] - 1), kMaxScale);
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    return parse(text, nullptr);
}

std::optional<Decimal> Decimal::parse(QStringView text, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    const QStringView t = trimmed(text);
    qsizetype i = 0;
    const bool negative = readSign(t, i);
    std::string whole;
    std::string frac;
    // whole part: plain digits, or 1-3 digits followed by groups of ".ddd"
    qsizetype groupLen = 0;
    bool grouped = false;
    while (i < t.size() && (isDigit(t[i]) || t[i] == u'.')) {
        if (t[i] == u'.') {
            if (groupLen == 0 || (grouped ? groupLen != 3 : groupLen > 3))
                return std::nullopt;
            grouped = true;
            groupLen = 0;
        } else {
            whole.push_back(char(t[i].unicode()));
            ++groupLen;
        }
        ++i;
    }
    if (grouped && (groupLen != 3 || whole.front() == '0'))
        return std::nullopt;
    if (i < t.size() && t[i] == u',') {
        ++i;
        while (i < t.size() && isDigit(t[i]))
            frac.push_back(char(t[i++].unicode()));
    }
    if (i != t.size() || (whole.empty() && frac.empty()))
        return std::nullopt;
    return fromDigits(negative, whole, frac, tooLarge);
}

// Stored numbers are Italian text ("1234,50", "1.234,50" in document rows), so a comma is always
// the decimal separator and the dots before it group thousands. Text without a comma may still
// come from a machine ("12.5", "0.125"): there, dots are read as thousand separators only when
// they make a proper Italian grouping (a first group of 1-3 digits not starting with 0, then
// groups of exactly three digits, as in "1.234" or "12.345.678"); otherwise the first dot is the
// decimal point. Reading stops at the first character that cannot continue the number.
Decimal Decimal::val(QStringView text)
{
    const QStringView t = trimmed(text);
    qsizetype i = 0;
    const bool negative = readSign(t, i);
    // the run of digits, dots and commas that may form the number
    qsizetype end = i;
    while (end < t.size() && (isDigit(t[end]) || t[end] == u'.' || t[end] == u','))
        ++end;
    const QStringView run = t.mid(i, end - i);
    std::string whole;
    std::string frac;
    const qsizetype commaAt = run.indexOf(u',');
    if (commaAt >= 0) {
        for (qsizetype k = 0; k < commaAt; ++k)
            if (isDigit(run[k]))
                whole.push_back(char(run[k].unicode()));
        for (qsizetype k = commaAt + 1; k < run.size() && isDigit(run[k]); ++k)
            frac.push_back(char(run[k].unicode()));
    } else {
        // split on dots and decide whether they group thousands
        QList<QStringView> groups;
        qsizetype from = 0;
        for (qsizetype k = 0; k <= run.size(); ++k) {
            if (k == run.size() || run[k] == u'.') {
                groups.append(run.mid(from, k - from));
                from = k + 1;
            }
        }
        bool thousands = groups.size() > 1;
        if (thousands) {
            const QStringView first = groups.first();
            thousands = !first.isEmpty() && first.size() <= 3 && first[0] != u'0';
            for (qsizetype g = 1; thousands && g < groups.size(); ++g)
                thousands = groups[g].size() == 3;
        }
        if (thousands) {
            for (const QStringView g : groups)
                for (QChar c : g)
                    whole.push_back(char(c.unicode()));
        } else {
            for (QChar c : groups.first())
                whole.push_back(char(c.unicode()));
            if (groups.size() > 1)
                for (QChar c : groups[1])
                    frac.push_back(char(c.unicode()));
        }
    }
    return readOrThrow(negative, whole, frac);
}

Decimal Decimal::leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
            ++i;
    };
    skipBlanks();
    const bool negative = readSign(text, i);
    std::string whole;
    std::string frac;
    bool point = false;
    for (; i < text.size(); ++i) {
        skipBlanks();
        if (i >= text.size())
            break;
        const QChar c = text[i];
        if (isDigit(c))
            (point ? frac : whole).push_back(char(c.unicode()));
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    return readOrThrow(negative, whole, frac);
}

std::optional<Decimal> Decimal::parseCanonical(QStringView text)
{
    const QStringView t = trimmed(text);
    qsizetype i = 0;
    const bool negative = readSign(t, i);
    std::string whole;
    std::string frac;
    while (i < t.size() && isDigit(t[i]))
        whole.push_back(char(t[i++].unicode()));
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && isDigit(t[i]))
            frac.push_back(char(t[i++].unicode()));
    }
    if (whole.empty() && frac.empty())
        return std::nullopt;
    int exponent = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        // machine text such as "1.5e+20"
        ++i;
        bool expNeg = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
            expNeg = t[i] == u'-';
            ++i;
        }
        if (i >= t.size())
            return std::nullopt;
        while (i < t.size() && isDigit(t[i])) {
            exponent = exponent * 10 + (t[i++].unicode() - '0');
            if (exponent > 100)
                return std::nullopt;
        }
        if (expNeg)
            exponent = -exponent;
    }
    if (i != t.size())
        return std::nullopt;
    // move the decimal point by the exponent
    while (exponent > 0) {
        whole.push_back(frac.empty() ? '0' : frac.front());
        if (!frac.empty())
            frac.erase(frac.begin());
        --exponent;
    }
    while (exponent < 0) {
        frac.insert(frac.begin(), whole.empty() ? '0' : whole.back());
        if (!whole.empty())
            whole.pop_back();
        ++exponent;
    }
    return fromDigits(negative, whole, frac);
}

// ---- arithmetic -----------------------------------------------------------------------------
// Every value is below 10^20 with at most 18 decimals, so its mantissa raised to 18 decimals is
// below 10^38 and fits 128 bits: sums are exact in 128 bits, products and quotients in 256 bits,
// and the one rounding happens on the exact result.

Decimal Decimal::operator-() const
{
    Decimal d;
    d.m_mantissa = -m_mantissa;
    d.m_scale = m_scale;
    return d;
}

Decimal Decimal::operator+(const Decimal& o) const
{
    const int s = std::max(m_scale, o.m_scale);
    const i128 a = m_mantissa * i128(kPow.v[s - m_scale]);
    const i128 b = o.m_mantissa * i128(kPow.v[s - o.m_scale]);
    i128 out;
    if (__builtin_add_overflow(a, b, &out) || !inRange(magnitude(out), s))
        throw AmountOverflow("somma");
    Decimal d;
    d.m_mantissa = out;
    d.m_scale = s;
    return d;
}

Decimal Decimal::operator-(const Decimal& o) const
{
    return *this + (-o);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    int s = m_scale + o.m_scale;
    if (m_mantissa == 0 || o.m_mantissa == 0)
        return fromParts(0, std::min(s, kMaxScale));
    const bool negative = (m_mantissa < 0) != (o.m_mantissa < 0);
    U256 p = mul(magnitude(m_mantissa), magnitude(o.m_mantissa));
    if (s > kMaxScale) {
        // finer than 18 decimals: rounded back, half to even
        p = divideRounded(p, U256::of(kPow.v[s - kMaxScale]), Rounding::HalfEven);
        s = kMaxScale;
    }
    if (!p.fitsU128() || !inRange(p.low(), s))
        throw AmountOverflow("prodotto");
    Decimal d;
    d.m_mantissa = withSign(p.low(), negative);
    d.m_scale = s;
    return d;
}

Decimal Decimal::divide(const Decimal& divisor, int decimals, Rounding r) const
{
    // Division by zero gives zero: callers test the divisor where it matters.
    if (divisor.m_mantissa == 0)
        return Decimal();
    decimals = std::clamp(decimals, 0, kMaxScale);
    // quotient mantissa = |a.m| * 10^(b.scale + decimals - a.scale) / |b.m|, rounded once
    const int e = divisor.m_scale + decimals - m_scale;
    U256 num = U256::of(magnitude(m_mantissa));
    U256 den = U256::of(magnitude(divisor.m_mantissa));
    if (e >= 0)
        num = mulPow10(num, e);
    else
        den = mulPow10(den, -e);
    const U256 q = divideRounded(num, den, r);
    if (!q.fitsU128() || !inRange(q.low(), decimals))
        throw AmountOverflow("quoziente");
    Decimal d;
    d.m_mantissa = withSign(q.low(), (m_mantissa < 0) != (divisor.m_mantissa < 0));
    d.m_scale = decimals;
    return d;
}

Decimal Decimal::rounded(int decimals, Rounding r) const
{
    decimals = std::clamp(decimals, 0, kMaxScale);
    if (decimals >= m_scale)
        return *this;
    const i128 m = dropDigits(m_mantissa, m_scale - decimals, r);
    if (!inRange(magnitude(m), decimals)) // 99.999,995 rounded to whole carries past the range
        throw AmountOverflow("arrotondamento");
    Decimal d;
    d.m_mantissa = m;
    d.m_scale = decimals;
    return d;
}

bool Decimal::operator==(const Decimal& o) const
{
    return (*this <=> o) == std::strong_ordering::equal;
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    // both raised to 18 decimals stay below 10^38
    const i128 a = m_mantissa * i128(kPow.v[kMaxScale - m_scale]);
    const i128 b = o.m_mantissa * i128(kPow.v[kMaxScale - o.m_scale]);
    if (a == b)
        return std::strong_ordering::equal;
    return a < b ? std::strong_ordering::less : std::strong_ordering::greater;
}

namespace {

// Digits of |m| as text, at least minDigits long (zero padded on the left).
std::string digitsOf(i128 m, int minDigits)
{
    std::string s;
    u128 a = magnitude(m);
    while (a > 0) {
        s.push_back(char('0' + int(a % 10)));
        a /= 10;
    }
    while (int(s.size()) < minDigits)
        s.push_back('0');
    std::reverse(s.begin(), s.end());
    return s;
}

// Splits a value with `scale` decimals into sign, whole digits and decimal digits.
struct Parts {
    bool negative;
    std::string whole; // without leading zeros; empty for zero
    std::string frac;
};

Parts partsOf(i128 m, int scale)
{
    Parts p;
    p.negative = m < 0;
    std::string s = digitsOf(m, scale + 1);
    p.frac = s.substr(s.size() - std::size_t(scale));
    p.whole = s.substr(0, s.size() - std::size_t(scale));
    std::size_t z = 0;
    while (z < p.whole.size() && p.whole[z] == '0')
        ++z;
    p.whole.erase(0, z);
    return p;
}

std::string grouped(const std::string& whole)
{
    std::string out;
    const int n = int(whole.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back('.');
        out.push_back(whole[std::size_t(i)]);
    }
    return out;
}

// Removes trailing zero decimals.
void strip(i128& m, int& scale)
{
    if (m == 0) {
        scale = 0;
        return;
    }
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
}

} // namespace

QString Decimal::toCanonical() const
{
    i128 m = m_mantissa;
    int s = m_scale;
    strip(m, s);
    const Parts p = partsOf(m, s);
    std::string out;
    if (p.negative)
        out.push_back('-');
    out += p.whole.empty() ? std::string("0") : p.whole;
    if (!p.frac.empty()) {
        out.push_back('.');
        out += p.frac;
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString Decimal::toItalianPlain() const
{
    QString s = toCanonical();
    s.replace(u'.', u',');
    return s;
}

QString Decimal::toItalian(int decimals) const
{
    return fixedText(decimals, Rounding::HalfAwayFromZero, false, true);
}

QString Decimal::toItalianGrouped(int decimals) const
{
    return fixedText(decimals, Rounding::HalfAwayFromZero, true, true);
}

QString Decimal::fixedText(int decimals, Rounding r, bool group, bool leadingZero) const
{
    decimals = std::max(decimals, 0);
    // Rounding for the text only: the mantissa may reach 10^(20 + decimals) here, still far
    // inside 128 bits, and the text shows that figure as it is.
    i128 m = m_mantissa;
    int s = m_scale;
    if (decimals < s) {
        m = dropDigits(m, s - decimals, r);
        s = decimals;
    }
    Parts p = partsOf(m, s);
    p.frac.append(std::size_t(decimals - s), '0'); // more decimals than the value has: zeros
    std::string out;
    if (p.negative)
        out.push_back('-');
    if (p.whole.empty()) {
        if (leadingZero || decimals == 0)
            out.push_back('0');
    } else {
        out += group ? grouped(p.whole) : p.whole;
    }
    if (decimals > 0) {
        out.push_back(',');
        out += p.frac;
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

std::int64_t Decimal::toInt64() const
{
    const i128 w = m_mantissa / i128(kPow.v[m_scale]);
    if (w > std::numeric_limits<std::int64_t>::max() || w < std::numeric_limits<std::int64_t>::min())
        throw AmountOverflow("numero intero");
    return std::int64_t(w);
}

double Decimal::toDouble() const
{
    return double(static_cast<long double>(m_mantissa) / static_cast<long double>(kPow.v[m_scale]));
}

} // namespace qv
