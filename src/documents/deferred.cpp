/*
 * Builds deferred invoices from stored delivery notes and prices their rows from the base list.
 * deferredFromDeliveryNote copies one note's head and rows. deferredFromDeliveryNotes first checks
 * a set of notes, then uses the single-note function for the head; with several notes it rebuilds
 * the rows, grouped under one heading row per note. listPrices reads the list price for each row
 * code through one cached statement, keyed by priceListKey, and priceFromList applies those prices
 * and records which rows found none.
 */
#include "documents/deferred.h"

#include "platform/database.h"

namespace qv {

namespace {

DeliveryNoteRef noteRef(const SalesDocument& note)
{
    return {salesCode(note.doc.name), note.number, note.doc.date};
}

// A note's rows: quantity, code and description, no price yet.
void appendNoteRows(SalesDocument& d, const SalesDocument& note)
{
    for (const DocumentRow& r : note.doc.rows) {
        // A new row is built so that price, discount and rate keep their defaults until the rows
        // are priced.
        DocumentRow row;
        row.quantity = r.quantity;
        row.code = r.code;
        row.description = r.description;
        d.doc.rows.push_back(row);
    }
}

} // namespace

SalesDocument deferredFromDeliveryNote(const SalesDocument& note)
{
    SalesDocument d;
    d.doc.kind = DocumentKind::FatturaDifferita;
    d.doc.date = note.doc.date;
    d.doc.customerCode = note.doc.customerCode;
    d.doc.customerName = note.doc.customerName;
    d.doc.customerSurname = note.doc.customerSurname;
    d.doc.customerAddress = note.doc.customerAddress;
    d.doc.notes = note.doc.notes;
    d.companyName = note.companyName;
    d.vatNumber = note.vatNumber;
    d.fiscalCode = note.fiscalCode;
    d.postalCode = note.postalCode;
    d.town = note.town;
    d.province = note.province;
    d.transport = note.transport;
    d.deliveryNoteCode = salesCode(note.doc.name);
    d.deliveryNoteNumber = note.number;
    d.deliveryNotes = {noteRef(note)};
    appendNoteRows(d, note);
    return d;
}

DeferredFromNotes deferredFromDeliveryNotes(const std::vector<SalesDocument>& notes)
{
    DeferredFromNotes out;
    if (notes.empty()) {
        out.error = QStringLiteral("Scegliere almeno un DdT da fatturare.");
        return out;
    }
    // Every other note must match the first note's trimmed customer code, with case ignored.
    const QString customer = notes.front().doc.customerCode.trimmed();
    QStringList seen;
    for (const SalesDocument& n : notes) {
        const QString code = salesCode(n.doc.name);
        // The checks run in this order: repeated code, note not issued, other customer. The first
        // note that fails one stops the loop with its message.
        if (seen.contains(code, Qt::CaseInsensitive))
            out.error = QStringLiteral("Il DdT %1 è già fra quelli della fattura.").arg(code);
        else if (!n.issued())
            out.error = QStringLiteral("Il DdT %1 non è ancora stato emesso: si fatturano solo DdT emessi.").arg(code);
        else if (n.doc.customerCode.trimmed().compare(customer, Qt::CaseInsensitive) != 0)
            out.error = QStringLiteral("Il DdT %1 è di un altro cliente: una fattura differita fattura i DdT di un "
                                       "solo cliente.")
                            .arg(code);
        if (!out.error.isEmpty())
            return out;
        seen << code;
    }
    // With a single note, the result of the single-note function is kept as it is, so its rows
    // have no heading row.
    SalesDocument d = deferredFromDeliveryNote(notes.front());
    if (notes.size() > 1) {
        // With several notes, the head stays the first note's, but the reference list and the rows
        // are rebuilt from scratch so that the first note is not counted twice.
        d.deliveryNotes.clear();
        d.doc.rows.clear();
        for (const SalesDocument& n : notes) {
            d.deliveryNotes.push_back(noteRef(n));
            DocumentRow heading;
            heading.description = QStringLiteral("DdT ") + deliveryNoteReference(d.deliveryNotes.back());
            d.doc.rows.push_back(heading);
            appendNoteRows(d, n);
        }
    }
    out.invoice = std::move(d);
    return out;
}

QString priceListKey(const QString& code)
{
    // folded as the archive compares codes (NOCASE: the letters A to Z only)
    QString k = code.trimmed();
    // Only ASCII A to Z are lowered and accented letters are kept as they are, so "ABC" and "abc"
    // share a key, as they do under NOCASE.
    for (QChar& c : k)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return k;
}

ListPrices listPrices(Database& db, const std::vector<DocumentRow>& rows)
{
    ListPrices out;
    Statement* st = db.cached(QStringLiteral(
        "SELECT IMPONIBILE FROM ARTICOLI_EURO WHERE TRIM(CODICE) = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"));
    // If the statement cannot be prepared, the map comes back empty and every row is later left
    // unpriced.
    if (!st || !st->ok())
        return out;
    for (const DocumentRow& r : rows) {
        const QString key = priceListKey(r.code);
        // Empty codes are skipped, and a code already priced, in any case, is not queried again.
        if (key.isEmpty() || out.contains(key))
            continue;
        st->reset();
        // A failed bind, or no matching article, leaves the code out of the map.
        if (!st->bind(QVariantList{r.code.trimmed()}) || !st->step())
            continue;
        const QString price = st->text(0).trimmed();
        if (!price.isEmpty())
            out.insert(key, readStoredNumber(price));
    }
    // The final reset leaves the cached statement ready for its next use.
    st->reset();
    return out;
}

DeferredPricing priceFromList(std::vector<DocumentRow> rows, const ListPrices& prices,
                              const std::optional<Decimal>& firstPricingRate)
{
    DeferredPricing out;
    for (size_t i = 0; i < rows.size(); ++i) {
        DocumentRow& r = rows[i];
        // The lookup folds the code the same way listPrices does, so "abc" finds the price stored
        // for "ABC".
        const auto found = prices.constFind(priceListKey(r.code));
        if (found != prices.constEnd())
            r.unitPrice = *found;
        else
            out.unpriced.push_back(int(i));
        // The rate is given to every row, whether it was priced or not.
        if (firstPricingRate)
            r.rate = firstPricingRate;
    }
    out.rows = std::move(rows);
    return out;
}

} // namespace qv
