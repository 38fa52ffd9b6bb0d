#include "masterdata/suppliers/suppliers.h"

#include "frame/editing/fieldvalue.h"
#include "platform/database.h"

namespace qv {

namespace suppliers {

const std::array<CalendarSlot, 4>& calendarSlots()
{
    static const std::array<CalendarSlot, 4> calendar{{
        {"DTPicker1", "p1", "SCADE_1", "IMPORTO1"},
        {"DTPicker3", "p3", "SCADE_2", "IMPORTO2"},
        {"DTPicker2", "p2", "SCADE_3", "IMPORTO3"},
        {"DTPicker4", "p4", "SCADE_4", "IMPORTO4"},
    }};
    return calendar;
}

QDate dueDateShown(const QVariant& stored, bool newRecord, const QDate& today)
{
    if (newRecord)
        return today;
    if (stored.typeId() == QMetaType::QDate && stored.toDate().isValid())
        return stored.toDate();
    const QString text = stored.toString().trimmed();
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid())
        d = parseUserDate(text);
    return d.isValid() ? d : today;
}

bool dueDateWritten(bool newRecord, const QDate& shownWhenRead, const QDate& shownNow)
{
    return newRecord || shownNow != shownWhenRead;
}

} // namespace suppliers

namespace {

const QString kColumns = QStringLiteral(
    "CODICE, COGNOME, NOME, RAG_SOC, INDIRIZZO, CAP, CITTA, PROV, TELEFONI, CELLULARE, FAX, EMAIL, URL, "
    "C_FISCALE, P_IVA");

Fornitore fromRow(const QVariantList& r)
{
    Fornitore f;
    QString* fields[] = {&f.codice, &f.cognome, &f.nome, &f.ragSoc, &f.indirizzo, &f.cap, &f.citta, &f.prov,
                         &f.telefoni, &f.cellulare, &f.fax, &f.email, &f.url, &f.cFiscale, &f.pIva};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = r.value(i).toString();
    return f;
}

} // namespace

QString Fornitore::nominativo() const
{
    if (!ragSoc.trimmed().isEmpty())
        return ragSoc.trimmed();
    return (cognome.trimmed() + QLatin1Char(' ') + nome.trimmed()).trimmed();
}

std::optional<Fornitore> leggiFornitore(Database& db, const QString& codice)
{
    const SqlRows rows = db.query(QStringLiteral("SELECT ") + kColumns
                                      + QStringLiteral(" FROM FORNITORI WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE "
                                                       "ORDER BY rowid LIMIT 1"),
                                  {codice});
    if (rows.rows.empty())
        return std::nullopt;
    return fromRow(rows.rows.front());
}

QList<Fornitore> elencoFornitori(Database& db)
{
    QList<Fornitore> list;
    const SqlRows rows = db.query(QStringLiteral("SELECT ") + kColumns
                                  + QStringLiteral(" FROM FORNITORI ORDER BY COGNOME, NOME"));
    for (const QVariantList& r : rows.rows)
        list << fromRow(r);
    return list;
}

} // namespace qv
