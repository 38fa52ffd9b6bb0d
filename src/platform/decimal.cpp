#include "platform/decimal.h"

#include <QList>

#include <algorithm>
#include <limits>
#include <string>

namespace qv {

namespace {

using i128 = __int128;

// No value carries more than 18 decimals: results with more are rounded back (half to even).
constexpr int kMaxScale = 18;
// Whole digits accepted when reading text: 20 whole digits and 18 decimals stay below 10^38.
constexpr int kMaxWholeDigits = 20;
constexpr int kMaxPow = 38;

constexpr i128 pow10(int n)
{
    i128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

struct Pow10Table {
    i128 v[kMaxPow + 1];
    constexpr Pow10Table() : v()
    {
        for (int i = 0; i <= kMaxPow; ++i)
            v[i] = pow10(i);
    }
};
constexpr Pow10Table kPow;

constexpr i128 kMaxMantissa = std::numeric_limits<i128>::max();

i128 absv(i128 v) { return v < 0 ? -v : v; }

// q rounded after dividing by d, given remainder rem (same sign as the dividend), d > 0.
i128 roundQuotient(i128 q, i128 rem, i128 d, bool negative, Decimal::Rounding r)
{
    if (rem == 0)
        return q;
    const i128 a = absv(rem);
    bool away = false;
    switch (r) {
    case Decimal::Rounding::Down:
        away = false;
        break;
    case Decimal::Rounding::Up:
        away = true;
        break;
    case Decimal::Rounding::HalfAwayFromZero:
        // compare a with d - a to avoid overflowing 2 * a
        away = a >= d - a;
        break;
    case Decimal::Rounding::HalfEven:
        if (a > d - a)
            away = true;
        else if (a < d - a)
            away = false;
        else
            away = (q % 2) != 0;
        break;
    }
    if (away)
        q += negative ? -1 : 1;
    return q;
}

// Drops `digits` decimal digits of m with rounding.
i128 dropDigits(i128 m, int digits, Decimal::Rounding r)
{
    if (digits <= 0)
        return m;
    if (digits > kMaxPow)
        return roundQuotient(0, m, kMaxMantissa, m < 0, r) ;
    const i128 d = kPow.v[digits];
    return roundQuotient(m / d, m % d, d, m < 0, r);
}

// m * 10^digits, or nullopt on overflow.
std::optional<i128> raise(i128 m, int digits)
{
    if (digits <= 0)
        return m;
    if (m == 0)
        return i128(0);
    if (digits > kMaxPow)
        return std::nullopt;
    i128 out;
    if (__builtin_mul_overflow(m, kPow.v[digits], &out))
        return std::nullopt;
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

i128 saturated(bool negative) { return negative ? -kMaxMantissa : kMaxMantissa; }

// Builds a value from its digits: whole and decimal digits as ASCII strings.
std::optional<Decimal> fromDigits(bool negative, const std::string& whole, const std::string& frac)
{
    std::size_t start = 0;
    while (start < whole.size() && whole[start] == '0')
        ++start;
    if (int(whole.size() - start) > kMaxWholeDigits)
        return std::nullopt;
    i128 m = 0;
    for (std::size_t i = start; i < whole.size(); ++i)
        m = m * 10 + (whole[i] - '0');
    int scale = 0;
    const int keep = std::min<int>(int(frac.size()), kMaxScale);
    for (int i = 0; i < keep; ++i) {
        m = m * 10 + (frac[std::size_t(i)] - '0');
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
    return Decimal::fromParts(negative ? -m : m, scale);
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
    Decimal d;
    if (scale > kMaxScale) {
        mantissa = dropDigits(mantissa, scale - kMaxScale, Rounding::HalfEven);
        scale = kMaxScale;
    } else if (scale < 0) {
        const auto r = raise(mantissa, -scale);
        mantissa = r ? *r : saturated(mantissa < 0);
        scale = 0;
    }
    d.m_mantissa = mantissa;
    d.m_scale = scale;
    return d;
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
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
    bool comma = false;
    if (i < t.size() && t[i] == u',') {
        comma = true;
        ++i;
        while (i < t.size() && isDigit(t[i]))
            frac.push_back(char(t[i++].unicode()));
    }
    if (i != t.size() || (whole.empty() && frac.empty()))
        return std::nullopt;
    Q_UNUSED(comma);
    return fromDigits(negative, whole, frac);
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
    if (whole.empty() && frac.empty())
        return Decimal();
    const auto d = fromDigits(negative, whole, frac);
    return d ? *d : Decimal();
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
    if (whole.empty() && frac.empty())
        return Decimal();
    const auto d = fromDigits(negative, whole, frac);
    return d ? *d : Decimal();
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

Decimal Decimal::operator-() const
{
    return fromParts(-m_mantissa, m_scale);
}

namespace {

// Brings a and b to a common scale; when raising the smaller scale would overflow, the larger
// one is rounded down instead.
void align(i128& am, int& as, i128& bm, int& bs)
{
    while (as != bs) {
        if (as < bs) {
            if (const auto r = raise(am, bs - as)) {
                am = *r;
                as = bs;
            } else {
                bm = dropDigits(bm, 1, Decimal::Rounding::HalfEven);
                --bs;
            }
        } else {
            if (const auto r = raise(bm, as - bs)) {
                bm = *r;
                bs = as;
            } else {
                am = dropDigits(am, 1, Decimal::Rounding::HalfEven);
                --as;
            }
        }
    }
}

} // namespace

Decimal Decimal::operator+(const Decimal& o) const
{
    i128 am = m_mantissa, bm = o.m_mantissa;
    int as = m_scale, bs = o.m_scale;
    align(am, as, bm, bs);
    i128 out;
    while (__builtin_add_overflow(am, bm, &out)) {
        if (as == 0)
            return fromParts(saturated(am < 0), 0);
        am = dropDigits(am, 1, Rounding::HalfEven);
        bm = dropDigits(bm, 1, Rounding::HalfEven);
        --as;
    }
    return fromParts(out, as);
}

Decimal Decimal::operator-(const Decimal& o) const
{
    return *this + (-o);
}

Decimal Decimal::operator*(const Decimal& o) const
{
    i128 am = m_mantissa, bm = o.m_mantissa;
    int as = m_scale, bs = o.m_scale;
    if (am == 0 || bm == 0)
        return fromParts(0, std::min(as + bs, kMaxScale));
    i128 out;
    while (__builtin_mul_overflow(am, bm, &out)) {
        // trailing zero decimals first, then a decimal of the finer operand
        const int as0 = as, bs0 = bs;
        strip(am, as);
        strip(bm, bs);
        if (as != as0 || bs != bs0)
            continue;
        if (as == 0 && bs == 0)
            return fromParts(saturated((am < 0) != (bm < 0)), 0);
        if (as >= bs) {
            am = dropDigits(am, 1, Rounding::HalfEven);
            --as;
        } else {
            bm = dropDigits(bm, 1, Rounding::HalfEven);
            --bs;
        }
    }
    return fromParts(out, as + bs);
}

Decimal Decimal::divide(const Decimal& divisor, int decimals, Rounding r) const
{
    // Division by zero gives zero: callers test the divisor where it matters.
    if (divisor.m_mantissa == 0)
        return Decimal();
    decimals = std::clamp(decimals, 0, kMaxScale);
    // result mantissa = a.m * 10^(bs + decimals) / (b.m * 10^as)
    i128 num = m_mantissa;
    i128 den = divisor.m_mantissa;
    int e = divisor.m_scale + decimals - m_scale;
    if (e < 0) {
        const auto d = raise(den, -e);
        if (!d) {
            // the divisor dwarfs the dividend at this precision
            return fromParts(roundQuotient(0, num, kMaxMantissa, (num < 0) != (den < 0), r), decimals);
        }
        den = *d;
        e = 0;
    }
    const bool negative = (num < 0) != (den < 0);
    num = absv(num);
    den = absv(den);
    // long division so that the scaled dividend never has to fit
    i128 q = num / den;
    i128 rem = num % den;
    for (int k = 0; k < e; ++k) {
        i128 rem10;
        if (__builtin_mul_overflow(rem, i128(10), &rem10) || __builtin_mul_overflow(q, i128(10), &q))
            return fromParts(saturated(negative), decimals);
        q += rem10 / den;
        rem = rem10 % den;
    }
    if (negative) {
        q = -q;
        rem = -rem;
    }
    return fromParts(roundQuotient(q, rem, den, negative, r), decimals);
}

Decimal Decimal::rounded(int decimals, Rounding r) const
{
    decimals = std::clamp(decimals, 0, kMaxScale);
    if (decimals >= m_scale)
        return *this;
    return fromParts(dropDigits(m_mantissa, m_scale - decimals, r), decimals);
}

bool Decimal::operator==(const Decimal& o) const
{
    return (*this <=> o) == std::strong_ordering::equal;
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const
{
    const int sa = m_mantissa < 0 ? -1 : (m_mantissa > 0 ? 1 : 0);
    const int sb = o.m_mantissa < 0 ? -1 : (o.m_mantissa > 0 ? 1 : 0);
    if (sa != sb)
        return sa <=> sb;
    // same sign: whole parts first, then the decimals at a common scale (both below 10^18)
    const i128 wa = m_mantissa / kPow.v[m_scale];
    const i128 wb = o.m_mantissa / kPow.v[o.m_scale];
    if (wa != wb)
        return wa < wb ? std::strong_ordering::less : std::strong_ordering::greater;
    const int s = std::max(m_scale, o.m_scale);
    const i128 fa = (m_mantissa % kPow.v[m_scale]) * kPow.v[s - m_scale];
    const i128 fb = (o.m_mantissa % kPow.v[o.m_scale]) * kPow.v[s - o.m_scale];
    if (fa == fb)
        return std::strong_ordering::equal;
    return fa < fb ? std::strong_ordering::less : std::strong_ordering::greater;
}

namespace {

// Digits of |m| as text, at least minDigits long (zero padded on the left).
std::string digitsOf(i128 m, int minDigits)
{
    std::string s;
    i128 a = absv(m);
    while (a > 0) {
        s.insert(s.begin(), char('0' + int(a % 10)));
        a /= 10;
    }
    while (int(s.size()) < minDigits)
        s.insert(s.begin(), '0');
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
    decimals = std::clamp(decimals, 0, kMaxScale);
    i128 m = m_mantissa;
    if (decimals < m_scale)
        m = dropDigits(m, m_scale - decimals, r);
    else if (decimals > m_scale)
        m = raise(m, decimals - m_scale).value_or(saturated(m < 0));
    const Parts p = partsOf(m, decimals);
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
    const i128 w = m_mantissa / kPow.v[m_scale];
    if (w > std::numeric_limits<std::int64_t>::max())
        return std::numeric_limits<std::int64_t>::max();
    if (w < std::numeric_limits<std::int64_t>::min())
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(w);
}

double Decimal::toDouble() const
{
    return double(static_cast<long double>(m_mantissa) / static_cast<long double>(kPow.v[m_scale]));
}

QString formatA(const Decimal& d)
{
    return d.toItalianGrouped(2);
}

QString formatB(const Decimal& d)
{
    return d.fixedText(2, Decimal::Rounding::HalfAwayFromZero, true, false);
}

} // namespace qv
