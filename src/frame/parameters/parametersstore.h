#pragma once
// The one typed read of the procedure parameters (the single PREFERENZE_EURO record): every rule
// and window that needs a rate, a discount, the labour code or a flag asks here, once, and gets
// values, not text.

#include "frame/parameters/procedureparameters.h"
#include "platform/decimal.h"

#include <array>

namespace qv {

class Database;

struct Parameters {
    bool exists = false;                // a parameters record is stored
    bool valueOutOfRange = false;       // a stored number was beyond the range of amounts (read as 0)
    ProcedureParameters texts;          // the stored texts, as the parameters window shows them
    Decimal tariffaOraria;              // TARIFFA_ORARIA
    std::array<Decimal, 4> aliquoteIva; // ALIQUOTA_IVA, IVA2, IVA3, IVA4
    std::array<Decimal, 3> sconti;      // SCONTO1..SCONTO3, percentages
    QString codiceManodopera;           // CODICE_MANODOPERA
    bool flagScarico = false;           // FLAG_SCARICO: issuing unloads the stock
    bool flagArticoli = false;          // FLAG_ARTICOLI: the articles window loads on a new article
    // ALIQUOTA_ARTICOLO: a new invoice row of an article takes the article's own rate when it is
    // one of the four slots (otherwise the chosen slot's rate, as every other new row).
    bool aliquotaArticolo = false;
    StoredColors colori;
};

// The first parameters record; exists is false (and every value zero) when there is none.
Parameters loadParameters(Database& db);

// Stores FLAG_ARTICOLI in the parameters record. False with *error when the write fails or
// there is no record.
bool storeFlagArticoli(Database& db, bool on, QString* error = nullptr);

} // namespace qv
