#include "warehouse/pricerows.h"

#include "documents/taxrules.h"
#include "platform/numberformats.h"

namespace qv {

namespace {

const Decimal kHundred(100);
const Decimal kCostLimit(999999);

bool validRow(int row)
{
    return row >= 0 && row < kPriceRows;
}

// Mark-ups and discounts are whole numbers typed in "Integer" boxes; an empty box is 0.
Decimal readPercent(const QString& text)
{
    return readStoredDecimalOrZero(text);
}

void setTaxable(PriceSheet& sheet, int row, const Decimal& taxable)
{
    sheet.righe[size_t(row)].imponibile = formatAmountLeadingZero(taxable);
    computeRow(sheet, row);
}

} // namespace

QString priceField(const char* base, int row)
{
    const QString name = QString::fromLatin1(base);
    return row == 0 ? name : name + QString::number(row);
}

Decimal readAmount(const QString& text)
{
    return readStoredDecimalOrZero(text);
}

Decimal vatRateOf(const QString& aliquota)
{
    const Decimal rate = readStoredDecimalOrZero(aliquota).rounded(0);
    return rate > Decimal(0) ? rate : Decimal(0);
}

Decimal taxableFromMarkup(const Decimal& cost, const Decimal& markup, const Decimal& discount)
{
    const Decimal p = (cost + (cost * markup).divide(kHundred, 18)).rounded(6);
    return p - (p * discount).divide(kHundred, 18);
}

Decimal taxableFromDiscount(const Decimal& cost, const Decimal& markup, const Decimal& discount)
{
    return taxableFromMarkup(cost, markup, discount).rounded(6);
}

Decimal taxableFromRoundedTotal(const Decimal& roundedTotal, const Decimal& rate)
{
    return (roundedTotal * kHundred).divide(rate + kHundred, 6);
}

PriceStep markupKeyed(PriceSheet& sheet, int row)
{
    PriceStep step;
    if (!validRow(row))
        return step;
    PriceRow& r = sheet.righe[size_t(row)];
    const Decimal markup = readPercent(r.ricarico);
    if (markup.isZero()) {
        step.notice = {QString::fromUtf8(kMsgDigitareCosto) + sheet.costo, MsgIcon::None};
        sheet.costo.clear();
        r.sconto = QStringLiteral("0");
        step.focus = PriceFocus::Costo;
        step.stopped = true;
        return step;
    }
    setTaxable(sheet, row, taxableFromMarkup(readAmount(sheet.costo), markup, readPercent(r.sconto)));
    return step;
}

PriceStep discountKeyed(PriceSheet& sheet, int row)
{
    if (validRow(row)) {
        const PriceRow& r = sheet.righe[size_t(row)];
        setTaxable(sheet, row,
                   taxableFromDiscount(readAmount(sheet.costo), readPercent(r.ricarico), readPercent(r.sconto)));
    }
    return {};
}

PriceStep roundedTotalKeyed(PriceSheet& sheet, int row)
{
    if (validRow(row))
        setTaxable(sheet, row,
                   taxableFromRoundedTotal(readAmount(sheet.righe[size_t(row)].arrotondamento), vatRateOf(sheet.aliquota)));
    return {};
}

void computeRow(PriceSheet& sheet, int row)
{
    if (!validRow(row))
        return;
    PriceRow& r = sheet.righe[size_t(row)];
    if (r.imponibile.isEmpty())
        return;
    const Decimal taxable = readAmount(r.imponibile);
    const Decimal vat = calcolaIva(taxable, vatRateOf(sheet.aliquota));
    const QString total = formatAmountLeadingZero(taxable + vat);
    r.importoIva = formatAmountLeadingZero(vat);
    r.totaleIvato = total;
    r.prezzoVendita = total;
    showLeadingZeros(r);
}

void showLeadingZeros(PriceRow& row)
{
    for (QString* box : {&row.prezzoVendita, &row.totaleIvato, &row.importoIva})
        if (box->startsWith(u','))
            box->prepend(u'0');
}

PriceStep costKeyed(PriceSheet& sheet, bool shift)
{
    PriceStep step;
    const QString zero = QStringLiteral("0");
    for (PriceRow& r : sheet.righe) {
        r.ricarico.clear();
        r.sconto.clear();
        r.importoIva = zero;
        r.totaleIvato = zero;
        r.prezzoVendita = zero;
        r.arrotondamento = zero;
    }
    if (shift)
        return step;
    sheet.righe[0].imponibile.clear();
    const Decimal cost = readAmount(sheet.costo);
    if (cost > kCostLimit) {
        step.notice = notice(kMsgImportoTroppoAlto, MsgIcon::Error);
        sheet.costo.clear();
        step.focus = PriceFocus::Costo;
        step.stopped = true;
        return step;
    }
    if (sheet.costo.trimmed().isEmpty())
        return step;
    const QString taxable = formatCostAsTaxable(cost);
    for (int row = 0; row < kPriceRows; ++row) {
        sheet.righe[size_t(row)].imponibile = taxable;
        sheet.righe[size_t(row)].arrotondamento = zero;
        computeRow(sheet, row);
    }
    return step;
}

PriceStep vatRateChosen(PriceSheet& sheet, const QString& rate)
{
    PriceStep step;
    sheet.aliquota = rate;
    if (sheet.costo.isEmpty())
        return step;
    step.notice = {QString::fromUtf8(kMsgAggiornamentoIva) + u'(' + sheet.costo + u')', MsgIcon::Information};
    sheet.costo.clear();
    step.focus = PriceFocus::Costo;
    return step;
}

void markupOrDiscountLeft(QString& box)
{
    if (box.isEmpty())
        box = QStringLiteral("0");
}

PriceFocus markupEntered(const PriceSheet& sheet)
{
    return sheet.costo.isEmpty() ? PriceFocus::Costo : PriceFocus::None;
}

void zeroEmptyMarkups(PriceSheet& sheet)
{
    for (PriceRow& r : sheet.righe) {
        markupOrDiscountLeft(r.ricarico);
        markupOrDiscountLeft(r.sconto);
    }
}

void fillEmptyRoundedTotals(PriceSheet& sheet)
{
    for (PriceRow& r : sheet.righe)
        if (r.arrotondamento.isEmpty())
            r.arrotondamento = r.totaleIvato;
}

} // namespace qv
