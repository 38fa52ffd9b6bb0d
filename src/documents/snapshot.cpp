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
    s.hourlyRate = readStoredDecimal(d.doc.hourlyRate);
    s.transport = d.transport;
    s.deliveryNoteCode = d.deliveryNoteCode;
    s.deliveryNoteNumber = d.deliveryNoteNumber;
    s.deliveryNotes = d.deliveryNotes;

    if (d.doc.kind == DocumentKind::Ddt) {
        s.rows.reserve(d.doc.rows.size());
        for (const DocumentRow& r : d.doc.rows) {
            SnapshotRow row;
            row.row.quantity = r.quantity;
            row.row.code = r.code;
            row.row.description = r.description;
            s.rows.push_back(std::move(row));
        }
        return s;
    }

    s.rows.reserve(totals.rows.size());
    for (const RowTotals& r : totals.rows)
        s.rows.push_back(SnapshotRow{r.row, r.taxable, r.vat, r.total});
    for (int k = 0; k < kVatSlots; ++k) {
        SnapshotSlot& slot = s.vatSlots[size_t(k)];
        const auto& rate = slotRates[size_t(k)];
        slot.slotRate = rate;
        const SlotTotals& t = totals.vatSlots[size_t(k)];
        slot.used = t.used;
        if (t.used) {
            slot.rate = t.rate;
            slot.taxable = t.taxable;
            slot.vat = t.vat;
        }
    }
    s.taxable = totals.taxable;
    s.vat = totals.vat;
    s.total = totals.total;
    return s;
}

DocumentSnapshot issuedSnapshot(const DocumentSnapshot& shown, const SalesDocument& stored)
{
    DocumentSnapshot s = shown;
    CustomerBlock& c = s.customer;
    c.code = stored.doc.customerCode.trimmed();
    c.name = stored.doc.customerName.trimmed();
    c.surname = stored.doc.customerSurname.trimmed();
    c.companyName = stored.companyName.trimmed();
    c.address = stored.doc.customerAddress.trimmed();
    c.fiscalCode = stored.fiscalCode.trimmed();
    c.vatNumber = stored.vatNumber.trimmed();
    // A head saved before it kept the town names none: the town line stays as shown.
    if (!stored.town.trimmed().isEmpty() || !stored.postalCode.trimmed().isEmpty()) {
        c.postalCode = stored.postalCode.trimmed();
        c.town = stored.town.trimmed();
        c.province = stored.province.trimmed();
    }
    s.kind = stored.doc.kind;
    s.number = stored.number;
    s.date = stored.doc.date;
    s.state = stored.state;
    if (stored.doc.kind == DocumentKind::FatturaDifferita) {
        s.transport.startDate = stored.transport.startDate;
        s.deliveryNoteCode = stored.deliveryNoteCode;
        s.deliveryNoteNumber = stored.deliveryNoteNumber;
        if (!stored.deliveryNotes.empty())
            s.deliveryNotes = stored.deliveryNotes;
    }
    return s;
}

} // namespace qv
