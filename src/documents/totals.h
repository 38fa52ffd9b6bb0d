#pragma once
// The totals of a document (ELABORA): every row's taxable amount, VAT and total, the four VAT
// slots with their sums, and the document's totals. A pure function of its inputs: it reads no
// widget and no program-wide value, and the window shows what it returns.
//
// For each row, with q the quantity, p the unit price, d the discount and v the rate:
//   taxable t = q x (p - p x d / 100), rounded to 2 decimals (a tie to the even neighbour);
//   VAT       = calcolaIva(t, v) (documents/taxrules.h);
//   total     = t + VAT.
// The row's slot is the last of the four slot rates equal to v; the slot collects its taxable
// amount and its VAT, and the last row with a slot leaves that slot chosen. A row whose rate is
// none of the four (or that has no rate: it is computed at 0 %) is computed at its own rate and
// counts in the document's taxable total, VAT total and total, in no slot; so the document total
// is always the taxable total plus the VAT total.
//
// The quote computes with the customer discount: when it is above 0 it replaces every row's
// discount (the rows returned carry it). The invoice keeps each row's own discount.

#include "documents/document.h"

#include <array>
#include <optional>
#include <vector>

namespace qv {

struct Parameters;

inline constexpr int kVatSlots = 4;

// The four slot rates (ALIQUOTA_IVA, IVA2, IVA3, IVA4); an empty parameter is no slot.
using SlotRates = std::array<std::optional<Decimal>, kVatSlots>;
SlotRates slotRatesOf(const Parameters& p);

struct TotalsOptions {
    // The quote's customer discount replaces every row's discount when above 0; the invoice,
    // delivery-note and deferred-invoice windows keep each row's own.
    bool customerDiscountReplacesRows = true;

    static TotalsOptions quote() { return {}; }
    static TotalsOptions invoice() { return {false}; }
};

struct TotalsInput {
    std::vector<DocumentRow> rows;
    SlotRates slotRates;
    Decimal customerDiscount;       // percent; 0 for none
    int chosenSlot = 0;             // 0..3: the slot given to new rows, before the computation
    TotalsOptions options;
};

struct RowTotals {
    DocumentRow row;                // the row as computed (with the customer discount, if any)
    Decimal taxable;
    Decimal vat;
    Decimal total;
    std::optional<int> slot;        // 0..3, empty when the rate is none of the four

    // The nine grid cells: taxable and total in format A, VAT in format B.
    std::array<QString, kRowColumns> cells() const;
};

struct SlotTotals {
    bool used = false;              // a row has used the slot ("Ix" shows the rate)
    Decimal rate;
    Decimal taxable;
    Decimal vat;
};

struct Totals {
    std::vector<RowTotals> rows;
    std::array<SlotTotals, kVatSlots> vatSlots;
    Decimal taxable;                // totalimpo
    Decimal vat;                    // impostatotale
    Decimal total;                  // t_documento
    int chosenSlot = 0;             // the slot the last row with a slot left chosen
    // "Importo troppo alto" when an amount is beyond what the program stores; the amounts are
    // then not to be shown or stored.
    QString error;

    bool ok() const { return error.isEmpty(); }
    // The texts of the totals area, format A.
    QString taxableText() const { return formatA(taxable); }
    QString vatText() const { return formatA(vat); }
    QString totalText() const { return formatA(total); }
};

Totals computeTotals(const TotalsInput& in);

// The one check of an amount's size: amounts up to 999.999.999.999,99 in absolute value are
// computed and stored; beyond that the computation reports kMsgImportoTroppoAlto.
bool amountInRange(const Decimal& amount);


} // namespace qv
