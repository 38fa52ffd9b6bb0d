/*
 * Holds one table of document kinds and answers every lookup from it. A kind is found by indexing
 * the table with its enum value, a stored type text by a trimmed, case-insensitive scan, and a
 * head table's name by the first row that lives in it. A compile-time check ties each row's
 * position to its kind, and kindInfo relies on that.
 */
#include "documents/documentkind.h"

#include <array>

namespace qv {

namespace {

// One row per kind, in the order of DocumentKind.
constexpr std::array<DocumentKindInfo, 5> kKinds{{
    {DocumentKind::Preventivo, "", "Preventivo", "Preventivo", "un preventivo", HeadTable::Quotes, "ID_PREV",
     std::nullopt, "", false, true, false, StockEffect::None, "", LayoutKind::Quote, false, ""},
    {DocumentKind::Fattura, "Fattura", "Fattura", "Fattura", "una fattura", HeadTable::Invoices, "ID_FATTURA",
     CounterKind::Fattura, "num_fat", false, true, true, StockEffect::Unload, "Scarico per vendita Fatt. n.ro ",
     LayoutKind::Fiscal, true, "Duplicato Fattura"},
    {DocumentKind::Ricevuta, "RF", "Ricevuta fiscale", "Ricevuta Fiscale", "una ricevuta fiscale", HeadTable::Invoices,
     "ID_FATTURA", CounterKind::Ricevuta, "num_rf", false, true, true, StockEffect::Unload,
     "Scarico per vendita R.F. n.ro ", LayoutKind::Fiscal, true, "Duplicato Ricevuta Fiscale"},
    {DocumentKind::Ddt, "Ddt", "DdT", "DdT", "un DdT", HeadTable::DeliveryNotes, "ID_DDT", CounterKind::Ddt, "NUM_DDT",
     false, false, false, StockEffect::Unload, "Scarico per vendita Ddt n.ro ", LayoutKind::Fiscal, false, ""},
    {DocumentKind::FatturaDifferita, "Fat.Diff.", "Fattura differita", "Fattura differita", "una fattura differita",
     HeadTable::Invoices, "ID_FATTURA", CounterKind::Fattura, "num_fat", true, true, true, StockEffect::None, "",
     LayoutKind::Fiscal, true, "Duplicato Fattura differita"},
}};

// kindInfo indexes the table by the enum's value, so row i must hold kind i; a row put out of
// order stops the build instead of giving the wrong kind at run time.
constexpr bool inKindOrder()
{
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i)
            return false;
    return true;
}
static_assert(inKindOrder(), "the kind table follows the order of DocumentKind");

} // namespace

std::span<const DocumentKindInfo> documentKinds()
{
    return kKinds;
}

const DocumentKindInfo& kindInfo(DocumentKind kind)
{
    return kKinds[static_cast<std::size_t>(kind)];
}

std::optional<DocumentKind> kindOfTypeText(const QString& tipoDoc)
{
    const QString t = tipoDoc.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A quote's empty typeText is skipped, so a text that matches no type gives nullopt rather
    // than a quote; for example " rf " trims to "rf" and matches the tax receipt row.
    for (const DocumentKindInfo& k : kKinds)
        if (*k.typeText && t.compare(QLatin1String(k.typeText), Qt::CaseInsensitive) == 0)
            return k.kind;
    return std::nullopt;
}

QString headTableName(HeadTable head)
{
    // Three kinds share ID_FATTURA, so the first row found gives the name, and every row of one
    // head gives the same text.
    for (const DocumentKindInfo& k : kKinds)
        if (k.head == head)
            return QString::fromLatin1(k.headTable);
    return {};
}

} // namespace qv
