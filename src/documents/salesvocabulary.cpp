#include "documents/salesstore.h"

namespace qv {

namespace {

QString padded(const QString& s, int width)
{
    return s.trimmed().leftJustified(width, QLatin1Char(' '), true);
}

} // namespace

SalesFamily familyOf(DocumentKind kind)
{
    return kindInfo(kind).head;
}

QString documentTypeText(DocumentKind kind)
{
    return QString::fromLatin1(kindInfo(kind).typeText);
}

std::optional<DocumentKind> documentKindOf(const QString& tipoDoc)
{
    return kindOfTypeText(tipoDoc);
}

bool isIssuedState(const QString& state)
{
    return state.trimmed().compare(QString::fromUtf8(kStatoEmesso), Qt::CaseInsensitive) == 0;
}

QString salesCode(const QString& typed)
{
    return typed.trimmed().left(20).trimmed();
}

QString deliveryQuantityText(const Decimal& quantity)
{
    if (quantity >= Decimal(1) && quantity < Decimal(9) && quantity.rounded(0) == quantity)
        return QStringLiteral("0") + quantity.toItalianPlain();
    return quantity.toItalianPlain();
}

QString salesListLine(const SalesSummary& s)
{
    return padded(s.code, 22) + padded(s.customerSurname, 25) + padded(s.customerName, 25) + s.customerAddress.trimmed();
}

Question salesDeleteQuestion(const SalesSummary& s)
{
    Question q;
    q.text = QStringLiteral("Elimino > ") + s.code + QStringLiteral("  ") + s.customerSurname.trimmed() + QLatin1Char(' ')
        + s.customerName.trimmed() + QStringLiteral(" ?");
    q.defaultAnswer = MsgAnswer::No;
    return q;
}

Question issuedDeleteQuestion(const SalesSummary& s)
{
    Question q;
    q.text = s.number > 0
        ? QStringLiteral("Il documento è stato emesso con il numero %1: eliminarlo comunque?").arg(s.number)
        : QStringLiteral("Il documento è stato emesso: eliminarlo comunque?");
    q.icon = MsgIcon::Warning;
    q.defaultAnswer = MsgAnswer::No;
    return q;
}

SalesDocument salesFromQuote(const Document& quote, DocumentKind kind, const QDate& today)
{
    SalesDocument d;
    d.doc.kind = kind;
    d.doc.date = today;
    d.doc.customerCode = quote.customerCode.trimmed();
    d.doc.customerName = quote.customerName.trimmed();
    d.doc.customerSurname = quote.customerSurname.trimmed();
    d.doc.customerAddress = quote.customerAddress;
    if (kind != DocumentKind::Ddt)
        d.doc.hourlyRate = quote.hourlyRate;
    d.doc.rows.reserve(quote.rows.size());
    for (const DocumentRow& r : quote.rows) {
        if (kind != DocumentKind::Ddt) {
            d.doc.rows.push_back(r);
            continue;
        }
        DocumentRow note;
        note.quantity = r.quantity;
        note.code = r.code;
        note.description = r.description;
        d.doc.rows.push_back(note);
    }
    return d;
}

QString deferredInvoiceCode(qint64 number, const QDate& date)
{
    const QString code = QStringLiteral("FD%1/%2").arg(number).arg(date.year());
    return code.size() <= 20 ? code : QString();
}

} // namespace qv
