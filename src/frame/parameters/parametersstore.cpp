#include "frame/parameters/parametersstore.h"

#include "frame/theme.h"
#include "platform/database.h"

namespace qv {

namespace {

QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

Parameters loadParameters(Database& db)
{
    Parameters p;
    const SqlRows r = db.query(QStringLiteral(
        "SELECT TARIFFA_ORARIA, ALIQUOTA_IVA, IVA2, IVA3, IVA4, CODICE_MANODOPERA, SCONTO1, SCONTO2, SCONTO3, "
        "FLAG_SCARICO, FLAG_ARTICOLI, COLORE_TESTO, COLORE_CAMPO, COLORE_LABEL, ALIQUOTA_ARTICOLO FROM PREFERENZE_EURO ORDER BY rowid LIMIT 1"));
    if (!r.ok || r.rows.empty())
        return p;
    const QVariantList& row = r.rows.front();
    p.exists = true;
    ProcedureParameters& t = p.texts;
    t.tariffaOraria = textOf(row.at(0));
    t.iva1 = textOf(row.at(1));
    t.iva2 = textOf(row.at(2));
    t.iva3 = textOf(row.at(3));
    t.iva4 = textOf(row.at(4));
    t.codiceManodopera = textOf(row.at(5));
    t.sconto1 = textOf(row.at(6));
    t.sconto2 = textOf(row.at(7));
    t.sconto3 = textOf(row.at(8));
    t.flagScarico = row.at(9).toInt() != 0;
    t.aliquotaArticolo = row.at(14).toInt() != 0;
    // A stored text beyond the range of amounts (an imported or damaged record) must not stop
    // the program at start: its value stays 0, the record says so, and the parameters window
    // still shows the stored text for the user to correct.
    const auto number = [&p](const QString& text) {
        try {
            return Decimal::val(text);
        } catch (const AmountOverflow&) {
            p.valueOutOfRange = true;
            return Decimal();
        }
    };
    p.tariffaOraria = number(t.tariffaOraria);
    p.aliquoteIva = {number(t.iva1), number(t.iva2), number(t.iva3), number(t.iva4)};
    p.sconti = {number(t.sconto1), number(t.sconto2), number(t.sconto3)};
    p.codiceManodopera = t.codiceManodopera;
    p.flagScarico = t.flagScarico;
    p.aliquotaArticolo = t.aliquotaArticolo;
    p.flagArticoli = row.at(10).toInt() != 0;
    // A colour is stored only once it was chosen; an empty value means "not set".
    const auto colour = [](const QVariant& v) -> std::optional<QColor> {
        if (v.isNull() || v.toString().isEmpty())
            return std::nullopt;
        return colorFromLong(v.toLongLong());
    };
    p.colori = {colour(row.at(11)), colour(row.at(12)), colour(row.at(13))};
    return p;
}

bool storeFlagArticoli(Database& db, bool on, QString* error)
{
    const qint64 rowid = db.scalar(QStringLiteral("SELECT rowid FROM PREFERENZE_EURO ORDER BY rowid LIMIT 1")).toLongLong();
    if (rowid <= 0) {
        if (error)
            *error = QStringLiteral("Parametri di procedura mancanti");
        return false;
    }
    if (!db.exec(QStringLiteral("UPDATE PREFERENZE_EURO SET FLAG_ARTICOLI = ? WHERE rowid = ?"), {on ? 1 : 0, rowid})) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

} // namespace qv
