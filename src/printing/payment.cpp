/*
 * Turns a payment choice into the stored Payment and its printed lines. optionPayment and
 * instalmentPayment build a Payment from an option or from an instalment count. instalmentAmounts
 * splits a total so that the parts add up exactly, and paymentLines reads a Payment back into
 * text. A Payment is in option mode when option is set and in instalment mode otherwise;
 * paymentLines checks option first. parseInstalments turns the panel's box text into the count
 * that instalmentPayment takes.
 */
#include "printing/payment.h"

#include "platform/numberformats.h"

namespace qv {

namespace {

QString shortDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString paymentCode(PaymentOption o)
{
    switch (o) {
    case PaymentOption::Contanti: return QStringLiteral("CONTANTI");
    case PaymentOption::Pos: return QStringLiteral("POS");
    case PaymentOption::CartaCredito: return QStringLiteral("CARTA CRED");
    case PaymentOption::Giorni30: return QStringLiteral("30 gg da f");
    case PaymentOption::Giorni60: return QStringLiteral("60 gg da f");
    case PaymentOption::Giorni90: return QStringLiteral("90 gg da f");
    }
    // A value outside the six enumerators falls out of the switch and gets an empty text.
    return {};
}

QString paymentCaption(PaymentOption o)
{
    switch (o) {
    case PaymentOption::Contanti: return QStringLiteral("Contanti");
    case PaymentOption::Pos: return QStringLiteral("POS");
    case PaymentOption::CartaCredito: return QStringLiteral("Carta di credito");
    case PaymentOption::Giorni30: return QStringLiteral("30 gg da Fattura");
    case PaymentOption::Giorni60: return QStringLiteral("60 gg da Fattura");
    case PaymentOption::Giorni90: return QStringLiteral("90 gg da Fattura");
    }
    return {};
}

Payment optionPayment(PaymentOption o, const QDate& documentDate, const QDate& pickedDate)
{
    Payment p;
    p.option = o;
    p.code = paymentCode(o);
    // The Payment starts with all six dates null, so only the slot set below is filled. Cash
    // leaves all six null, and 60 and 90 days use the second and third slots, which paymentLines
    // reads back.
    switch (o) {
    case PaymentOption::Contanti: break;
    case PaymentOption::Pos:
    case PaymentOption::CartaCredito: p.dueDates[0] = pickedDate; break;
    case PaymentOption::Giorni30: p.dueDates[0] = documentDate.addMonths(1); break;
    case PaymentOption::Giorni60: p.dueDates[1] = documentDate.addMonths(2); break;
    case PaymentOption::Giorni90: p.dueDates[2] = documentDate.addMonths(3); break;
    }
    return p;
}

std::optional<Payment> instalmentPayment(int n, const Decimal& total, const QDate& start)
{
    if (n < 1 || n > kMaxInstalments)
        return std::nullopt;
    Payment p;
    p.instalments = n;
    p.code = n == 1 ? QStringLiteral("1 RATA") : QStringLiteral("%1 RATE").arg(n);
    p.instalmentText = formatA(total.divide(Decimal(n), 2));
    for (int k = 1; k <= n; ++k)
        p.dueDates[k - 1] = start.addMonths(k);
    return p;
}

std::vector<Decimal> instalmentAmounts(int n, const Decimal& total)
{
    if (n < 1 || n > kMaxInstalments)
        return {};
    // Every part but the last is the rounded share, and the last takes the remainder: 10,00 in 6
    // gives 1,67 five times, then 10,00 − 8,35 = 1,65.
    const Decimal one = total.divide(Decimal(n), 2);
    std::vector<Decimal> out(n, one);
    out.back() = total - one * Decimal(n - 1);
    return out;
}

std::optional<int> parseInstalments(const QString& typed)
{
    const QString t = typed.trimmed();
    // Only one character from '1' to '6' passes, and its code minus that of '0' is the count: '3'
    // gives 51 − 48 = 3.
    if (t.size() != 1 || t[0] < u'1' || t[0] > u'6')
        return std::nullopt;
    return t[0].unicode() - u'0';
}

QStringList paymentLines(const Payment& p)
{
    QStringList lines;
    // Option mode wins: a Payment with an option set is printed from its option alone, whatever
    // instalments holds.
    if (p.option) {
        switch (*p.option) {
        case PaymentOption::Contanti: lines << QStringLiteral("Pagamento contanti"); break;
        case PaymentOption::Pos: lines << QStringLiteral("Pagamento POS al ") + shortDate(p.dueDates[0]); break;
        case PaymentOption::CartaCredito:
            lines << QStringLiteral("Pagamento con carta di credito al ") + shortDate(p.dueDates[0]);
            break;
        case PaymentOption::Giorni30:
            lines << QStringLiteral("Pagamento 30 gg da fattura al ") + shortDate(p.dueDates[0]);
            break;
        case PaymentOption::Giorni60:
            lines << QStringLiteral("Pagamento 60 gg da fattura al ") + shortDate(p.dueDates[1]);
            break;
        case PaymentOption::Giorni90:
            lines << QStringLiteral("Pagamento 90 gg da fattura al ") + shortDate(p.dueDates[2]);
            break;
        }
        return lines;
    }
    const int n = p.instalments;
    // A count outside 1..6, such as the 0 of a default Payment, prints no lines.
    if (n < 1 || n > kMaxInstalments)
        return lines;
    lines << (n == 1 ? QStringLiteral("Pagamento in 1 rata ") : QStringLiteral("Pagamento in %1 rate ").arg(n));
    const QString amount = QStringLiteral("Importo rata Euro ") + p.instalmentText;
    if (n == 1) {
        lines << amount + QLatin1Char(' ') + shortDate(p.dueDates[0]);
        return lines;
    }
    lines << amount;
    auto joined = [&p](int from, int to) {
        QStringList dates;
        for (int k = from; k < to; ++k)
            dates << shortDate(p.dueDates[k]);
        return dates.join(QStringLiteral(" - "));
    };
    // Up to four dates share one line. Five or six go three on the first line and the rest on a
    // second, so 5 gives dates 1–3, then 4–5.
    if (n <= 4) {
        lines << joined(0, n);
    } else {
        lines << joined(0, 3) << joined(3, n);
    }
    return lines;
}

} // namespace qv
