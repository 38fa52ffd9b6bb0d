/*
 * Runs StockStore's reads and writes on MAGAZZINO_EURO through the Database held since
 * construction. Every statement finds records by kByCode: both sides are trimmed and letter case
 * is ignored, so "ab1 " and "AB1" match the same record. Updates change every matching record,
 * while forSale reads only the first one by rowid. insert checks exists before writing and refuses
 * a code that is already present. Quantities are written through quantityText and values through
 * storedValue.
 */
#include "warehouse/stockstore.h"

#include "platform/database.h"
#include "warehouse/pricerows.h"
#include "warehouse/stock.h"

namespace qv {

namespace {

// The collation applies to the comparison, and SQLite's NOCASE folds only ASCII letters.
const QString kByCode = QStringLiteral(" WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE");
// When several records share a code, the one with the lowest rowid wins.
const QString kFirstByCode = kByCode + QStringLiteral(" ORDER BY rowid LIMIT 1");

QString orZero(const QString& s)
{
    // Blank or all-space text becomes "0"; any other text is kept untrimmed.
    return s.trimmed().isEmpty() ? QStringLiteral("0") : s;
}

} // namespace

bool StockStore::exists(const QString& code)
{
    // The query yields a value only when a matching row exists.
    return m_db.scalar(QStringLiteral("SELECT 1 FROM MAGAZZINO_EURO") + kByCode + QStringLiteral(" LIMIT 1"), {code})
        .isValid();
}

std::optional<StockForSale> StockStore::forSale(const QString& code, bool* failed)
{
    // Through the database's own calls, so that a failure is its last error.
    const SqlRows r = m_db.query(QStringLiteral("SELECT QT_PRESENTE, DESCR_ESTESA FROM MAGAZZINO_EURO") + kFirstByCode,
                                 {code});
    // failed is needed because a failed read and a missing record both return nullopt.
    if (failed)
        *failed = !r.ok;
    if (!r.ok || r.rows.empty())
        return std::nullopt;
    // The columns are read by their position in the SELECT: quantity first, then extended
    // description.
    return StockForSale{readAmount(r.rows.front().at(0).toString()), r.rows.front().at(1).toString()};
}

bool StockStore::insert(const NewStockRecord& s, QString* refusal)
{
    if (exists(s.codice)) {
        if (refusal)
            *refusal = QStringLiteral("L'articolo ha già una scheda di magazzino");
        return false;
    }
    // An invalid date is stored as NULL and a valid one as ISO text. A zero stock quantity is
    // stored as an empty text rather than as quantityText's form. VAL_QT_SCARICATO is always
    // written as "0".
    return m_db.exec(
        QStringLiteral("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, DESCR_ESTESA, CODICE_FORNITORE, CAUSALE_MOV, "
                       "DATA_ULTIMO_MOV, TOTALE_IVATO, PREZZO_VENDITA, UBICAZIONE, QT_PRESENTE, TOT_QT_CARICATA, "
                       "TOT_QT_SCARICATA, QT_MINIMA, COSTO_PRECEDENTE, VAL_QT_INIZIALE, VAL_QT_CARICATO, "
                       "VAL_QT_SCARICATO) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {s.codice, s.descrizione, s.descrEstesa, s.codiceFornitore, s.causaleMov,
         s.data.isValid() ? QVariant(s.data.toString(Qt::ISODate)) : QVariant(), s.totaleIvato, s.prezzoVendita,
         s.ubicazione, s.qtPresente.isZero() ? QString() : quantityText(s.qtPresente), quantityText(s.totQtCaricata),
         quantityText(s.totQtScaricata), quantityText(s.qtMinima), orZero(s.costoPrecedente),
         storedValue(s.valQtIniziale), storedValue(s.valQtCaricato), QStringLiteral("0")});
}

bool StockStore::propagate(const QString& code, const ArticlePropagation& v)
{
    // The article's cost, v.costo, goes into TOTALE_IVATO.
    return m_db.exec(QStringLiteral("UPDATE MAGAZZINO_EURO SET DESCRIZIONE = ?, DESCR_ESTESA = ?, TOTALE_IVATO = ?, "
                                    "PREZZO_VENDITA = ?, CODICE_FORNITORE = ?, UBICAZIONE = ?")
                         + kByCode,
                     {v.descrizione, v.descrEstesa, v.costo, v.prezzoVendita, v.codiceFornitore, v.ubicazione, code});
}

bool StockStore::setCostAndPrice(const QString& code, const QString& cost, const QString& price)
{
    return m_db.exec(QStringLiteral("UPDATE MAGAZZINO_EURO SET TOTALE_IVATO = ?, PREZZO_VENDITA = ?") + kByCode,
                     {cost, price, code});
}

bool StockStore::rename(const QString& oldCode, const QString& newCode)
{
    // The new code is stored exactly as given; only the old code is matched trimmed and
    // case-blind.
    return m_db.exec(QStringLiteral("UPDATE MAGAZZINO_EURO SET CODICE = ?") + kByCode, {newCode, oldCode});
}

bool StockStore::unload(const QString& code, const Decimal& left, const Decimal& unloaded)
{
    // Both figures overwrite the stored ones rather than adding to them, so the caller passes the
    // resulting totals.
    return m_db.exec(QStringLiteral("UPDATE MAGAZZINO_EURO SET QT_PRESENTE = ?, TOT_QT_SCARICATA = ?") + kByCode,
                     {quantityText(left), quantityText(unloaded), code});
}

bool StockStore::setValues(const QString& code, const QString& stockValue, const QString& unloadValue)
{
    return m_db.exec(QStringLiteral("UPDATE MAGAZZINO_EURO SET VAL_QT_INIZIALE = ?, VAL_QT_SCARICATO = ?") + kByCode,
                     {stockValue, unloadValue, code});
}

bool StockStore::clear()
{
    // The statement has no WHERE clause, so every record is removed whatever its code.
    return m_db.exec(QStringLiteral("DELETE FROM MAGAZZINO_EURO"));
}

} // namespace qv
