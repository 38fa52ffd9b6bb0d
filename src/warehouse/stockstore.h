#pragma once
// The stock records (MAGAZZINO_EURO): every statement that writes one is here, so that what a
// stock record holds and how its code is matched are decided in one place.
//
// A code is matched trimmed and without regard to case, as every look-up by code in the
// warehouse. Every call runs inside the caller's transaction (it opens none of its own) and
// returns false when its statement failed; Database::lastError() then says why. Quantities
// and values are written by the rules of stock.h: quantityText() for quantities,
// storedValue() for values.
//
// The stock window's record is edited through its data source (the editing machinery writes
// the fields the window shows); everything else writes here.

#include "platform/decimal.h"
#include "warehouse/article.h"

#include <QDate>
#include <QString>

#include <optional>

namespace qv {

class Database;

// A new stock record of an article (the articles window's "Nuovo" with stock, or "+/Mag").
struct NewStockRecord {
    QString codice, descrizione, descrEstesa, codiceFornitore;
    QString causaleMov;
    QDate data;
    QString totaleIvato, prezzoVendita;   // the cost and price row 0, as stored in the article
    QString ubicazione, costoPrecedente;
    Decimal qtPresente, totQtCaricata, totQtScaricata, qtMinima;
    Decimal valQtIniziale, valQtCaricato, valQtScaricato;   // written with storedValue()
};

// What a sale reads before unloading an article.
struct StockForSale {
    Decimal present;        // QT_PRESENTE (an empty or unreadable text is 0)
    QString description;    // DESCR_ESTESA, for the message of a stock that would go below zero
};

class StockStore {
public:
    explicit StockStore(Database& db)
        : m_db(db)
    {
    }

    // ---- reads
    bool exists(const QString& code);
    // The first record of the code as a sale needs it; none when there is none. `failed` is
    // set when the statement failed (lastError() says why).
    std::optional<StockForSale> forSale(const QString& code, bool* failed = nullptr);

    // ---- writes
    // Adds the record; refused (false, `refusal` set) when the code already has one.
    bool insert(const NewStockRecord& r, QString* refusal = nullptr);
    // The article's descriptive values carried into its record (the propagation of a save).
    bool propagate(const QString& code, const ArticlePropagation& v);
    // The article's cost (TOTALE_IVATO) and price row 0 (PREZZO_VENDITA), after every save of
    // a modified article.
    bool setCostAndPrice(const QString& code, const QString& cost, const QString& price);
    // The record moves to the article's new code.
    bool rename(const QString& oldCode, const QString& newCode);
    // A sale: the stock left and the quantity of this unloading.
    bool unload(const QString& code, const Decimal& left, const Decimal& unloaded);
    // The value of the stock and of the last unloading, as the sale line wrote them.
    bool setValues(const QString& code, const QString& stockValue, const QString& unloadValue);
    // Every stock record removed (emptying the warehouse).
    bool clear();

private:
    Database& m_db;
};

} // namespace qv
