/*
 * Builds the rows the document windows append: labour rows priced from typed hours, article rows
 * from ARTICOLI_EURO with their five price lists, free rows and operation rows, and picks the VAT
 * rate of a new invoice row. Each builder starts from quantity 1 and fills code, description, unit
 * price and rate, without writing to the archive. Only readArticlePrices and documentArticles
 * query the database: the first reads one article by trimmed code, the second reads the article
 * grid.
 */
#include "documents/rowsources.h"

#include "frame/parameters/parametersstore.h"
#include "platform/database.h"
#include "warehouse/warehousesearch.h"

#include <algorithm>

namespace qv {

std::optional<Decimal> readHours(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only a lone full stop with no comma is taken as the decimal separator and turned into a
    // comma, so "2.5" becomes "2,5" and "1.250" becomes "1,250". Text that already has a comma is
    // parsed as it stands.
    if (!t.contains(QLatin1Char(',')) && t.count(QLatin1Char('.')) == 1)
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    return Decimal::parse(t);
}

std::optional<Decimal> newRowRate(const std::optional<Decimal>& ownRate, const std::optional<Decimal>& chosenRate,
                                  const SlotRates& slotRates, bool articleRateFirst)
{
    // The article's own rate wins only when the parameter asks for it and that rate matches one of
    // the slot rates. For example, an own rate of 22 that is among the slots beats a chosen 10,
    // while an own rate not among the slots yields the chosen one.
    if (articleRateFirst && ownRate && std::find(slotRates.begin(), slotRates.end(), ownRate) != slotRates.end())
        return ownRate;
    // Without a chosen rate the row keeps its own rate, which may itself be nullopt.
    return chosenRate ? chosenRate : ownRate;
}

DocumentRow labourRow(const QString& hoursText, const QString& hourlyRateText, const QString& labourCode,
                      const std::optional<Decimal>& slotRate)
{
    DocumentRow r;
    r.quantity = Decimal(1);
    r.code = labourCode.trimmed();
    r.rate = slotRate;
    r.description = QStringLiteral("Manodopera");
    // Unreadable hours leave the unit price at its default and the plain description. Readable
    // hours price the row as the hourly rate times the hours, so 2,5 hours at a rate of 30 gives
    // 75.00.
    if (const auto hours = readHours(hoursText)) {
        r.unitPrice = (readStoredNumber(hourlyRateText) * *hours).rounded(2);
        // The description repeats the hours and the rate as typed (trimmed), not the parsed
        // numbers.
        r.description = QStringLiteral("Manodopera        ORE ") + hoursText.trimmed() + QStringLiteral(" X ")
            + hourlyRateText.trimmed();
    }
    return r;
}

DocumentRow labourRow(const QString& hoursText, const Parameters& parameters, const std::optional<Decimal>& slotRate)
{
    return labourRow(hoursText, parameters.texts.tariffaOraria, parameters.codiceManodopera, slotRate);
}

std::optional<ArticlePrices> readArticlePrices(Database& db, const QString& code)
{
    // The code is matched trimmed and without regard to case, and the first row in table order is
    // taken, so duplicate codes resolve to the earliest article.
    const SqlRows r = db.query(
        QStringLiteral("SELECT CODICE, DESCR_ESTESA, ALIQUOTA_IVA, IMPONIBILE, IMPONIBILE1, IMPONIBILE2, IMPONIBILE3, "
                       "IMPONIBILE4 FROM ARTICOLI_EURO WHERE TRIM(CODICE) = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
        {code.trimmed()});
    // A failed query and a missing article both give nullopt.
    if (!r.ok || r.rows.empty())
        return std::nullopt;
    const QVariantList& row = r.rows.front();
    // NULL columns become empty text, so a NULL price falls into the empty-price case below.
    auto text = [&](int i) { return row.at(i).isNull() ? QString() : row.at(i).toString().trimmed(); };
    ArticlePrices a;
    a.code = text(0);
    a.description = text(1);
    a.rate = readStoredRate(text(2));
    // Columns 3 to 7 map to price lists 0 to 4, and an empty price leaves its list at nullopt.
    for (int i = 0; i < 5; ++i) {
        const QString t = text(3 + i);
        if (!t.isEmpty())
            a.prices[size_t(i)] = readStoredNumber(t);
    }
    return a;
}

DocumentRow articleRow(const ArticlePrices& article, int list, const std::optional<Decimal>& fallbackRate)
{
    DocumentRow r;
    r.quantity = Decimal(1);
    r.code = article.code;
    r.description = article.description;
    // The article's own rate is preferred; fallbackRate only fills a missing one.
    r.rate = article.rate ? article.rate : fallbackRate;
    // The result is ignored: with no price for the list, the unit price keeps its default.
    applyPriceList(r, article, list);
    return r;
}

bool applyPriceList(DocumentRow& row, const ArticlePrices& article, int list)
{
    // A list outside 0..4 or an empty price leaves the row untouched and returns false.
    if (list < 0 || list >= int(article.prices.size()) || !article.prices[size_t(list)])
        return false;
    row.unitPrice = *article.prices[size_t(list)];
    return true;
}

DocumentRow freeRow(const std::optional<Decimal>& slotRate)
{
    DocumentRow r;
    r.quantity = Decimal(1);
    r.description = QStringLiteral("Inserire la descrizione !");
    r.rate = slotRate;
    return r;
}

DocumentRow operationRow(const QString& code, const QString& description, const QString& cost,
                         const std::optional<Decimal>& slotRate)
{
    DocumentRow r;
    r.quantity = Decimal(1);
    r.code = code.trimmed();
    r.description = description.trimmed();
    r.unitPrice = readStoredNumber(cost);
    r.rate = slotRate;
    return r;
}

SqlRows documentArticles(Database& db, const QString& text)
{
    QString sql = QStringLiteral("SELECT CODICE, DESCR_ESTESA, IMPONIBILE, ALIQUOTA_IVA FROM ARTICOLI_EURO");
    QVariantList params;
    if (!text.isEmpty()) {
        // Both columns are compared against the same bound pattern, and the ESCAPE clause makes a
        // backslash in it escape the LIKE wildcards.
        const QString pattern = beginsWithPattern(text);
        sql += QStringLiteral(" WHERE CODICE LIKE ? ESCAPE '\\' OR DESCR_ESTESA LIKE ? ESCAPE '\\'");
        params << pattern << pattern;
    }
    sql += QStringLiteral(" ORDER BY rowid");
    return db.query(sql, params);
}

QStringList documentArticleTitles()
{
    return {QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("Imponibile"),
            QStringLiteral("Iva %")};
}

} // namespace qv
