/*
 * Reads and formats the numbers of document rows in Italian style, and sets a row's cell from
 * typed text. readNumberText parses Italian text and then tries the full stop as decimal
 * separator. The three cell readers build on it, each with its own range and its own rule for
 * empty text. setCell routes each column to the right reader, writes the row only when the reading
 * succeeds, and otherwise returns the error text. The column titles and unitPriceText shape what
 * the grid shows.
 */
#include "documents/document.h"

namespace qv {

// Italian text first ("1.234,50"); a text that is not Italian but reads with the full stop as
// its decimal separator ("2.5") is taken that way.
std::optional<Decimal> readNumberText(const QString& text)
{
    const QString t = text.trimmed();
    if (auto d = Decimal::parse(t))
        return d;
    // When Italian parsing fails, a text with exactly one full stop and no comma, such as "2.5",
    // is tried again as "2,5"; a text with two full stops or with a comma is not.
    if (!t.contains(QLatin1Char(',')) && t.count(QLatin1Char('.')) == 1) {
        QString swapped = t;
        swapped.replace(QLatin1Char('.'), QLatin1Char(','));
        return Decimal::parse(swapped);
    }
    return std::nullopt;
}

Decimal readStoredNumber(const QString& text)
{
    return readStoredDecimalOrZero(text);
}

std::optional<Decimal> readStoredRate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // A rate is a whole percentage, so the stored value is rounded to no decimals; blank text
    // means no rate.
    return readStoredNumber(text).rounded(0);
}

namespace {

// How many decimals the value has once the zeros that end them are dropped (12,50 has one).
int significantDecimals(const Decimal& d)
{
    const QString c = d.toCanonical();
    const int dot = c.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(c.size() - dot - 1);
}

} // namespace

const std::array<QString, kRowColumns>& quoteColumnTitles()
{
    static const std::array<QString, kRowColumns> t = {
        QStringLiteral("Qt."),     QStringLiteral("Cod."),   QStringLiteral("Articolo"),
        QStringLiteral("Unitario"), QStringLiteral("Tot.Unitario"), QStringLiteral("Imposta"),
        QStringLiteral("Totale"),  QStringLiteral("Iva %"),  QStringLiteral("Sc%")};
    return t;
}

const std::array<QString, kRowColumns>& invoiceColumnTitles()
{
    static const std::array<QString, kRowColumns> t = [] {
        // The invoice titles copy the quote titles and rename only the fifth column.
        auto a = quoteColumnTitles();
        a[4] = QStringLiteral("Imponibile");
        return a;
    }();
    return t;
}

QString unitPriceText(const Decimal& price)
{
    // A price shows at least two decimals, and more when it has them: 3 shows with two decimals,
    // 1,125 keeps three.
    return price.toItalianGrouped(std::max(2, significantDecimals(price)));
}

QString DocumentRow::quantityText() const { return quantity.toItalianPlain(); }
QString DocumentRow::unitPriceText() const { return qv::unitPriceText(unitPrice); }
QString DocumentRow::discountText() const { return discount.toItalianPlain(); }
QString DocumentRow::rateText() const { return rate ? rate->toItalianPlain() : QString(); }

CellReading readAmountCell(const QString& text)
{
    // An empty amount cell reads as 0, with no error.
    if (text.trimmed().isEmpty())
        return {Decimal(0), {}};
    const auto d = readNumberText(text);
    if (!d)
        return {std::nullopt, QString::fromUtf8(kMsgValoreNonValido)};
    // Amounts above 1,000,000 or below -1,000,000 are refused with their own message; exactly
    // 1,000,000 is accepted.
    const Decimal limit(1000000);
    if (*d > limit || *d < -limit)
        return {std::nullopt, QString::fromUtf8(kMsgValoreTroppoAlto)};
    return {d, {}};
}

CellReading readDiscountCell(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {Decimal(0), {}};
    const auto d = readNumberText(text);
    if (!d)
        return {std::nullopt, QString::fromUtf8(kMsgValoreNonValido)};
    // A discount is a percentage from 0 to 100, both ends included.
    if (*d < Decimal(0) || *d > Decimal(100))
        return {std::nullopt, QString::fromUtf8(kMsgScontoFuoriLimiti)};
    return {d, {}};
}

CellReading readRateCell(const QString& text)
{
    // An empty rate cell is valid and means no rate, while an empty amount cell reads as 0.
    if (text.trimmed().isEmpty())
        return {std::nullopt, {}};
    const auto d = readNumberText(text);
    // A fractional rate is refused instead of rounded: 22 passes, 22,5 does not.
    if (!d || *d < Decimal(0) || *d > Decimal(100) || d->rounded(0) != *d)
        return {std::nullopt, QString::fromUtf8(kMsgAliquotaNonValida)};
    return {d->rounded(0), {}};
}

std::optional<QString> rowDiscountRefusal(const Decimal& customerDiscount)
{
    // A customer discount above zero refuses row discounts; a customer discount of zero or less
    // allows them.
    if (customerDiscount > Decimal(0))
        return QString::fromUtf8(kMsgScontoCliente);
    return std::nullopt;
}

QString setCell(DocumentRow& row, RowColumn column, const QString& text)
{
    CellReading r;
    switch (column) {
    case RowColumn::Cod:
        row.code = text;
        return {};
    case RowColumn::Articolo:
        row.description = text;
        return {};
    case RowColumn::Qt:
        r = readAmountCell(text);
        // On an error the row is left unchanged and the message is returned; an empty return means
        // the cell was accepted.
        if (r.ok())
            row.quantity = *r.value;
        return r.error;
    case RowColumn::Unitario:
        // Clearing the unit price keeps the old price instead of setting it to 0, which the
        // quantity cell would do.
        if (text.trimmed().isEmpty())
            return {};
        r = readAmountCell(text);
        if (r.ok())
            row.unitPrice = *r.value;
        return r.error;
    case RowColumn::Sconto:
        r = readDiscountCell(text);
        if (r.ok())
            row.discount = *r.value;
        return r.error;
    case RowColumn::IvaPerc:
        r = readRateCell(text);
        if (r.ok())
            row.rate = r.value;
        return r.error;
    case RowColumn::TotUnitario:
    case RowColumn::Imposta:
    case RowColumn::Totale:
        return {};   // computed columns: nothing is typed into them
    }
    return {};
}

} // namespace qv
