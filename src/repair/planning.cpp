#include "repair/planning.h"

#include "documents/quotestore.h"
#include "frame/editing/fieldvalue.h"
#include "platform/database.h"

namespace qv {

namespace {

QString pad(const QString& text, int width)
{
    return allineaSinistra(text.trimmed(), width);
}

int digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

// "yyyy-MM-dd" at the start of the text, read without the cost of a general parser: the
// visit list reads a date for every slot of every customer.
QDate isoDate(const QString& t)
{
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return {};
    int v[8];
    const int at[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i)
        if ((v[i] = digit(t.at(at[i]))) < 0)
            return {};
    return QDate(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

// The dated slots of CLIENTI as the visit list reads them.
const QString kCalendarColumns = QStringLiteral(
    "CODICE, COGNOME, NOME, MANUT_1, COSTO1, DATA_1, MANUT_2, COSTO2, DATA_2, MANUT_3, COSTO3, DATA_3,"
    " MANUT_4, COSTO4, DATA_4");

} // namespace

QDate dataDaArchivio(const QString& stored)
{
    const QString t = stored.trimmed();
    if (t.isEmpty())
        return {};
    const QDate iso = isoDate(t);
    return iso.isValid() ? iso : parseUserDate(t);
}

QString testoData(const QDate& d)
{
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    // Written by hand: the grids write one for each of tens of thousands of commitments.
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    const char16_t t[10] = {char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), u'/',
                            char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),   u'/',
                            char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                            char16_t(u'0' + y % 10)};
    return QString(reinterpret_cast<const QChar*>(t), 10);
}

// ---------------------------------------------------------------- the quotes and collaborators

QString lineaPreventivoPianificazione(const QuoteSummary& q)
{
    return pad(q.name, 20) + QLatin1Char(' ') + pad(q.customerSurname, 15) + pad(q.customerName, 15)
           + q.customerAddress.trimmed();
}

QString lineaCollaboratorePianificazione(const Collaboratore& c)
{
    return pad(c.codice, 11) + pad(c.cognome, 15) + QStringLiteral("  ") + pad(c.nome, 15) + QLatin1Char(' ')
           + c.indirizzo.trimmed();
}

QString lineaCollaboratoreLavorazioni(const Collaboratore& c)
{
    return pad(c.codice, 11) + pad(c.cognome, 25) + QStringLiteral("  ") + pad(c.nome, 25) + QLatin1Char(' ')
           + c.indirizzo.trimmed();
}

DettaglioPreventivo dettaglioPreventivo(const QuoteSummary& q)
{
    return {q.customerName + QLatin1Char(' ') + q.customerSurname, q.customerAddress, q.totalText,
            testoData(q.deliveryDate), testoData(q.date)};
}

// ---------------------------------------------------------------- the maintenance visits

std::optional<int> giornoMensile(const QString& giorno)
{
    const QString t = giorno.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return std::nullopt;
    int n = 0;
    for (const QChar ch : t) {
        const int d = digit(ch);
        if (d < 0)
            return std::nullopt;
        n = n * 10 + d;
    }
    if (n < 1 || n > 31)
        return std::nullopt;
    return n;
}

namespace {

bool blank(const QString& t)
{
    for (const QChar c : t)
        if (!c.isSpace())
            return false;
    return true;
}

// The dated visits of one customer appended to `out` (a list for one customer, the whole
// visit list for the window).
template <class Out> void appendVisiteDatate(const CalendarioCliente& c, VisiteDaMostrare quali, const QDate& oggi, Out& out)
{
    for (const CalendarioCliente::Voce& v : c.voci) {
        if (blank(v.descrizione))
            continue;
        if (quali == VisiteDaMostrare::Oggi && v.data != oggi)
            continue;
        out.push_back({c.codice, c.cognome, c.nome, v.descrizione, v.data, v.costo});
    }
}

} // namespace

QList<VisitaImpegno> visiteDatate(const CalendarioCliente& c, VisiteDaMostrare quali, const QDate& oggi)
{
    QList<VisitaImpegno> out;
    appendVisiteDatate(c, quali, oggi, out);
    return out;
}

std::optional<VisitaImpegno> visitaMensile(const CalendarioCliente& c, const QDate& oggi)
{
    if (blank(c.descrizioneMensile) || giornoMensile(c.giorno) != oggi.day())
        return std::nullopt;
    // The day is today's, in this month of this year: the visit is dated today.
    return VisitaImpegno{c.codice, c.cognome, c.nome, c.descrizioneMensile, oggi, c.costoMensile};
}

std::vector<VisitaImpegno> visiteManutenzione(Database& db, VisiteDaMostrare quali, const QDate& oggi)
{
    std::vector<VisitaImpegno> out;
    // The dated slots. With Oggi only the customers with a slot dated today are read; with
    // Tutte those with a description in any slot.
    const QString where = quali == VisiteDaMostrare::Oggi
                              ? QStringLiteral("date(DATA_1) = ?1 OR date(DATA_2) = ?1 OR date(DATA_3) = ?1"
                                               " OR date(DATA_4) = ?1")
                              : QStringLiteral("TRIM(MANUT_1) <> '' OR TRIM(MANUT_2) <> '' OR TRIM(MANUT_3) <> ''"
                                               " OR TRIM(MANUT_4) <> ''");
    if (Statement* st = db.cached(QStringLiteral("SELECT ") + kCalendarColumns + QStringLiteral(" FROM CLIENTI WHERE ")
                                  + where + QStringLiteral(" ORDER BY rowid"))) {
        if (quali == VisiteDaMostrare::Oggi)
            st->bind(QVariantList{storedValue(oggi)});
        CalendarioCliente c;
        while (st->step()) {
            c.codice = st->text(0);
            c.cognome = st->text(1);
            c.nome = st->text(2);
            for (int s = 0; s < 4; ++s) {
                c.voci[s].descrizione = st->text(3 + 3 * s);
                c.voci[s].costo = st->text(4 + 3 * s);
                c.voci[s].data = dataDaArchivio(st->text(5 + 3 * s));
            }
            appendVisiteDatate(c, quali, oggi, out);
        }
        st->reset();
    }
    // The monthly visits of today's day. GIORNO is text: " 5", "5" and "05" are the same day.
    if (Statement* st = db.cached(QStringLiteral(
            "SELECT CODICE, COGNOME, NOME, MANUT_PERIODICA, COSTO_PERIODICO, GIORNO FROM CLIENTI"
            " WHERE TRIM(GIORNO) <> '' AND TRIM(GIORNO) NOT GLOB '*[^0-9]*' AND CAST(TRIM(GIORNO) AS INTEGER) = ?1"
            " AND TRIM(MANUT_PERIODICA) <> '' ORDER BY rowid"))) {
        st->bind(QVariantList{oggi.day()});
        CalendarioCliente c;
        while (st->step()) {
            c.codice = st->text(0);
            c.cognome = st->text(1);
            c.nome = st->text(2);
            c.descrizioneMensile = st->text(3);
            c.costoMensile = st->text(4);
            c.giorno = st->text(5);
            if (auto v = visitaMensile(c, oggi))
                out.push_back(std::move(*v));
        }
        st->reset();
    }
    return out;
}

QString lineaVisita(const VisitaImpegno& v)
{
    return pad(v.codiceCliente, 10) + QLatin1Char(' ') + pad(v.cognome, 15) + QStringLiteral("  ") + pad(v.nome, 15)
           + QLatin1Char(' ') + pad(v.descrizione, 50) + QLatin1Char(' ') + allineaSinistra(testoData(v.data), 10)
           + QStringLiteral("    ") + pad(v.costo, 10);
}

QString etichettaVisiteOdierne(const QDate& oggi)
{
    return QStringLiteral("Manutenzioni periodiche preventivate in data - ") + testoData(oggi) + QStringLiteral(" -");
}

QString etichettaDataPrenotazione(const VisitaImpegno& v)
{
    return QStringLiteral("Data prenotazione ") + testoData(v.data);
}

// ---------------------------------------------------------------- the commitments grid

SqlRows grigliaImpegniPianificazione(Database& db)
{
    SqlRows rows;
    rows.columns = QStringList{QStringLiteral("COLLABORATORE"), QStringLiteral("DATA_CONSEGNA"), QStringLiteral("CLIENTE"),
                               QStringLiteral("NOTE")};
    Statement* st = db.cached(
        QStringLiteral("SELECT COLLABORATORE, DATA_CONSEGNA, CLIENTE, NOTE FROM IMPEGNI_EURO ORDER BY rowid"));
    if (!st) {
        rows.ok = false;
        rows.error = db.lastError();
        return rows;
    }
    while (st->step())
        rows.rows.push_back({st->text(0), testoData(dataDaArchivio(st->text(1))), st->text(2), st->text(3)});
    rows.ok = !st->failed();
    st->reset();
    return rows;
}

// ---------------------------------------------------------------- "Aggiungi"

EsitoAggiungi aggiungiImpegni(Database& db, const SceltaPianificazione& scelta)
{
    EsitoAggiungi e;
    if (!scelta.collaboratore) {
        e.avviso = QStringLiteral("Selezionare un Collaboratore!");
        e.dimenticaPreventivo = true;
        return e;
    }
    if (!scelta.preventivo && !scelta.visita)
        return e;

    const QString azione = QStringLiteral("impossibile aggiungere l'impegno");
    Transaction tx(db);
    if (!tx.ok()) {
        e.errore = db.failureMessage(azione);
        return e;
    }
    const QString codice = scelta.collaboratore->codice.trimmed();
    if (!leggiCollaboratore(db, codice)) {
        e.errore = QStringLiteral("Il collaboratore ") + codice + QStringLiteral(" non è più in archivio.");
        return e;
    }
    const CollaboratoreImpegno coll = scelta.collaboratore->perImpegno();
    QList<Impegno> daScrivere;
    if (scelta.preventivo) {
        const auto q = QuoteStore(db).summary(*scelta.preventivo);
        if (!q) {
            e.errore = QStringLiteral("Il preventivo ") + scelta.preventivo->trimmed()
                       + QStringLiteral(" non è più in archivio.");
            e.dimenticaPreventivo = true;
            return e;
        }
        daScrivere << impegnoPerPreventivo(coll, {q->name, q->customerName, q->customerSurname, q->customerCode,
                                                  q->deliveryDate, q->notes, q->totalText});
    }
    if (scelta.visita)
        daScrivere << impegnoPerVisita(coll, *scelta.visita);

    for (Impegno& imp : daScrivere) {
        if (!creaImpegno(db, imp)) {
            // The transaction is rolled back: none of the commitments is written.
            e.errore = db.failureMessage(azione);
            e.numeri.clear();
            return e;
        }
        e.numeri << imp.nro;
    }
    if (!tx.commit()) {
        e.errore = db.failureMessage(azione);
        e.numeri.clear();
        return e;
    }
    e.dimenticaPreventivo = true;
    e.dimenticaVisita = scelta.visita.has_value();
    return e;
}

} // namespace qv
