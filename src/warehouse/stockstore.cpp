#include "warehouse/stockstore.h"

#include "platform/database.h"
#include "warehouse/pricerows.h"
#include "warehouse/stock.h"

namespace qv {

namespace {

const QString kByCode = QStringLiteral(" WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE");
const QString kFirstByCode = kByCode + QStringLiteral(" ORDER BY rowid LIMIT 1");

QString orZero(const QString& s)
{
    return s.trimmed().isEmpty() ? QStringLiteral("0") : s;
}

} // namespace

bool StockStore::exists(const QString& code)
{
    return m_db.scalar(QStringLiteral("SELECT 1 FROM MAGAZZINO_EURO") + kByCode + QStringLiteral(" LIMIT 1"), {code})
        .isValid();
}

std::optional<StockForSale> StockStore::forSale(const QString& code, bool* failed)
{
    if (failed)
        *failed = false;
    Statement* st = m_db.cached(QStringLiteral("SELECT QT_PRESENTE, DESCR_ESTESA FROM MAGAZZINO_EURO") + kFirstByCode);
    if (!st || !st->ok() || !st->bind({code})) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    std::optional<StockForSale> out;
    if (st->step())
        out = StockForSale{readAmount(st->text(0)), st->text(1)};
    if (st->failed() && failed)
        *failed = true;
    st->reset();
    return out;
}

bool StockStore::insert(const NewStockRecord& s, QString* refusal)
{
    if (exists(s.codice)) {
        if (refusal)
            *refusal = QStringLiteral("L'articolo ha già una scheda di magazzino");
        return false;
    }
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
    return m_db.exec(QStringLiteral("UPDATE MAGAZZINO_EURO SET CODICE = ?") + kByCode, {newCode, oldCode});
}

bool StockStore::unload(const QString& code, const Decimal& left, const Decimal& unloaded)
{
    Statement* st = m_db.cached(QStringLiteral("UPDATE MAGAZZINO_EURO SET QT_PRESENTE = ?, TOT_QT_SCARICATA = ?")
                                + kByCode);
    if (!st || !st->ok() || !st->bind({quantityText(left), quantityText(unloaded), code}))
        return false;
    st->step();
    const bool ok = !st->failed();
    st->reset();
    return ok;
}

bool StockStore::setValues(const QString& code, const QString& stockValue, const QString& unloadValue)
{
    return m_db.exec(QStringLiteral("UPDATE MAGAZZINO_EURO SET VAL_QT_INIZIALE = ?, VAL_QT_SCARICATO = ?") + kByCode,
                     {stockValue, unloadValue, code});
}

bool StockStore::clear()
{
    return m_db.exec(QStringLiteral("DELETE FROM MAGAZZINO_EURO"));
}

} // namespace qv
