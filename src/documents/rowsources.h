#pragma once
// Where new document rows come from: labour hours at the hourly rate, and an article's price
// rows (ARTICOLI_EURO). Each returns a row value; the window appends it and recomputes.

#include "documents/document.h"
#include "documents/totals.h"
#include "platform/database.h"

#include <array>
#include <optional>

namespace qv {

class Database;
struct Parameters;

// Hours as typed in the hours box: Italian text ("2,5") or with the full stop as the decimal
// separator ("2.5"); both are two and a half hours. Hours are never grouped in thousands, so a
// full stop is always the decimal separator ("1.250" is one hour and a quarter), as the key
// filter of the box makes it when typed. Empty or unreadable text is nullopt.
std::optional<Decimal> readHours(const QString& text);

// The rate a new row of an invoice takes: the chosen slot's rate; when `articleRateFirst` (the
// procedure parameter) and the row's own rate (its article's) is one of the slots' rates, that
// one. A row without a chosen rate keeps its own.
std::optional<Decimal> newRowRate(const std::optional<Decimal>& ownRate, const std::optional<Decimal>& chosenRate,
                                  const SlotRates& slotRates, bool articleRateFirst);

// The labour row: quantity 1, code the labour code (CODICE_MANODOPERA), rate the chosen slot's
// rate. With hours typed, the unit price is the hourly rate x the hours, rounded to 2 decimals
// (a tie to the even neighbour), and the description "Manodopera        ORE " + the hours as
// typed + " X " + the hourly rate as typed; without hours (empty or unreadable box) the unit
// price is 0 and the description "Manodopera".
DocumentRow labourRow(const QString& hoursText, const QString& hourlyRateText, const QString& labourCode,
                      const std::optional<Decimal>& slotRate);
// The same at the parameters' hourly rate (TARIFFA_ORARIA) with their labour code.
DocumentRow labourRow(const QString& hoursText, const Parameters& parameters, const std::optional<Decimal>& slotRate);

// An article as the document windows add it: code, extended description, its own VAT rate and
// the five taxable prices IMPONIBILE, IMPONIBILE1 .. IMPONIBILE4 (empty fields are nullopt).
struct ArticlePrices {
    QString code;
    QString description;                                 // DESCR_ESTESA
    std::optional<Decimal> rate;                         // ALIQUOTA_IVA, whole number
    std::array<std::optional<Decimal>, 5> prices;        // list 0 (base) .. list 4
};

// Reads an article by its code (trimmed, without regard to case); nullopt when there is none.
std::optional<ArticlePrices> readArticlePrices(Database& db, const QString& code);

// The article row: quantity 1, the article's code and description, the unit price of the list
// chosen (0 = IMPONIBILE; an empty price is 0), and the article's own rate, or `fallbackRate`
// when the article has none (the quote passes none, so such a row has no rate yet; the invoice
// passes the chosen slot's rate).
DocumentRow articleRow(const ArticlePrices& article, int list = 0,
                       const std::optional<Decimal>& fallbackRate = std::nullopt);

// A price-list button on the current row: the row's unit price becomes the list's price when
// the article has one; false (row unchanged) otherwise.
bool applyPriceList(DocumentRow& row, const ArticlePrices& article, int list);

// A row of the operations catalogue (LAVORAZIONI_EURO): quantity 1, the operation's code and
// description, its cost as the unit price (an unreadable cost is 0) and the chosen slot's rate.
DocumentRow operationRow(const QString& code, const QString& description, const QString& cost,
                         const std::optional<Decimal>& slotRate);

// The article grid of the document windows: the articles whose code or extended description
// begins with the text (all of them when it is empty), in table order, with the columns
// CODICE, DESCR_ESTESA, IMPONIBILE, ALIQUOTA_IVA. The text is bound and taken literally.
SqlRows documentArticles(Database& db, const QString& text);
// Titles of those columns.
QStringList documentArticleTitles();

// The free row of "Aggiungi riga": quantity 1, price 0, the chosen slot's rate and the
// description "Inserire la descrizione !".
DocumentRow freeRow(const std::optional<Decimal>& slotRate);

} // namespace qv
