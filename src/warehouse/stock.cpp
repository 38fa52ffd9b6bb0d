#include "warehouse/stock.h"

#include "frame/editing/codecheck.h"
#include "frame/editing/editmessages.h"
#include "frame/programstate.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/numberformats.h"
#include "platform/recordset.h"
#include "warehouse/pricerows.h"

namespace qv {

namespace {

const QString kZero = QStringLiteral("0");

QString orZero(const QString& s)
{
    return s.trimmed().isEmpty() ? kZero : s;
}

QString orBlank(const QString& s)
{
    return s.trimmed().isEmpty() ? QStringLiteral(" ") : s;
}

// The value written by the articles window: rounded to 6 decimals, "###,###.00" with a "0"
// before a leading comma.
QString panelAmount(const Decimal& d)
{
    return formatAmountLeadingZero(d.rounded(6));
}

} // namespace

Direction directionOfReason(const QString& reason, Direction current)
{
    const QString t = reason.trimmed();
    if (t.startsWith(u'C', Qt::CaseInsensitive))
        return Direction::Load;
    if (t.startsWith(u'S', Qt::CaseInsensitive))
        return Direction::Unload;
    return current;
}

QString quantityText(const Decimal& q)
{
    return q.toItalianPlain();
}

QString currencyValue(const Decimal& quantity, const Decimal& cost)
{
    return formatA((quantity * cost).rounded(2));
}

// ------------------------------------------------------------------ the panel

StockPanel::StockPanel(StockWindow w)
    : m_window(w)
{
}

void StockPanel::begin(const StockStart& stored, Direction d)
{
    m_start = stored;
    m_direction = m_window == StockWindow::Articoli ? Direction::Load : d;
    m_active = true;
    m_loadTyped = false;
    m_unloadTyped = false;
}

void StockPanel::end()
{
    m_active = false;
    m_loadTyped = false;
    m_unloadTyped = false;
}

Decimal StockPanel::startQuantity() const
{
    return readAmount(m_start.qtPresente);
}

StockFigures StockPanel::figures(const StockInput& in) const
{
    StockFigures f;
    const Decimal cost = readAmount(in.costo);
    const Decimal load = readAmount(in.carico);
    const Decimal unload = readAmount(in.scarico);
    const Decimal zero(0);
    f.hasLoad = m_active && m_loadTyped && m_direction != Direction::Unload && load > zero;
    f.hasUnload = m_active && m_unloadTyped && m_direction != Direction::Load && unload > zero;

    f.quantity = startQuantity();
    if (f.hasLoad)
        f.quantity += load;
    if (f.hasUnload)
        f.quantity -= unload;
    f.negative = f.quantity < zero;
    f.enablesSalva = f.quantity > zero;

    const bool articoli = m_window == StockWindow::Articoli;
    f.qtPresente = articoli && f.quantity.isZero() ? QString() : quantityText(f.quantity);
    if (f.quantity.isZero())
        f.valQtIniziale = kZero;
    else if (f.quantity > zero)
        f.valQtIniziale = panelAmount(f.quantity * cost);
    else
        f.valQtIniziale = currencyValue(f.quantity, cost);

    if (f.hasLoad) {
        f.carico = quantityText(load);
        f.m = f.carico;
        f.valQtCaricato = articoli ? panelAmount(load * cost) : currencyValue(load, cost);
    } else {
        f.carico = kZero;
        f.valQtCaricato = kZero;
    }
    if (f.hasUnload) {
        f.scarico = quantityText(unload);
        f.valQtScaricato = currencyValue(unload, cost);
    } else {
        f.scarico = kZero;
        f.valQtScaricato = kZero;
    }
    return f;
}

StockStep StockPanel::loadConfirmed(const StockInput& in) const
{
    return {figures(in), StockFocus::Scarico, false};
}

StockStep StockPanel::loadLeft(const StockInput& in) const
{
    return {figures(in), in.carico.trimmed().isEmpty() ? StockFocus::Carico : StockFocus::None, false};
}

StockStep StockPanel::unloadEntered(const StockInput& in) const
{
    StockStep step{figures(in), StockFocus::None, false};
    if (m_direction == Direction::Load && !step.figures.hasLoad) {
        const char* text = m_window == StockWindow::Articoli ? kMsgCaricoMaggioreZero : kMsgCaricoAlmenoUno;
        msg().show(QString::fromUtf8(text), MsgIcon::Information);
        step.focus = StockFocus::Carico;
    }
    return step;
}

StockStep StockPanel::unloadConfirmed(const StockInput& in) const
{
    StockStep step{figures(in), StockFocus::None, false};
    if (step.figures.negative) {
        msg().show(QString::fromUtf8(kMsgGiacenzaNegativa));
        step.annulla = true;
    }
    return step;
}

// ------------------------------------------------------------------ history lines

bool appendHistoryLine(Database& db, const HistoryLine& l, QString* error)
{
    static const QString sql = QStringLiteral(
        "INSERT INTO STORICO_MAG_EURO (CODICE, CODICE_FORNITORE, DESCRIZIONE, DESCR_ESTESA, CAUSALE_MOV, "
        "TOTALE_IVATO, PREZZO_VENDITA, DATA_ULTIMO_MOV, QT_PRESENTE, TOT_QT_CARICATA, TOT_QT_SCARICATA, "
        "MOLTIPLICO, COSTO_PRECEDENTE, VAL_QT_INIZIALE, VAL_QT_CARICATO, VAL_QT_SCARICATO, UBICAZIONE, "
        "QT_MINIMA, QT_INIZIALE) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const QVariant date = l.data.isValid() ? QVariant(l.data.toString(Qt::ISODate)) : QVariant();
    const QVariant qtIniziale = l.qtIniziale.isNull() ? QVariant() : QVariant(l.qtIniziale);
    const bool ok = db.exec(sql, {l.codice, l.codiceFornitore, l.descrizione, l.descrEstesa, l.causaleMov,
                                  l.totaleIvato, l.prezzoVendita, date, l.qtPresente, l.totQtCaricata,
                                  l.totQtScaricata, l.moltiplico, l.costoPrecedente, l.valQtIniziale,
                                  l.valQtCaricato, l.valQtScaricato, l.ubicazione, l.qtMinima, qtIniziale});
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

DeleteResult deleteHistoryLine(RecordSet& ds)
{
    if (msg().ask(confermaCancellazione()) != MsgAnswer::Yes)
        return {};
    return eliminaRecord(ds, EditingSpec{});
}

// ------------------------------------------------------------------ the stock window

MovementCheck checkMovement(Database& db, const MovementForm& form, const StockPanel& panel, bool isNew,
                            qint64 rowId)
{
    MovementCheck c;
    const StockFigures f = panel.figures(form.input());
    if (f.negative) {
        msg().show(QString::fromUtf8(kMsgGiacenzaNegativa));
        c.annulla = true;
        return c;
    }
    auto stop = [&c](const char* text, MovementFocus focus) {
        msg().show(QString::fromUtf8(text), MsgIcon::Warning);
        c.focus = focus;
        return c;
    };
    if (form.codice.trimmed().isEmpty() || form.descrizione.trimmed().isEmpty())
        return stop(kMsgCampoObbligatorio, MovementFocus::Descrizione);
    // The stock is empty when nothing was stored and nothing was typed.
    if (panel.start().qtPresente.trimmed().isEmpty() && !f.hasLoad && !f.hasUnload)
        return stop(kMsgCampoObbligatorio, MovementFocus::Carico);
    if (form.prezzoVendita.trimmed().isEmpty())
        return stop(kMsgCampoObbligatorio, MovementFocus::Prezzo);
    if (form.causale.trimmed().isEmpty())
        return stop(kMsgCausaleObbligatoria, MovementFocus::Causale);

    state().CODICE_CORRENTE = form.codice;
    if (isNew && codeInUse(db, QStringLiteral("MAGAZZINO_EURO"), form.codice, rowId)) {
        msg().show(QString::fromUtf8(kMsgCodiceEsistente), MsgIcon::Error);
        state().CODICE_DOPPIO = false;
        c.focus = MovementFocus::Codice;
        return c;
    }
    c.ok = true;
    return c;
}

HistoryLine movementLine(const MovementForm& form, const StockPanel& panel)
{
    const StockFigures f = panel.figures(form.input());
    HistoryLine l;
    l.codice = form.codice;
    l.codiceFornitore = form.codiceFornitore;
    l.descrizione = form.descrizione;
    l.descrEstesa = form.descrEstesa;
    l.causaleMov = form.causale;
    l.totaleIvato = form.costo;
    l.data = form.data;
    l.prezzoVendita = orZero(form.prezzoVendita);
    l.qtPresente = orZero(f.qtPresente);
    l.totQtCaricata = f.carico;
    l.valQtCaricato = f.valQtCaricato;
    l.totQtScaricata = f.scarico;
    l.valQtScaricato = f.valQtScaricato;
    l.moltiplico = orZero(f.m);
    l.costoPrecedente = orZero(form.costoPrecedente);
    l.valQtIniziale = orZero(f.valQtIniziale);
    l.qtMinima = orZero(form.qtMinima);
    l.ubicazione = orBlank(form.ubicazione);
    return l;
}

void writeMovementToRecord(RecordSet& ds, const MovementForm& form, const StockPanel& panel)
{
    const StockFigures f = panel.figures(form.input());
    const StockStart& s = panel.start();
    auto set = [&ds](const char* field, const QVariant& v) { ds.setValue(QString::fromLatin1(field), v); };
    set("CODICE", form.codice);
    set("CODICE_FORNITORE", form.codiceFornitore);
    set("DESCRIZIONE", form.descrizione);
    set("DESCR_ESTESA", form.descrEstesa);
    set("TOTALE_IVATO", form.costo);
    set("PREZZO_VENDITA", form.prezzoVendita);
    set("CAUSALE_MOV", form.causale);
    set("DATA_ULTIMO_MOV", form.data.isValid() ? QVariant(form.data.toString(Qt::ISODate)) : QVariant());
    set("UBICAZIONE", form.ubicazione);
    set("QT_MINIMA", form.qtMinima);
    set("COSTO_PRECEDENTE", form.costoPrecedente);
    set("QT_PRESENTE", f.qtPresente);
    set("VAL_QT_INIZIALE", f.valQtIniziale);
    // The last load and the last unloading: this operation's, or what was stored.
    set("TOT_QT_CARICATA", f.hasLoad ? f.carico : orZero(s.totQtCaricata));
    set("VAL_QT_CARICATO", f.hasLoad ? f.valQtCaricato : orZero(s.valQtCaricato));
    set("TOT_QT_SCARICATA", f.hasUnload ? f.scarico : orZero(s.totQtScaricata));
    set("VAL_QT_SCARICATO", f.hasUnload ? f.valQtScaricato : orZero(s.valQtScaricato));
}

MovementResult saveMovement(RecordSet& ds, QObject* window, const MovementForm& form, StockPanel& panel)
{
    MovementResult r;
    Database* db = ds.database();
    if (!db || ds.editMode() == RecordSet::EditMode::None)
        return r;
    const bool isNew = ds.editMode() == RecordSet::EditMode::AddNew;
    const MovementCheck c = checkMovement(*db, form, panel, isNew, isNew ? -1 : ds.currentRowId());
    if (!c.ok) {
        r.outcome = c.annulla ? MovementOutcome::Cancelled : MovementOutcome::Stopped;
        r.focus = c.focus;
        return r;
    }
    writeMovementToRecord(ds, form, panel);
    const HistoryLine line = movementLine(form, panel);
    r.proc = salvaRecord(ds, window, Flavour::Procedure,
                         [&line](Database& d, QString* error) { return appendHistoryLine(d, line, error); });
    if (!r.proc.ok) {
        msg().error(QString::fromUtf8(kMsgSalvataggioFallito));
        r.outcome = MovementOutcome::Failed;
        return r;
    }
    panel.end();
    r.outcome = MovementOutcome::Saved;
    return r;
}

// ------------------------------------------------------------------ sales

bool scaricoVendita(Database& db, const QString& code, const QString& reason, const QDate& today, QString* error)
{
    auto fail = [&db, error]() {
        if (error)
            *error = db.lastError();
        return false;
    };
    Transaction t(db);
    if (!t.ok())
        return fail();
    const SqlRows rows = db.query(QStringLiteral("SELECT * FROM MAGAZZINO_EURO WHERE TRIM(CODICE) = TRIM(?) "
                                                 "COLLATE NOCASE ORDER BY rowid LIMIT 1"),
                                  {code});
    if (!rows.ok)
        return fail();
    if (rows.isEmpty())
        return t.commit() || fail();

    auto field = [&rows](const char* name) { return rows.value(0, QString::fromLatin1(name)).toString(); };
    const Decimal cost = readAmount(field("TOTALE_IVATO"));
    const Decimal stock = readAmount(field("QT_PRESENTE"));
    const Decimal unloaded = readAmount(field("TOT_QT_SCARICATA"));
    const QString stockValue = currencyValue(stock, cost);
    const QString unloadValue = currencyValue(unloaded, cost);

    HistoryLine l;
    l.codice = code.trimmed();
    l.codiceFornitore = field("CODICE_FORNITORE");
    l.descrizione = field("DESCRIZIONE");
    l.descrEstesa = field("DESCR_ESTESA");
    l.totaleIvato = field("TOTALE_IVATO");
    l.prezzoVendita = orZero(field("PREZZO_VENDITA"));
    l.qtIniziale = field("QT_INIZIALE");
    l.valQtCaricato = orZero(field("VAL_QT_CARICATO"));
    l.qtPresente = orZero(field("QT_PRESENTE"));
    l.costoPrecedente = orZero(field("COSTO_PRECEDENTE"));
    l.ubicazione = orBlank(field("UBICAZIONE"));
    l.qtMinima = orZero(field("QT_MINIMA"));
    l.causaleMov = reason;
    l.data = today;
    l.totQtCaricata = kZero;
    l.moltiplico = kZero;
    l.totQtScaricata = quantityText(unloaded);
    l.valQtIniziale = stockValue;
    l.valQtScaricato = unloadValue;
    if (!appendHistoryLine(db, l, error))
        return false;
    if (!db.exec(QStringLiteral("UPDATE MAGAZZINO_EURO SET VAL_QT_INIZIALE = ?, VAL_QT_SCARICATO = ? "
                                "WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE"),
                 {stockValue, unloadValue, code}))
        return fail();
    return t.commit() || fail();
}

} // namespace qv
