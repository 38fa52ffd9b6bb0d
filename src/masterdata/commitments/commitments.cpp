#include "masterdata/commitments/commitments.h"

#include "frame/editing/fieldvalue.h"
#include "platform/database.h"

#include <QSet>
#include <algorithm>

namespace qv {

namespace {

const QString kColumns = QStringLiteral(
    "NRO, COLLABORATORE, id_coll, CLIENTE, ID_CLIENTE, DATA_CONSEGNA, NOTE, IMPORTO, STATO_LAVORI, ID_PREVENTIVO");

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QDate readDate(const QVariant& v)
{
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return {};
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    return iso.isValid() ? iso : parseUserDate(text);
}

Impegno fromRow(const QVariantList& row)
{
    Impegno imp;
    imp.nro = numeroImpegno(row.value(0).toString()).value_or(0);
    imp.collaboratore = row.value(1).toString();
    imp.idColl = row.value(2).toString();
    imp.cliente = row.value(3).toString();
    imp.idCliente = row.value(4).toString();
    imp.dataConsegna = readDate(row.value(5));
    imp.note = row.value(6).toString();
    imp.importo = row.value(7).toString();
    if (const auto s = statoDaLettera(row.value(8).toString()))
        imp.stato = *s;
    else
        imp.statoSconosciuto = true;
    imp.idPreventivo = row.value(9).toString();
    return imp;
}

QList<Impegno> readList(Database& db, const QString& where, const QVariantList& params)
{
    QList<Impegno> list;
    const SqlRows rows = db.query(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM IMPEGNI_EURO ")
                                      + where + QStringLiteral(" ORDER BY rowid"),
                                  params);
    for (const QVariantList& row : rows.rows)
        list << fromRow(row);
    return list;
}

// The number a stored NRO stands for, as numeroImpegno() reads it: up to nine digits between
// blanks ("7", " 7 ", "007" all stand for 7). Imported archives write numbers that way.
// The unique index of the numbers is on this value, over the rows whose NRO is such a number,
// so " 5" and "5" cannot both be stored; a commitment is selected through the same index.
const QString kIsNumber = QStringLiteral(
    "length(TRIM(NRO, ' ')) BETWEEN 1 AND 9 AND TRIM(NRO, ' ') NOT GLOB '*[^0-9]*'");
const QString kNumberValue = QStringLiteral("CAST(TRIM(NRO, ' ') AS INTEGER)");
const QString kNumberIndex = QStringLiteral("UX_IMPEGNI_EURO_NRO");

// The rows of commitment ?1 (bound as a whole number).
const QString kWhereNro = QStringLiteral("WHERE ") + kIsNumber + QStringLiteral(" AND ") + kNumberValue
                          + QStringLiteral(" = ?1");

bool isBlank(QChar c) { return c == QLatin1Char(' '); }

} // namespace

QString letteraStato(StatoLavori s)
{
    switch (s) {
    case StatoLavori::DaIniziare: return QStringLiteral("S");
    case StatoLavori::InCorso: return QStringLiteral("I");
    case StatoLavori::Chiusa: return QStringLiteral("C");
    }
    return QStringLiteral("S");
}

std::optional<StatoLavori> statoDaLettera(const QString& letter)
{
    const QString l = letter.trimmed().toUpper();
    if (l == QLatin1String("S"))
        return StatoLavori::DaIniziare;
    if (l == QLatin1String("I"))
        return StatoLavori::InCorso;
    if (l == QLatin1String("C"))
        return StatoLavori::Chiusa;
    return std::nullopt;
}

QString parolaStato(StatoLavori s)
{
    switch (s) {
    case StatoLavori::DaIniziare: return QStringLiteral("Da iniziare");
    case StatoLavori::InCorso: return QStringLiteral("In corso");
    case StatoLavori::Chiusa: return QStringLiteral("Chiusa");
    }
    return {};
}

QColor coloreStato(StatoLavori s)
{
    switch (s) {
    case StatoLavori::DaIniziare: return QColor(255, 255, 0);
    case StatoLavori::InCorso: return QColor(255, 0, 0);
    case StatoLavori::Chiusa: return QColor(0, 192, 0);
    }
    return {};
}

QString Impegno::dataConsegnaTesto() const
{
    return dataConsegna.isValid() ? dataConsegna.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString Impegno::giornoSettimana() const
{
    static const char* const names[] = {"Lun", "Mart", "Merc", "Giov", "Ven", "Sab", "Dom"};
    return dataConsegna.isValid() ? QString::fromLatin1(names[dataConsegna.dayOfWeek() - 1]) : QString();
}

QString nomeCollaboratoreImpegno(const QString& cognome, const QString& nome)
{
    return cognome.trimmed() + QStringLiteral("  ") + nome.trimmed();
}

QString allineaSinistra(const QString& text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

Impegno impegnoPerPreventivo(const CollaboratoreImpegno& c, const PreventivoImpegno& p)
{
    Impegno imp;
    imp.collaboratore = nomeCollaboratoreImpegno(c.cognome, c.nome);
    imp.idColl = c.codice.trimmed();
    imp.cliente = p.nomeCli + QLatin1Char(' ') + p.cognCli;
    imp.idCliente = allineaSinistra(p.idCliente, 10);
    imp.dataConsegna = p.dataConsegna;
    imp.note = p.note;
    imp.importo = p.totale;
    imp.idPreventivo = allineaSinistra(p.id, 20);
    return imp;
}

Impegno impegnoPerVisita(const CollaboratoreImpegno& c, const VisitaImpegno& v)
{
    Impegno imp;
    imp.collaboratore = nomeCollaboratoreImpegno(c.cognome, c.nome);
    imp.idColl = c.codice.trimmed();
    imp.cliente = v.nome.trimmed() + QLatin1Char(' ') + v.cognome.trimmed();
    imp.idCliente = allineaSinistra(v.codiceCliente, 10);
    imp.dataConsegna = v.data;
    imp.note = allineaSinistra(v.descrizione, 50);
    imp.importo = allineaSinistra(v.costo, 14);
    imp.idPreventivo = kVisitaManutenzione;
    return imp;
}

std::optional<int> numeroImpegno(const QString& nro)
{
    // Blanks only, as the archive's index reads the number.
    qsizetype from = 0;
    qsizetype to = nro.size();
    while (from < to && isBlank(nro.at(from)))
        ++from;
    while (to > from && isBlank(nro.at(to - 1)))
        --to;
    const QString t = nro.mid(from, to - from);
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (const QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    return t.toInt();
}

int prossimoNumeroImpegno(Database& db)
{
    // Texts compare as numbers ("999" < "1000"), whatever the order of the rows.
    const SqlRows rows = db.query(QStringLiteral("SELECT MAX(") + kNumberValue + QStringLiteral(") FROM IMPEGNI_EURO WHERE ")
                                  + kIsNumber);
    if (!rows.ok)
        return 0;
    return (rows.isEmpty() ? 0 : rows.rows.front().value(0).toInt()) + 1;
}

CommitmentStoreUpgrade upgradeCommitmentStore(Database& db)
{
    CommitmentStoreUpgrade out;
    // An archive without the table, or with the index already, is not written at all.
    if (!db.columnExists(QStringLiteral("IMPEGNI_EURO"), QStringLiteral("NRO"))
        || db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {kNumberIndex})
               .isValid())
        return out;

    auto fail = [&](const QString& step) {
        out.ok = false;
        out.renumbered.clear();
        out.error = db.failureMessage(QStringLiteral("impossibile aggiornare l'archivio degli impegni (%1)").arg(step));
        return out;
    };

    Transaction tx(db);
    if (!tx.ok())
        return fail(QStringLiteral("inizio"));
    const SqlRows rows = db.query(QStringLiteral("SELECT rowid, NRO, COLLABORATORE, CLIENTE FROM IMPEGNI_EURO ORDER BY rowid"));
    if (!rows.ok)
        return fail(QStringLiteral("lettura dei numeri"));
    int largest = 0;
    for (const QVariantList& r : rows.rows)
        largest = std::max(largest, numeroImpegno(r.at(1).toString()).value_or(0));
    // The first commitment with a number keeps it; each later one with the same number takes
    // the next free number after the largest, in table order.
    QSet<int> seen;
    for (const QVariantList& r : rows.rows) {
        const auto n = numeroImpegno(r.at(1).toString());
        if (!n)
            continue;
        if (!seen.contains(*n)) {
            seen.insert(*n);
            continue;
        }
        const int fresh = ++largest;
        if (!db.exec(QStringLiteral("UPDATE IMPEGNI_EURO SET NRO = ? WHERE rowid = ?"), {QString::number(fresh), r.at(0)}))
            return fail(QStringLiteral("numeri doppi"));
        out.renumbered << QStringLiteral("%1 → %2 (%3, %4)")
                              .arg(*n)
                              .arg(fresh)
                              .arg(r.at(2).toString().simplified(), r.at(3).toString().simplified());
    }
    if (!db.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON IMPEGNI_EURO (%2) WHERE %3")
                     .arg(kNumberIndex, kNumberValue, kIsNumber)))
        return fail(QStringLiteral("indice dei numeri"));
    if (!tx.commit())
        return fail(QStringLiteral("conferma"));

    if (!out.renumbered.isEmpty())
        out.report = QStringLiteral("Alcuni impegni avevano lo stesso numero di un impegno precedente e hanno "
                                    "ricevuto un numero nuovo (nessun impegno è stato unito o cancellato):\n")
                     + out.renumbered.join(QLatin1Char('\n'));
    return out;
}

std::optional<int> creaImpegno(Database& db, Impegno& imp, QString* error)
{
    const QString failed = QStringLiteral("Impossibile salvare l'impegno: i dati non sono stati memorizzati.");
    Transaction tx(db);
    if (!tx.ok()) {
        setError(error, failed);
        return std::nullopt;
    }
    const QString code = imp.idColl.trimmed();
    const QVariant exists = db.scalar(
        QStringLiteral("SELECT 1 FROM COLLABORATORI WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE LIMIT 1"), {code});
    if (!exists.isValid()) {
        setError(error, QStringLiteral("Il collaboratore ") + code + QStringLiteral(" non esiste in archivio."));
        return std::nullopt;
    }
    const int nro = prossimoNumeroImpegno(db);
    if (nro <= 0) {
        setError(error, failed);
        return std::nullopt;
    }
    const bool written = db.exec(
        QStringLiteral("INSERT INTO IMPEGNI_EURO (") + kColumns + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?)"),
        {QString::number(nro), imp.collaboratore, code, imp.cliente, imp.idCliente,
         imp.dataConsegna.isValid() ? QVariant(imp.dataConsegna.toString(Qt::ISODate)) : QVariant(),
         imp.note, imp.importo, letteraStato(StatoLavori::DaIniziare), imp.idPreventivo});
    if (!written || !tx.commit()) {
        setError(error, failed);
        return std::nullopt;
    }
    imp.nro = nro;
    imp.idColl = code;
    imp.stato = StatoLavori::DaIniziare;
    imp.statoSconosciuto = false;
    return nro;
}

bool cambiaStatoImpegno(Database& db, int nro, StatoLavori stato, QString* error)
{
    Transaction tx(db);
    const bool ok = tx.ok()
                    && db.exec(QStringLiteral("UPDATE IMPEGNI_EURO SET STATO_LAVORI = ?2 ") + kWhereNro,
                               {nro, letteraStato(stato)});
    if (!ok) {
        setError(error, QStringLiteral("Impossibile salvare lo stato dell'impegno: i dati non sono stati memorizzati."));
        return false;
    }
    if (db.changes() == 0) {
        setError(error, QStringLiteral("L'impegno ") + QString::number(nro) + QStringLiteral(" non esiste più."));
        return false;
    }
    if (!tx.commit()) {
        setError(error, QStringLiteral("Impossibile salvare lo stato dell'impegno: i dati non sono stati memorizzati."));
        return false;
    }
    return true;
}

bool eliminaImpegno(Database& db, int nro, QString* error)
{
    Transaction tx(db);
    const bool ok = tx.ok()
                    && db.exec(QStringLiteral("DELETE FROM IMPEGNI_EURO ") + kWhereNro, {nro});
    if (!ok) {
        setError(error, QStringLiteral("Impossibile eliminare l'impegno: nessun dato è stato cancellato."));
        return false;
    }
    if (db.changes() == 0) {
        setError(error, QStringLiteral("L'impegno ") + QString::number(nro) + QStringLiteral(" non esiste più."));
        return false;
    }
    if (!tx.commit()) {
        setError(error, QStringLiteral("Impossibile eliminare l'impegno: nessun dato è stato cancellato."));
        return false;
    }
    return true;
}

std::optional<Impegno> leggiImpegno(Database& db, int nro)
{
    const QList<Impegno> list = readList(db, kWhereNro, {nro});
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

QList<Impegno> impegniDelCollaboratore(Database& db, const QString& idColl)
{
    return readList(db, QStringLiteral("WHERE id_coll = ?"), {idColl.trimmed()});
}

QList<Impegno> tuttiGliImpegni(Database& db)
{
    return readList(db, QString(), {});
}

} // namespace qv
