#include "masterdata/registry/partystore.h"

#include "platform/database.h"

namespace qv {

namespace {

const QString kColumns = QStringLiteral(
    "CODICE, COGNOME, NOME, RAG_SOC, INDIRIZZO, CAP, CITTA, PROV, TELEFONI, CELLULARE, FAX, EMAIL, URL, "
    "C_FISCALE, P_IVA");

QString tableName(PartyTable t)
{
    return t == PartyTable::Fornitori ? QStringLiteral("FORNITORI") : QStringLiteral("COLLABORATORI");
}

Party fromRow(const QVariantList& r)
{
    Party p;
    QString* fields[] = {&p.codice, &p.cognome, &p.nome, &p.ragSoc, &p.indirizzo, &p.cap, &p.citta, &p.prov,
                         &p.telefoni, &p.cellulare, &p.fax, &p.email, &p.url, &p.cFiscale, &p.pIva};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = r.value(i).toString();
    return p;
}

} // namespace

QString Party::nominativo() const
{
    if (!ragSoc.trimmed().isEmpty())
        return ragSoc.trimmed();
    return (cognome.trimmed() + QLatin1Char(' ') + nome.trimmed()).trimmed();
}

std::optional<Party> readParty(Database& db, PartyTable table, const QString& codice)
{
    const SqlRows rows = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE "
                                                 "ORDER BY rowid LIMIT 1")
                                      .arg(kColumns, tableName(table)),
                                  {codice});
    if (rows.rows.empty())
        return std::nullopt;
    return fromRow(rows.rows.front());
}

QList<Party> listParties(Database& db, PartyTable table)
{
    const QString order = table == PartyTable::Fornitori ? QStringLiteral("COGNOME, NOME, rowid") : QStringLiteral("rowid");
    QList<Party> list;
    const SqlRows rows = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(kColumns, tableName(table), order));
    for (const QVariantList& r : rows.rows)
        list << fromRow(r);
    return list;
}

bool anyParty(Database& db, PartyTable table)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(tableName(table))).isValid();
}

} // namespace qv
