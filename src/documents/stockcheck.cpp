#include "documents/stockcheck.h"

#include "documents/document.h"
#include "platform/database.h"

namespace qv {

std::optional<Decimal> presentQuantity(Database& db, const QString& code)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const SqlRows r = db.query(QStringLiteral("SELECT QT_PRESENTE FROM MAGAZZINO_EURO WHERE TRIM(CODICE) = ? "
                                              "COLLATE NOCASE ORDER BY rowid LIMIT 1"),
                               {code.trimmed()});
    if (!r.ok || r.rows.empty())
        return std::nullopt;
    return readStoredNumber(r.rows.front().value(0).toString());
}

namespace {

QString available(const QString& description, const Decimal& present)
{
    return QStringLiteral("Attenzione: l'articolo ") + description + QStringLiteral(" si trova attualmente disponibile in Qt. ")
        + present.toItalianPlain();
}

} // namespace

std::optional<QString> zeroStockWarning(const QString& description, const std::optional<Decimal>& present)
{
    if (!present || !(*present == Decimal(0)))
        return std::nullopt;
    return available(description, *present)
        + QStringLiteral(", per evitare errori nella gestione del magazzino, si consiglia di fare il carico magazzino "
                         "prima di continuare");
}

SoldQuantity checkSoldQuantity(const QString& typed, const QString& description, const std::optional<Decimal>& present)
{
    SoldQuantity out{typed, std::nullopt};
    if (!present)
        return out;
    const CellReading q = readAmountCell(typed);
    if (!q.ok() || !q.value || !(*present < *q.value))
        return out;
    out.text = present->toItalianPlain();
    out.warning = available(description, *present)
        + QStringLiteral(", per evitare errori nella gestione del magazzino la Qt. scaricata deve essere minore o "
                         "uguale alla Qt. presente ");
    return out;
}

} // namespace qv
