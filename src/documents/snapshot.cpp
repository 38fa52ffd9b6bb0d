#include "documents/snapshot.h"

#include "platform/numberformats.h"

namespace qv {

DocumentSnapshot makeSnapshot(const SalesDocument& d, const CustomerBlock& customer, const Totals& totals,
                              const SlotRates& slotRates)
{
    DocumentSnapshot s;
    s.kind = d.doc.kind;
    s.code = salesCode(d.doc.name);
    s.number = d.number;
    s.date = d.doc.date;
    s.state = d.state;
    s.customer = customer;
    s.notes = d.doc.notes;
    s.payment = d.payment;
    s.hourlyRate = d.doc.hourlyRate;
    s.transport = d.transport;
    s.deliveryNoteCode = d.deliveryNoteCode;
    s.deliveryNoteNumber = d.deliveryNoteNumber;

    if (d.doc.kind == DocumentKind::Ddt) {
        s.rows.reserve(d.doc.rows.size());
        for (const DocumentRow& r : d.doc.rows) {
            std::array<QString, kRowColumns> cells;
            cells[size_t(RowColumn::Qt)] = deliveryQuantityText(r.quantity);
            cells[size_t(RowColumn::Cod)] = r.code;
            cells[size_t(RowColumn::Articolo)] = r.description;
            s.rows.push_back(cells);
        }
        return s;
    }

    s.rows.reserve(totals.rows.size());
    for (const RowTotals& r : totals.rows)
        s.rows.push_back(r.cells());
    for (int k = 0; k < kVatSlots; ++k) {
        SnapshotSlot& slot = s.vatSlots[size_t(k)];
        const auto& rate = slotRates[size_t(k)];
        slot.slotRate = rate ? rate->toItalianPlain() : QString();
        const SlotTotals& t = totals.vatSlots[size_t(k)];
        slot.used = t.used;
        if (t.used) {
            slot.rate = t.rate.toItalianPlain();
            slot.taxable = formatA(t.taxable);
            slot.vat = formatA(t.vat);
        }
    }
    s.taxable = totals.taxableText();
    s.vat = totals.vatText();
    s.total = totals.totalText();
    return s;
}

} // namespace qv
