#include "masterdata/customers/customerstore.h"

namespace qv::customers {

const QStringList& pickerColumns()
{
    static const QStringList c{QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("Rag_soc"),
                               QStringLiteral("Indirizzo"), QStringLiteral("cap"), QStringLiteral("citta"),
                               QStringLiteral("prov"), QStringLiteral("c_fiscale"), QStringLiteral("p_iva"),
                               QStringLiteral("Codice"), QStringLiteral("sc1"), QStringLiteral("sc2"),
                               QStringLiteral("sc3")};
    return c;
}

SqlRows pickerRows(Database& db, PickerOrder order)
{
    QString by;
    switch (order) {
    case PickerOrder::Table: by = QStringLiteral("rowid"); break;
    case PickerOrder::Cognome: by = QStringLiteral("cognome, rowid"); break;
    case PickerOrder::Nome: by = QStringLiteral("nome, rowid"); break;
    case PickerOrder::RagioneSociale: by = QStringLiteral("rag_soc, rowid"); break;
    case PickerOrder::Citta: by = QStringLiteral("citta, rowid"); break;
    }
    return db.query(QStringLiteral("SELECT ") + pickerColumns().join(QLatin1Char(',')) + QStringLiteral(" FROM CLIENTI ORDER BY ") + by);
}

std::optional<PickedCustomer> pickedByCode(Database& db, const QString& code)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const SqlRows r = db.query(QStringLiteral("SELECT ") + pickerColumns().join(QLatin1Char(','))
                                   + QStringLiteral(" FROM CLIENTI WHERE TRIM(CODICE) = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
                               {code.trimmed()});
    if (!r.ok || r.rows.empty())
        return std::nullopt;
    return pickedFromRow(r.rows.front());
}

PickedCustomer pickedFromRow(const QVariantList& r)
{
    PickedCustomer c;
    c.cognome = r.value(0).toString();
    c.nome = r.value(1).toString();
    c.ragioneSociale = r.value(2).toString();
    c.indirizzo = r.value(3).toString();
    c.cap = r.value(4).toString();
    c.citta = r.value(5).toString();
    c.prov = r.value(6).toString();
    c.cf = r.value(7).toString();
    c.piva = r.value(8).toString();
    c.codice = r.value(9).toString();
    c.sc1 = r.value(10).toInt() != 0;
    c.sc2 = r.value(11).toInt() != 0;
    c.sc3 = r.value(12).toInt() != 0;
    return c;
}

} // namespace qv::customers
