#pragma once
// A document being composed in a document window: its head and rows, the four VAT slots, the
// chosen slot, the customer discount in force and the totals last computed. Every change goes
// through here and recomputes the totals (ELABORA); the window only shows what this holds and
// asks what it returns. Nothing here reads a widget or a program-wide value.
//
//   DocumentDraft d(slotRatesOf(params), TotalsOptions::quote());
//   d.appendRow(articleRow(*article));            // the totals follow
//   if (QString why = d.setCell(row, RowColumn::Qt, "2"); !why.isEmpty()) msg().error(why);
//   show(d.totals());

#include "documents/document.h"
#include "documents/rowsources.h"
#include "documents/totals.h"

#include <optional>

namespace qv {

class DocumentDraft {
public:
    explicit DocumentDraft(SlotRates slotRates = {}, TotalsOptions options = TotalsOptions::quote());

    // The slot rates (read from the parameters when the window becomes active).
    void setSlotRates(const SlotRates& rates);
    const SlotRates& slotRates() const { return m_slotRates; }

    Document& head() { return m_doc; }
    const Document& document() const { return m_doc; }
    const std::vector<DocumentRow>& rows() const { return m_doc.rows; }
    int rowCount() const { return int(m_doc.rows.size()); }

    // The totals of the rows as they stand (ELABORA). After clear() there are none to show.
    const Totals& totals() const { return m_totals; }
    bool hasTotals() const { return m_hasTotals; }

    // ---- the chosen slot -----------------------------------------------------------------
    int chosenSlot() const { return m_chosenSlot; }
    // The rate of the chosen slot, given to labour, operation and free rows.
    std::optional<Decimal> chosenRate() const { return m_slotRates[size_t(m_chosenSlot)]; }
    // A click on a slot: it becomes the chosen one; with `row` (the VAT-cell mark set) the slot's
    // rate also goes into that row and the totals are recomputed.
    void chooseSlot(int slot, std::optional<int> row = std::nullopt);

    // ---- the customer discount -----------------------------------------------------------
    // The discount typed in "Sconto al Cliente %", read as the rows read it ("12,5" is 12,5 %);
    // the text is kept as typed. Returns the refusal (and keeps the discount in force) when it is
    // no number from 0 to 100; the totals are recomputed otherwise.
    QString setCustomerDiscount(const QString& text);
    const Decimal& customerDiscount() const { return m_discount; }

    // ---- rows ----------------------------------------------------------------------------
    // Appends a row after the last one and recomputes; returns its index.
    int appendRow(const DocumentRow& row);
    // Removes a row and recomputes.
    void removeRow(int row);
    // A typed cell (see setCell in document.h). "Sc%" while a customer discount is in force is
    // refused with its message; the totals are recomputed in every case, so a refused discount
    // shows the customer's one again. Returns the refusal message, or empty.
    QString setCell(int row, RowColumn column, const QString& text);
    // A price-list button on a row: false when the article has no price in that list.
    bool applyPriceList(int row, const ArticlePrices& article, int list);
    // The hours of a labour row: its unit price and description follow the hours typed at the
    // hourly rate typed (see labourRow); quantity, code and rate stay.
    void setLabourHours(int row, const QString& hoursText, const QString& hourlyRateText);

    // Replaces everything by a stored document and recomputes.
    void load(const Document& doc);
    // No rows, no totals; the head stays.
    void clearRows();

    // Recomputes the totals (ELABORA).
    void recompute();

private:
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }

    Document m_doc;
    SlotRates m_slotRates;
    TotalsOptions m_options;
    Decimal m_discount;
    int m_chosenSlot = 0;
    Totals m_totals;
    bool m_hasTotals = false;
};

} // namespace qv
