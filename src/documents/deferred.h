#pragma once
// A deferred invoice made from a stored delivery note: the note's head becomes the invoice's
// (customer, transport data, date), and its rows are priced from the base price list.
//
//   auto note = sales.load(SalesFamily::DeliveryNotes, code);
//   if (auto q = sales.alreadyInvoicedQuestion(code); q && ask(*q) != MsgAnswer::Yes) return;
//   SalesDocument inv = deferredFromDeliveryNote(*note);
//   DeferredPricing p = priceFromList(inv.doc.rows, listPrices(db, inv.doc.rows), slots[0]);
//   draft.load(...p.rows...);                       // TotalsOptions::invoice()
//   ... when printed: sales.storeDeferred(inv with number, payment and rows, totals)

#include "documents/salesstore.h"

#include <QHash>

#include <vector>

namespace qv {

class Database;

// The deferred invoice of a delivery note, before pricing: kind "Fat.Diff.", no code yet, the
// note's date (the date printed as "Data emissione"), customer, company name, VAT number, fiscal
// code, notes and transport data, the note's code as its source, and the note's rows (quantity,
// code, description; no price yet).
SalesDocument deferredFromDeliveryNote(const SalesDocument& note);

// The deferred invoice of several issued delivery notes of one customer, in the order given:
// the head is the first note's; with more than one note the rows are grouped by note, each group
// introduced by a text row "DdT n. 12 del 03/12/2026" (no code, no quantity, no price: it adds
// nothing to the totals). Refused, with a message naming the note, when a note is not issued,
// belongs to another customer or comes twice.
struct DeferredFromNotes {
    std::optional<SalesDocument> invoice;
    QString error;      // Italian, when refused
};
DeferredFromNotes deferredFromDeliveryNotes(const std::vector<SalesDocument>& notes);

// The base list price (ARTICOLI_EURO.IMPONIBILE) of each article code, keyed by
// priceListKey(code); codes that are no article, or whose price is empty, are left out.
using ListPrices = QHash<QString, Decimal>;
QString priceListKey(const QString& code);
ListPrices listPrices(Database& db, const std::vector<DocumentRow>& rows);

struct DeferredPricing {
    std::vector<DocumentRow> rows;
    // Rows whose code has no list price (free text, labour): they keep their own price (0 when
    // none was typed) and wait for the user's.
    std::vector<int> unpriced;
};

// Prices the rows from the list: a row whose code has a list price takes it as its unit price
// (a price typed before is replaced, as choosing a rate afterwards prices every row again); any
// other row keeps its own price, never the price of the row before it. At the first pricing of a
// note every row takes `firstPricingRate` (the first VAT slot's rate) when given.
DeferredPricing priceFromList(std::vector<DocumentRow> rows, const ListPrices& prices,
                              const std::optional<Decimal>& firstPricingRate = std::nullopt);

} // namespace qv
