/*
 * Keeps a document being composed and its totals in step. Row and discount changes edit the rows,
 * then call recompute. recompute builds a TotalsInput from the rows, slot rates, customer
 * discount, chosen slot and options. A failed computation leaves empty totals holding its error; a
 * good one writes each row's computed discount back into the row and adopts the chosen slot it
 * settled on.
 */
#include "documents/draft.h"

namespace qv {

DocumentDraft::DocumentDraft(SlotRates slotRates, TotalsOptions options)
    : m_slotRates(std::move(slotRates))
    , m_options(options)
{
}

void DocumentDraft::setSlotRates(const SlotRates& rates)
{
    m_slotRates = rates;
}

void DocumentDraft::recompute()
{
    TotalsInput in;
    in.rows = m_doc.rows;
    in.slotRates = m_slotRates;
    in.customerDiscount = m_discount;
    in.chosenSlot = m_chosenSlot;
    in.options = m_options;
    // computeAmounts returns either the totals or an error; on the error branch the chosen slot is
    // kept so the window can still show it.
    auto computed = computeAmounts([&] { return computeTotals(in); });
    if (!computed) {
        // An amount beyond range on the way: nothing of it is shown or stored.
        m_totals = Totals();
        m_totals.chosenSlot = m_chosenSlot;
        m_totals.error = computed.error();
    } else {
        m_totals = std::move(*computed);
        // The rows keep the discount they were computed with: emptying the customer discount
        // later leaves each row with the one it last received.
        for (size_t i = 0; i < m_doc.rows.size() && i < m_totals.rows.size(); ++i)
            m_doc.rows[i].discount = m_totals.rows[i].row.discount;
        m_chosenSlot = m_totals.chosenSlot;
    }
    // Set on both branches: a failed computation still gives totals to show, with their error.
    // Only clearRows sets it back to false.
    m_hasTotals = true;
}

void DocumentDraft::chooseSlot(int slot, std::optional<int> row)
{
    if (slot < 0 || slot >= kVatSlots)
        return;
    m_chosenSlot = slot;
    // An empty slot gives the row an empty rate, leaving it with no rate.
    if (row && validRow(*row)) {
        m_doc.rows[size_t(*row)].rate = m_slotRates[size_t(slot)];
        recompute();
        // The row now has the clicked slot (or none, for an empty slot): the click decides.
        m_chosenSlot = slot;
    }
}

QString DocumentDraft::setCustomerDiscount(const QString& text)
{
    const CellReading r = readDiscountCell(text);
    if (!r.ok())
        return r.error;
    m_doc.customerDiscount = text;
    // Empty text reads as 0 with no error, so clearing the field turns the discount off; refused
    // text returned above changed nothing.
    m_discount = r.value.value_or(Decimal(0));
    recompute();
    return {};
}

int DocumentDraft::appendRow(const DocumentRow& row)
{
    m_doc.rows.push_back(row);
    recompute();
    return rowCount() - 1;
}

void DocumentDraft::removeRow(int row)
{
    if (!validRow(row))
        return;
    m_doc.rows.erase(m_doc.rows.begin() + row);
    recompute();
}

QString DocumentDraft::setCell(int row, RowColumn column, const QString& text)
{
    if (!validRow(row))
        return {};
    QString refusal;
    // Only when the options let the customer discount replace the rows: rowDiscountRefusal refuses
    // while that discount is above 0. The row keeps its old value, and the recompute below writes
    // the customer discount back into it.
    if (column == RowColumn::Sconto && m_options.customerDiscountReplacesRows) {
        if (const auto why = rowDiscountRefusal(m_discount))
            refusal = *why;
    }
    if (refusal.isEmpty())
        refusal = qv::setCell(m_doc.rows[size_t(row)], column, text);
    recompute();
    return refusal;
}

bool DocumentDraft::applyPriceList(int row, const ArticlePrices& article, int list)
{
    if (!validRow(row) || !qv::applyPriceList(m_doc.rows[size_t(row)], article, list))
        return false;
    recompute();
    return true;
}

void DocumentDraft::setLabourHours(int row, const QString& hoursText, const QString& hourlyRateText)
{
    if (!validRow(row))
        return;
    DocumentRow& r = m_doc.rows[size_t(row)];
    const DocumentRow labour = labourRow(hoursText, hourlyRateText, r.code, r.rate);
    r.unitPrice = labour.unitPrice;
    r.description = labour.description;
    recompute();
}

void DocumentDraft::load(const Document& doc)
{
    m_doc = doc;
    const CellReading d = readDiscountCell(doc.customerDiscount);
    // A stored discount text that no longer reads counts as 0, while the text itself stays in the
    // head as loaded.
    m_discount = d.ok() ? d.value.value_or(Decimal(0)) : Decimal(0);
    recompute();
}

// No recompute here: the totals are blanked but keep the chosen slot, and hasTotals stays false
// until the next change recomputes.
void DocumentDraft::clearRows()
{
    m_doc.rows.clear();
    m_totals = Totals();
    m_totals.chosenSlot = m_chosenSlot;
    m_hasTotals = false;
}

} // namespace qv
