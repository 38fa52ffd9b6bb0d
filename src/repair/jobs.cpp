#include "repair/jobs.h"

#include "platform/database.h"
#include "repair/planning.h"

namespace qv {

QColor coloreParolaStato(StatoLavori s)
{
    return s == StatoLavori::Chiusa ? QColor(0, 255, 0) : coloreStato(s);
}

QString testoRigaLavorazione(const Impegno& imp, int numberWidth)
{
    // A row is one line: the line breaks of a note become blanks.
    QString note = imp.note.left(50);
    note.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    note = note.trimmed();
    if (note.isEmpty())
        note = QString(50, QLatin1Char('*'));
    return QLatin1Char(' ') + QString::number(imp.nro).leftJustified(numberWidth) + QLatin1Char(' ')
           + allineaSinistra(imp.giornoSettimana(), 5) + allineaSinistra(imp.dataConsegnaTesto(), 10)
           + QStringLiteral("  ") + allineaSinistra(imp.cliente, 20) + QLatin1Char(' ') + allineaSinistra(note, 50)
           + QStringLiteral(" °") + allineaSinistra(imp.idPreventivo, 20) + QLatin1Char(' ') + imp.idCliente
           + QLatin1Char(' ') + imp.importo;
}

QString intestazioneLavorazioni(int numberWidth)
{
    // Each word over its column in the fixed-pitch rows: the number (with the blank before
    // it), the day and the date, the customer.
    return QStringLiteral("N.ro").leftJustified(numberWidth + 2) + QStringLiteral("Data consegna").leftJustified(17)
           + QStringLiteral("Cliente");
}

RigaLavorazione rigaLavorazione(const Impegno& imp, int numberWidth)
{
    RigaLavorazione r;
    r.impegno = imp;
    r.testo = testoRigaLavorazione(imp, numberWidth);
    if (!imp.statoSconosciuto) {
        r.lampada = coloreStato(imp.stato);
        r.compilaFattura = imp.stato == StatoLavori::Chiusa;
    }
    return r;
}

ElencoLavorazioni elencoLavorazioni(const QList<Impegno>& impegni)
{
    ElencoLavorazioni e;
    e.troppe = impegni.size() > kRigheLavorazioni;
    const QList<Impegno> shown = impegni.mid(0, kRigheLavorazioni);
    int width = 3;
    for (const Impegno& imp : shown)
        width = std::max(width, int(QString::number(imp.nro).size()));
    e.intestazione = intestazioneLavorazioni(width);
    for (const Impegno& imp : shown)
        e.righe << rigaLavorazione(imp, width);
    return e;
}

namespace {

// A collaborator's commitments in table order, at most `limit`: the rows the window shows and
// one more, which tells that there are more. The statement stops there, however many
// commitments the collaborator has.
QList<Impegno> primiImpegni(Database& db, const QString& idColl, int limit)
{
    QList<Impegno> list;
    Statement* st = db.cached(QStringLiteral(
        "SELECT NRO, COLLABORATORE, id_coll, CLIENTE, ID_CLIENTE, DATA_CONSEGNA, NOTE, IMPORTO, STATO_LAVORI,"
        " ID_PREVENTIVO FROM IMPEGNI_EURO WHERE id_coll = ? ORDER BY rowid"));
    if (!st || !st->bind(QVariantList{idColl.trimmed()}))
        return list;
    while (list.size() < limit && st->step()) {
        Impegno imp;
        imp.nro = numeroImpegno(st->text(0)).value_or(0);
        imp.collaboratore = st->text(1);
        imp.idColl = st->text(2);
        imp.cliente = st->text(3);
        imp.idCliente = st->text(4);
        imp.dataConsegna = dataDaArchivio(st->text(5));
        imp.note = st->text(6);
        imp.importo = st->text(7);
        if (const auto s = statoDaLettera(st->text(8)))
            imp.stato = *s;
        else
            imp.statoSconosciuto = true;
        imp.idPreventivo = st->text(9);
        list << imp;
    }
    st->reset();
    return list;
}

} // namespace

ElencoLavorazioni lavorazioniDelCollaboratore(Database& db, const Collaboratore& c)
{
    ElencoLavorazioni e = elencoLavorazioni(primiImpegni(db, c.codice, kRigheLavorazioni + 1));
    e.titolo = QStringLiteral("Impegni di ") + c.cognome.trimmed() + QLatin1Char(' ') + c.nome.trimmed();
    return e;
}

std::optional<QString> cambiaStato(Database& db, int nro, StatoLavori stato)
{
    // A commitment that is gone is told apart from a write the archive refused, so that the
    // message of a refusal carries its cause.
    if (!leggiImpegno(db, nro))
        return QStringLiteral("L'impegno ") + QString::number(nro) + QStringLiteral(" non è più in archivio.");
    if (!cambiaStatoImpegno(db, nro, stato))
        return db.failureMessage(QStringLiteral("impossibile salvare lo stato dell'impegno ") + QString::number(nro));
    return std::nullopt;
}

QString testoElimina(int nro)
{
    return QStringLiteral("Elimino il rigo ") + QString::number(nro) + QStringLiteral("  ?");
}

Question domandaElimina(int nro)
{
    Question q;
    q.text = testoElimina(nro);
    q.defaultAnswer = MsgAnswer::No;
    return q;
}

std::optional<QString> eliminaLavorazione(Database& db, int nro)
{
    if (!leggiImpegno(db, nro))
        return QStringLiteral("L'impegno ") + QString::number(nro) + QStringLiteral(" non è più in archivio.");
    if (!eliminaImpegno(db, nro))
        return db.failureMessage(QStringLiteral("impossibile eliminare l'impegno ") + QString::number(nro));
    return std::nullopt;
}

std::optional<ConsegnaFatturazione> consegnaAFatturazione(const Impegno& imp)
{
    if (imp.statoSconosciuto || imp.stato != StatoLavori::Chiusa)
        return std::nullopt;
    ConsegnaFatturazione c;
    if (imp.isVisita()) {
        c.richiesta.CLIENTE_IMPEGNO = imp.idCliente.trimmed();
        c.richiesta.IMPORTO_IMPEGNO = imp.importo;
        c.richiesta.NOTE_IMPEGNO = imp.note;
        c.chiudeFinestra = false;
    } else {
        c.richiesta.PREVENTIVO_DA_FATTURARE = imp.idPreventivoTrimmed();
        c.chiudeFinestra = true;
    }
    return c;
}

SqlRows tuttiGliImpegniGriglia(Database& db)
{
    SqlRows rows;
    rows.columns = QStringList{QStringLiteral("COLLABORATORE"), QStringLiteral("CLIENTE"), QStringLiteral("IMPORTO"),
                               QStringLiteral("DATA_CONSEGNA"), QStringLiteral("NOTE")};
    Statement* st = db.cached(QStringLiteral(
        "SELECT COLLABORATORE, CLIENTE, IMPORTO, DATA_CONSEGNA, NOTE FROM IMPEGNI_EURO ORDER BY rowid"));
    if (!st) {
        rows.ok = false;
        rows.error = db.lastError();
        return rows;
    }
    while (st->step())
        rows.rows.push_back({st->text(0), st->text(1), st->text(2), testoData(dataDaArchivio(st->text(3))), st->text(4)});
    rows.ok = !st->failed();
    st->reset();
    return rows;
}

} // namespace qv
