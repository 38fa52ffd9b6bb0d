#include "platform/numberformats.h"

#include <QRegularExpression>

#include <string>

namespace qv {

QString formatA(const Decimal& d)
{
    return d.toItalianGrouped(2);
}

QString formatB(const Decimal& d)
{
    return d.fixedText(2, Decimal::Rounding::HalfAwayFromZero, true, false);
}

QString formatPattern(const Decimal& d, QStringView pattern)
{
    const qsizetype point = pattern.indexOf(u'.');
    const QStringView wholePic = point >= 0 ? pattern.left(point) : pattern;
    const QStringView fracPic = point >= 0 ? pattern.mid(point + 1) : QStringView();

    int minWhole = 0;
    bool group = false;
    for (QChar c : wholePic) {
        if (c == u'0')
            ++minWhole;
        else if (c == u',')
            group = true;
    }
    int decimals = 0;
    int minDecimals = 0;
    for (QChar c : fracPic) {
        if (c == u'0') {
            ++decimals;
            minDecimals = decimals;
        } else if (c == u'#') {
            ++decimals;
        }
    }

    // digits of the value rounded to the picture's decimals
    const QString fixed = d.fixedText(decimals, Decimal::Rounding::HalfAwayFromZero, false, false);
    QStringView body = fixed;
    const bool negative = body.startsWith(u'-');
    if (negative)
        body = body.mid(1);
    const qsizetype comma = body.indexOf(u',');
    QString whole = (comma >= 0 ? body.left(comma) : body).toString();
    QString frac = comma >= 0 ? body.mid(comma + 1).toString() : QString();

    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (whole.size() < minWhole)
        whole.prepend(u'0');
    while (frac.size() > minDecimals && frac.endsWith(u'0'))
        frac.chop(1);

    if (group && whole.size() > 3) {
        QString g;
        const qsizetype n = whole.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                g.append(u'.');
            g.append(whole[i]);
        }
        whole = g;
    }

    QString out;
    if (negative)
        out.append(u'-');
    out.append(whole);
    if (point >= 0) {
        out.append(u',');
        out.append(frac);
    }
    // a value that rounds to nothing under a picture without any "0" writes nothing
    if (out == QStringLiteral("-"))
        return QString();
    return out;
}

QString formatAmountLeadingZero(const Decimal& d)
{
    QString s = formatB(d);
    if (s.startsWith(u','))
        s.prepend(u'0');
    return s;
}

QString formatCostAsTaxable(const Decimal& cost)
{
    // Rounded for the text only, so that a cost at the edge of the range still writes its figure.
    if (cost.rounded(2, Decimal::Rounding::Down) != cost) // more than two decimals
        return cost.toItalian(2);
    if (cost.rounded(0, Decimal::Rounding::Down) == cost)
        return cost.toItalian(2);
    return cost.toItalianPlain();
}

QString formatQuantity(const Decimal& q)
{
    return q.toItalianPlain();
}

QString formatRate(const Decimal& r)
{
    return r.toItalianPlain();
}

QString formatPlainRounded(const Decimal& d, int decimals)
{
    QString s = d.fixedText(decimals, Decimal::Rounding::HalfEven, false, true);
    if (s.contains(u',')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u','))
            s.chop(1);
    }
    return s;
}

std::optional<Decimal> readStoredDecimal(QStringView text, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool beyond = false;
    if (auto d = Decimal::parse(t, &beyond))
        return d;
    if (auto d = Decimal::parseCanonical(t))
        return d;
    if (tooLarge) {
        // machine text beyond the range: digits and at most one point
        static const QRegularExpression longNumber(QStringLiteral("^[+-]?(?=[.]?[0-9])[0-9]*[.]?[0-9]*$"));
        *tooLarge = beyond || longNumber.match(t).hasMatch();
    }
    return std::nullopt;
}

Decimal readStoredDecimalOrZero(QStringView text)
{
    bool tooLarge = false;
    const std::optional<Decimal> d = readStoredDecimal(text, &tooLarge);
    if (tooLarge)
        throw AmountOverflow("lettura del numero");
    return d.value_or(Decimal());
}

} // namespace qv
