#include "documents/totals.h"

#include "documents/taxrules.h"
#include "frame/parameters/parametersstore.h"

namespace qv {

namespace {

std::optional<Decimal> slotRate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return Decimal::val(text);
}

} // namespace

SlotRates slotRatesOf(const Parameters& p)
{
    const ProcedureParameters& t = p.texts;
    return {slotRate(t.iva1), slotRate(t.iva2), slotRate(t.iva3), slotRate(t.iva4)};
}

bool amountInRange(const Decimal& amount)
{
    static const Decimal limit = *Decimal::parseCanonical(u"999999999999.99");
    return amount <= limit && amount >= -limit;
}

std::array<QString, kRowColumns> RowTotals::cells() const
{
    return {row.quantityText(), row.code,        row.description,
            row.unitPriceText(), formatA(taxable), formatB(vat),
            formatA(total),      row.rateText(),  row.discountText()};
}

Totals computeTotals(const TotalsInput& in)
{
    Totals out;
    out.chosenSlot = in.chosenSlot;
    out.rows.reserve(in.rows.size());
    const bool customerDiscount = in.options.customerDiscountReplacesRows && in.customerDiscount > Decimal(0);
    const Decimal hundred(100);

    for (const DocumentRow& source : in.rows) {
        RowTotals r;
        r.row = source;
        if (customerDiscount)
            r.row.discount = in.customerDiscount;
        const DocumentRow& row = r.row;
        const Decimal rate = row.rate.value_or(Decimal(0));

        if (row.rate) {
            for (int k = kVatSlots - 1; k >= 0; --k) {
                if (in.slotRates[size_t(k)] && *in.slotRates[size_t(k)] == rate) {
                    r.slot = k;
                    break;
                }
            }
        }

        const Decimal price = row.unitPrice - (row.unitPrice * row.discount).divide(hundred, 18);
        r.taxable = (row.quantity * price).rounded(2);
        r.vat = calcolaIva(r.taxable, rate);
        r.total = r.taxable + r.vat;

        // The single place where an amount too large for the program is caught.
        if (!amountInRange(r.taxable) || !amountInRange(r.total))
            out.error = QString::fromUtf8(kMsgImportoTroppoAlto);

        if (r.slot) {
            SlotTotals& s = out.vatSlots[size_t(*r.slot)];
            s.used = true;
            s.rate = rate;
            s.taxable += r.taxable;
            s.vat += r.vat;
            out.chosenSlot = *r.slot;
        }
        out.taxable += r.taxable;
        out.vat += r.vat;
        out.total += r.total;
        out.rows.push_back(std::move(r));
    }
    if (!amountInRange(out.total) || !amountInRange(out.taxable))
        out.error = QString::fromUtf8(kMsgImportoTroppoAlto);
    return out;
}

} // namespace qv
