#include "warehouse/stock.h"

#include "frame/editing/codecheck.h"
#include "frame/editing/editmessages.h"
#include "platform/database.h"
#include "platform/numberformats.h"
#include "platform/recordset.h"
#include "warehouse/pricerows.h"
#include "warehouse/stockstore.h"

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

// A value the panel computes and shows: rounded to 6 decimals, "###,###.00" with a "0" before a
// leading comma.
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
    return formatQuantity(q);
}

QString storedValue(const Decimal& value)
{
    // The text is written from the value already rounded to the cent (ties to the even cent),
    // so that the display format's own rounding never meets a tie. No value is "0", as every
    // writer has always stored it.
    const Decimal cents = value.rounded(2);
    return cents.isZero() ? kZero : formatA(cents);
}

QString currencyValue(const Decimal& quantity, const Decimal& cost)
{
    return storedValue(quantity * cost);
}

StockInput StockInput::fromTexts(const QString& carico, const QString& scarico, const QString& costo)
{
    return {readAmount(carico), readAmount(scarico), readAmount(costo), carico.trimmed().isEmpty()};
}

// ------------------------------------------------------------------ the panel

StockPanel::StockPanel(StockPanelSettings settings)
    : m_settings(std::move(settings))
{
}

void StockPanel::begin(const StockStart& stored, Direction d)
{
    m_start = stored;
    m_direction = m_settings.loadOnly ? Direction::Load : d;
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

void StockPanel::setDirection(Direction d)
{
    if (!m_settings.loadOnly)
        m_direction = d;
}

Decimal StockPanel::startQuantity() const
{
    return readAmount(m_start.qtPresente);
}

StockFigures StockPanel::figures(const StockInput& in) const
{
    StockFigures f;
    const Decimal zero(0);
    f.hasLoad = m_active && m_loadTyped && m_direction != Direction::Unload && in.carico > zero;
    f.hasUnload = m_active && m_unloadTyped && m_direction != Direction::Load && in.scarico > zero;
    if (f.hasLoad)
        f.load = in.carico;
    if (f.hasUnload)
        f.unload = in.scarico;

    f.quantity = startQuantity() + f.load - f.unload;
    f.negative = f.quantity < zero;
    f.enablesSalva = f.quantity > zero;
    f.stockValue = f.quantity * in.costo;
    f.loadValue = f.load * in.costo;
    f.unloadValue = f.unload * in.costo;

    StockTexts& t = f.shown;
    t.qtPresente = m_settings.blankZeroStock && f.quantity.isZero() ? QString() : quantityText(f.quantity);
    if (f.quantity.isZero())
        t.valQtIniziale = kZero;
    else if (f.quantity > zero)
        t.valQtIniziale = panelAmount(f.stockValue);
    else
        t.valQtIniziale = storedValue(f.stockValue);
    if (f.hasLoad) {
        t.m = quantityText(f.load);
        t.valQtCaricato = m_settings.loadValueSixDecimals ? panelAmount(f.loadValue) : storedValue(f.loadValue);
    } else {
        t.valQtCaricato = kZero;
    }
    t.valQtScaricato = f.hasUnload ? storedValue(f.unloadValue) : kZero;
    return f;
}

StockStep StockPanel::loadConfirmed(const StockInput& in) const
{
    return {figures(in), {}, StockFocus::Scarico, false};
}

StockStep StockPanel::loadLeft(const StockInput& in) const
{
    return {figures(in), {}, in.caricoVuoto ? StockFocus::Carico : StockFocus::None, false};
}

StockStep StockPanel::unloadEntered(const StockInput& in) const
{
    StockStep step{figures(in), {}, StockFocus::None, false};
    if (m_direction == Direction::Load && !step.figures.hasLoad) {
        step.notice = {m_settings.noLoadMessage, MsgIcon::Information};
        step.focus = StockFocus::Carico;
    }
    return step;
}

StockStep StockPanel::unloadConfirmed(const StockInput& in) const
{
    StockStep step{figures(in), {}, StockFocus::None, false};
    if (step.figures.negative) {
        step.notice = notice(kMsgGiacenzaNegativa);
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
                                  orZero(l.totaleIvato), orZero(l.prezzoVendita), date, quantityText(l.qtPresente),
                                  quantityText(l.totQtCaricata), quantityText(l.totQtScaricata),
                                  quantityText(l.moltiplico), orZero(l.costoPrecedente),
                                  storedValue(l.valQtIniziale), storedValue(l.valQtCaricato),
                                  storedValue(l.valQtScaricato), orBlank(l.ubicazione), quantityText(l.qtMinima),
                                  qtIniziale});
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

DeleteResult deleteHistoryLine(RecordSet& ds)
{
    if (msg().ask(confermaCancellazione(ds)) != MsgAnswer::Yes)
        return {};
    return eliminaRecord(ds, EditedTable{});
}

// ------------------------------------------------------------------ the stock window

StockPanelSettings movementPanelSettings()
{
    StockPanelSettings s;
    s.noLoadMessage = QString::fromUtf8(kMsgCaricoAlmenoUno);
    return s;
}

MovementCheck checkMovement(Database& db, const MovementForm& form, const StockPanel& panel, bool isNew,
                            qint64 rowId)
{
    MovementCheck c;
    const StockFigures f = panel.figures(form.input());
    if (f.negative) {
        c.notice = notice(kMsgGiacenzaNegativa);
        c.annulla = true;
        return c;
    }
    auto stop = [&c](const char* text, MovementFocus focus) {
        c.notice = notice(text, MsgIcon::Warning);
        c.focus = focus;
        return c;
    };
    if (form.codice.trimmed().isEmpty())
        return stop(kMsgCampoObbligatorio, MovementFocus::Codice);
    if (form.descrizione.trimmed().isEmpty())
        return stop(kMsgCampoObbligatorio, MovementFocus::Descrizione);
    // The stock is empty when nothing was stored and nothing was typed.
    if (panel.start().qtPresente.trimmed().isEmpty() && !f.hasLoad && !f.hasUnload)
        return stop(kMsgCampoObbligatorio, MovementFocus::Carico);
    if (form.prezzoVendita.trimmed().isEmpty())
        return stop(kMsgCampoObbligatorio, MovementFocus::Prezzo);
    if (form.causale.trimmed().isEmpty())
        return stop(kMsgCausaleObbligatoria, MovementFocus::Causale);

    if (isNew && codeInUse(db, QStringLiteral("MAGAZZINO_EURO"), form.codice, rowId)) {
        c.notice = notice(kMsgCodiceEsistente, MsgIcon::Error);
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
    l.prezzoVendita = form.prezzoVendita;
    l.qtPresente = f.quantity;
    l.totQtCaricata = f.load;
    l.valQtCaricato = f.loadValue;
    l.totQtScaricata = f.unload;
    l.valQtScaricato = f.unloadValue;
    l.moltiplico = f.load;
    l.costoPrecedente = form.costoPrecedente;
    l.valQtIniziale = f.stockValue;
    l.qtMinima = readAmount(form.qtMinima);
    l.ubicazione = form.ubicazione;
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
    set("QT_PRESENTE", quantityText(f.quantity));
    set("VAL_QT_INIZIALE", storedValue(f.stockValue));
    // The last load and the last unloading: this operation's, or what was stored.
    set("TOT_QT_CARICATA", f.hasLoad ? quantityText(f.load) : orZero(s.totQtCaricata));
    set("VAL_QT_CARICATO", f.hasLoad ? storedValue(f.loadValue) : orZero(s.valQtCaricato));
    set("TOT_QT_SCARICATA", f.hasUnload ? quantityText(f.unload) : orZero(s.totQtScaricata));
    set("VAL_QT_SCARICATO", f.hasUnload ? storedValue(f.unloadValue) : orZero(s.valQtScaricato));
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
        r.notice = c.notice;
        r.focus = c.focus;
        return r;
    }
    writeMovementToRecord(ds, form, panel);
    const HistoryLine line = movementLine(form, panel);
    r.proc = salvaRecord(ds, window, Flavour::Procedure,
                         [&line](Database& d, QString* error) { return appendHistoryLine(d, line, error); });
    if (!r.proc.ok) {
        r.notice = {saveFailureText(r.proc.error), MsgIcon::Error};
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

    HistoryLine l;
    l.codice = code.trimmed();
    l.codiceFornitore = field("CODICE_FORNITORE");
    l.descrizione = field("DESCRIZIONE");
    l.descrEstesa = field("DESCR_ESTESA");
    l.totaleIvato = field("TOTALE_IVATO");
    l.prezzoVendita = field("PREZZO_VENDITA");
    l.qtIniziale = field("QT_INIZIALE");
    l.valQtCaricato = readAmount(field("VAL_QT_CARICATO"));
    l.qtPresente = stock;
    l.costoPrecedente = field("COSTO_PRECEDENTE");
    l.ubicazione = field("UBICAZIONE");
    l.qtMinima = readAmount(field("QT_MINIMA"));
    l.causaleMov = reason;
    l.data = today;
    l.totQtScaricata = unloaded;
    l.valQtIniziale = stock * cost;
    l.valQtScaricato = unloaded * cost;
    const QString stockValue = storedValue(l.valQtIniziale);
    const QString unloadValue = storedValue(l.valQtScaricato);
    if (!appendHistoryLine(db, l, error))
        return false;
    if (!StockStore(db).setValues(code, stockValue, unloadValue))
        return fail();
    return t.commit() || fail();
}

} // namespace qv
