#pragma once
// What a document window hands to the print of a document: one value with everything the page
// shows (rows, the four VAT slots, the totals), taken when "Stampa" or "Duplicato" is pressed.
// Amounts, quantities and rates are figures; the print writes them in its formats. The print
// reads this, never the window's widgets.

#include "documents/salesstore.h"

#include <array>
#include <optional>
#include <vector>

namespace qv {

// The customer block as the window shows it: the head's snapshot of the customer and what the
// window read from the customer record (postal code, town, province).
struct CustomerBlock {
    QString code;
    QString name;
    QString surname;
    QString companyName;
    QString address;
    QString postalCode;
    QString town;
    QString province;
    QString fiscalCode;
    QString vatNumber;

    bool operator==(const CustomerBlock&) const = default;
};

// One row as printed: the document row as computed (with the customer discount, if any) and its
// figures. A delivery note's rows carry quantity, code and description only.
struct SnapshotRow {
    DocumentRow row;
    Decimal taxable;                // "Tot.Unitario" / "Imponibile"
    Decimal vat;                    // "Imposta"
    Decimal total;                  // "Totale"

    bool operator==(const SnapshotRow&) const = default;
};

// One VAT slot of the totals area: the slot's rate ("iv1" … "iv4", none when the parameter is
// empty), and, once a row used it, the rate used ("Ix"), its taxable sum and its VAT.
struct SnapshotSlot {
    std::optional<Decimal> slotRate;
    bool used = false;
    Decimal rate;
    Decimal taxable;
    Decimal vat;

    bool operator==(const SnapshotSlot&) const = default;
};

struct DocumentSnapshot {
    DocumentKind kind = DocumentKind::Fattura;
    QString code;                   // the stored code (empty for a deferred invoice not yet issued)
    qint64 number = 0;              // the stored number; 0 until issued (the print adds the pending one)
    QDate date;                     // "Data emissione"
    QString state;
    CustomerBlock customer;
    QString notes;
    QString payment;                // PAGAMENTO, once chosen
    std::optional<Decimal> hourlyRate;  // none when the head holds no readable rate
    TransportData transport;        // delivery notes and deferred invoices
    QString deliveryNoteCode;       // deferred invoices: the note they bill
    qint64 deliveryNoteNumber = 0;  // and its number
    std::vector<DeliveryNoteRef> deliveryNotes;   // deferred invoices: every note billed
    std::vector<SnapshotRow> rows;  // in their order
    std::array<SnapshotSlot, kVatSlots> vatSlots;
    Decimal taxable;                // totalimpo
    Decimal vat;                    // impostatotale
    Decimal total;                  // t_documento (0 for a delivery note, which prints none)

    bool operator==(const DocumentSnapshot&) const = default;
};

// The snapshot of a document as the window shows it. `totals` are the totals computed from the
// document's rows (ignored for a delivery note); `slotRates` the four rates of the totals area.
DocumentSnapshot makeSnapshot(const SalesDocument& d, const CustomerBlock& customer, const Totals& totals,
                              const SlotRates& slotRates);

// A copy of an issued document as it was issued: `shown` (what the window shows: rows and totals)
// with what the stored head keeps in its place (SalesStore::load): the customer's name, surname,
// company name, address, fiscal code and VAT number the document was made with, its number and
// its date, and for a deferred invoice the start of transport it printed as its issue date. The
// head keeps no postal code, town or province: those stay as shown.
DocumentSnapshot issuedSnapshot(const DocumentSnapshot& shown, const SalesDocument& stored);

} // namespace qv
