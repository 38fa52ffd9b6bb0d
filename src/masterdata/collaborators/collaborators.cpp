#include "masterdata/collaborators/collaborators.h"

#include "platform/database.h"

namespace qv {

namespace {

const QString kColumns = QStringLiteral(
    "CODICE, COGNOME, NOME, RAG_SOC, INDIRIZZO, CAP, CITTA, PROV, TELEFONI, CELLULARE, EMAIL");

Collaboratore fromRow(const QVariantList& r)
{
    Collaboratore c;
    QString* fields[] = {&c.codice, &c.cognome, &c.nome, &c.ragSoc, &c.indirizzo, &c.cap,
                         &c.citta, &c.prov, &c.telefoni, &c.cellulare, &c.email};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = r.value(i).toString();
    return c;
}

} // namespace

bool esistonoCollaboratori(Database& db)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM COLLABORATORI LIMIT 1")).isValid();
}

std::optional<Collaboratore> leggiCollaboratore(Database& db, const QString& codice)
{
    const SqlRows rows = db.query(QStringLiteral("SELECT ") + kColumns
                                      + QStringLiteral(" FROM COLLABORATORI WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE "
                                                       "ORDER BY rowid LIMIT 1"),
                                  {codice});
    if (rows.rows.empty())
        return std::nullopt;
    return fromRow(rows.rows.front());
}

QList<Collaboratore> elencoCollaboratori(Database& db)
{
    QList<Collaboratore> list;
    const SqlRows rows = db.query(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM COLLABORATORI ORDER BY rowid"));
    for (const QVariantList& r : rows.rows)
        list << fromRow(r);
    return list;
}

} // namespace qv
