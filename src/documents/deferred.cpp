#include "documents/deferred.h"

#include "platform/database.h"

namespace qv {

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
    d.transport = note.transport;
    d.deliveryNoteCode = salesCode(note.doc.name);
    d.deliveryNoteNumber = note.number;
    d.doc.rows.reserve(note.doc.rows.size());
    for (const DocumentRow& r : note.doc.rows) {
        DocumentRow row;
        row.quantity = r.quantity;
        row.code = r.code;
        row.description = r.description;
        d.doc.rows.push_back(row);
    }
    return d;
}

QString priceListKey(const QString& code)
{
    // folded as the archive compares codes (NOCASE: the letters A to Z only)
    QString k = code.trimmed();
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
    if (!st || !st->ok())
        return out;
    for (const DocumentRow& r : rows) {
        const QString key = priceListKey(r.code);
        if (key.isEmpty() || out.contains(key))
            continue;
        st->reset();
        if (!st->bind(QVariantList{r.code.trimmed()}) || !st->step())
            continue;
        const QString price = st->text(0).trimmed();
        if (!price.isEmpty())
            out.insert(key, readStoredNumber(price));
    }
    st->reset();
    return out;
}

DeferredPricing priceFromList(std::vector<DocumentRow> rows, const ListPrices& prices,
                              const std::optional<Decimal>& firstPricingRate)
{
    DeferredPricing out;
    for (size_t i = 0; i < rows.size(); ++i) {
        DocumentRow& r = rows[i];
        const auto found = prices.constFind(priceListKey(r.code));
        if (found != prices.constEnd())
            r.unitPrice = *found;
        else
            out.unpriced.push_back(int(i));
        if (firstPricingRate)
            r.rate = firstPricingRate;
    }
    out.rows = std::move(rows);
    return out;
}

} // namespace qv
