#include "warehouse/ui/movimenti.h"
#include "warehouse/ui/boxhelpers.h"

#include "ui_movimenti.h"

#include "frame/editing/buttonstates.h"
#include "frame/editing/fieldvalue.h"
#include "frame/programstate.h"
#include "platform/messages.h"
#include "platform/numberformats.h"
#include "warehouse/articlestore.h"
#include "warehouse/pricerows.h"
#include "warehouse/warehousesearch.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace qv {

namespace {

// The sign of a load (green, arrow into the stock) or of an unloading (red, arrow out of it).
QPixmap segno(bool carico)
{
    QPixmap pix(120, 36);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colore = carico ? QColor(46, 139, 87) : QColor(192, 57, 43);
    p.setPen(Qt::NoPen);
    p.setBrush(colore);
    p.drawRoundedRect(QRectF(1, 1, 118, 34), 6, 6);
    // The arrow: up for a load, down for an unloading.
    QPainterPath arrow;
    if (carico) {
        arrow.moveTo(18, 7); arrow.lineTo(29, 18); arrow.lineTo(22, 18); arrow.lineTo(22, 29);
        arrow.lineTo(14, 29); arrow.lineTo(14, 18); arrow.lineTo(7, 18); arrow.closeSubpath();
    } else {
        arrow.moveTo(18, 29); arrow.lineTo(29, 18); arrow.lineTo(22, 18); arrow.lineTo(22, 7);
        arrow.lineTo(14, 7); arrow.lineTo(14, 18); arrow.lineTo(7, 18); arrow.closeSubpath();
    }
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(34, 0, 82, 36), Qt::AlignVCenter | Qt::AlignLeft,
               carico ? QStringLiteral("CARICO") : QStringLiteral("SCARICO"));
    return pix;
}




} // namespace

const QStringList& Movimenti::causali()
{
    static const QStringList c{
        QStringLiteral("Carico manuale in Magazzino"),   QStringLiteral("Scarico manuale in Magazzino"),
        QStringLiteral("Scarico per reso a Fornitore"),  QStringLiteral("Carico per reso da Cliente"),
        QStringLiteral("Carico per acquisto (ordine)"),  QStringLiteral("Carico per rettifica ordine acquisto"),
        QStringLiteral("Scarico per rettifica ordine acquisto"), QStringLiteral("Carico per inventario"),
        QStringLiteral("Scarico per inventario")};
    return c;
}

Movimenti::Movimenti(QWidget* parent)
    : EditingWindow(EditedTable{.table = QStringLiteral("MAGAZZINO_EURO")}, parent)
    , ui(std::make_unique<Ui::Movimenti>())
    , m_pannello(movementPanelSettings())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("movimenti"));
    state().FORM_CORRENTE = this;
    setCodeField(ui->codice);
    // The checks of "Salva" (the duplicate code of a new record included) are checkMovement().
    setCodeCheck(CodeCheck::Mai);
    // Closing in the middle of a movement asks; a refusal does not hold back the panel click.
    setCloseGuard(true, false);

    ui->causamov->addItems(causali());
    ui->causamov->setCurrentIndex(0);
    ui->Picture2->setPixmap(segno(true));
    ui->Picture1->setPixmap(segno(false));
    // The signs keep their place while hidden, so that nothing moves when one appears.
    for (QWidget* segno : {static_cast<QWidget*>(ui->Picture2), static_cast<QWidget*>(ui->Picture1)}) {
        QSizePolicy sp = segno->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        segno->setSizePolicy(sp);
        segno->setVisible(false);
    }
    ui->hint->setStyleSheet(QStringLiteral("color: rgb(0,0,160); font-style: italic;"));
    ui->DTPicker1->setDate(QDate::currentDate());
    ui->DTPicker1->installEventFilter(this);

    connect(ui->causamov, &QComboBox::textActivated, this, &Movimenti::causaleScelta);
    connect(ui->causamov, &QComboBox::editTextChanged, this, &Movimenti::causaleScelta);
    connect(ui->DTPicker1, &QDateEdit::dateChanged, this, &Movimenti::dataScelta);
    connect(ui->TOT_QT_CARICATA, &QLineEdit::textEdited, this, [this] { quantitaDigitata(true); });
    connect(ui->TOT_QT_SCARICATA, &QLineEdit::textEdited, this, [this] { quantitaDigitata(false); });
    for (QLineEdit* b : {ui->TOT_QT_CARICATA, ui->TOT_QT_SCARICATA, ui->TOTALE_IVATO})
        b->installEventFilter(this);
    ui->trova->setMaxLength(kWarehouseSearchLength);
    connect(ui->trova, &QLineEdit::textEdited, this, &Movimenti::cerca);
    connect(ui->codice, &QLineEdit::editingFinished, this, &Movimenti::codiceDigitato);

    setupEditing();
    ui->causamov->setEnabled(false);
    ui->DTPicker1->setEnabled(false);
    cerca(QString());
}

Movimenti::~Movimenti() = default;

void Movimenti::cerca(const QString& text)
{
    if (operazioneInCorso())
        return;
    apriRicerca(*this, stockSearch(text));
    statoPulsantiIniziale();
}

void Movimenti::onActivated()
{
    ui->DTPicker1->setDate(QDate::currentDate());
    if (!operazioneInCorso())
        cerca(ui->trova->text());
    EditingWindow::onActivated();
}

// ------------------------------------------------------------------ the record shown

void Movimenti::recordMostrato()
{
    if (operazioneInCorso())
        return;
    allineaCausali();
    // The value of the last load shows as a currency amount.
    if (const auto d = Decimal::parse(ui->VAL_QT_CARICATO->text()))
        ui->VAL_QT_CARICATO->setText(formatA(*d));
}

StockStart Movimenti::memorizzato()
{
    StockStart s;
    const RecordSet& ds = motoreDb();
    if (ds.bof() || ds.eof())
        return s;
    s.qtPresente = ds.text(QStringLiteral("QT_PRESENTE"));
    s.totQtCaricata = ds.text(QStringLiteral("TOT_QT_CARICATA"));
    s.valQtCaricato = ds.text(QStringLiteral("VAL_QT_CARICATO"));
    s.totQtScaricata = ds.text(QStringLiteral("TOT_QT_SCARICATA"));
    s.valQtScaricato = ds.text(QStringLiteral("VAL_QT_SCARICATO"));
    return s;
}

MovementForm Movimenti::leggiModulo() const
{
    MovementForm f;
    f.codice = ui->codice->text();
    f.codiceFornitore = ui->CODICE_FORNITORE->text();
    f.descrizione = ui->DESCRIZIONE->text();
    f.descrEstesa = ui->DESCR_ESTESA->text();
    f.costo = ui->TOTALE_IVATO->text();
    f.prezzoVendita = ui->PREZZO_VENDITA->text();
    f.causale = ui->causale->text();
    f.data = parseUserDate(ui->DATA_ULTIMO_MOV->text());
    f.ubicazione = ui->UBICAZIONE->text();
    f.qtMinima = ui->QT_MINIMA->text();
    f.costoPrecedente = ui->COSTO_PRECEDENTE->text();
    f.carico = ui->TOT_QT_CARICATA->text();
    f.scarico = ui->TOT_QT_SCARICATA->text();
    return f;
}

// ------------------------------------------------------------------ the panel

void Movimenti::iniziaPannello(const StockStart& stored, Direction d)
{
    m_pannello.begin(stored, d);
    m_aggiornando = true;
    ui->TOT_QT_CARICATA->setText(QStringLiteral("0"));
    ui->TOT_QT_SCARICATA->setText(QStringLiteral("0"));
    m_aggiornando = false;
    // The movement is dated: the picker's date (today unless the user picks another).
    dataScelta();
    mostraSegni();
    ui->causamov->setEnabled(true);
    ui->DTPicker1->setEnabled(true);
    ui->trova->setEnabled(false);
    // Computed or fixed while the movement is typed.
    for (QLineEdit* b : {ui->VAL_QT_INIZIALE, ui->VAL_QT_CARICATO, ui->VAL_QT_SCARICATO, ui->DATA_ULTIMO_MOV,
                         ui->QT_PRESENTE})
        b->setReadOnly(true);
    mostraFigure(m_pannello.figures(leggiModulo().input()));
}

void Movimenti::finePannello()
{
    m_pannello.end();
    m_modulo.reset();
    {
        const QSignalBlocker block(ui->causamov);
        ui->causamov->setCurrentIndex(0);
    }
    ui->Picture2->setVisible(false);
    ui->Picture1->setVisible(false);
    ui->causamov->setEnabled(false);
    ui->DTPicker1->setEnabled(false);
    ui->trova->setEnabled(true);
    allineaCausali();
}

void Movimenti::allineaCausali()
{
    // Browsing, the list shows the reason of the record shown (one of its items, or the text
    // typed once), never another reason than the box below it.
    const QSignalBlocker block(ui->causamov);
    const QString text = ui->causale->text();
    const int index = text.isEmpty() ? 0 : ui->causamov->findText(text);
    if (index >= 0)
        ui->causamov->setCurrentIndex(index);
    else
        ui->causamov->setEditText(text);
}

void Movimenti::fuocoSicuro()
{
    // The focus never rests on "Elimina": "Modifica" ("Carico/Scarico"), or "Nuovo".
    for (const char* name : {"agg", "nw"})
        if (QAbstractButton* b = recordButton(QString::fromLatin1(name)); b && b->isEnabled()) {
            b->setFocus();
            return;
        }
}

void Movimenti::mostraSegni()
{
    const bool active = m_pannello.active();
    ui->Picture2->setVisible(active && m_pannello.direction() == Direction::Load);
    ui->Picture1->setVisible(active && m_pannello.direction() == Direction::Unload);
}

void Movimenti::causaleScelta(const QString& text)
{
    if (!m_pannello.active() || m_aggiornando)
        return;
    m_pannello.setDirection(directionOfReason(text, m_pannello.direction()));
    mostraSegni();
    setIfChanged(ui->causale, text);
    mostraFigure(m_pannello.figures(leggiModulo().input()));
}

void Movimenti::codiceDigitato()
{
    if (!m_pannello.active() || !isNewRecord())
        return;
    const QString code = ui->codice->text().trimmed();
    if (code.compare(m_codiceRiempito, Qt::CaseInsensitive) == 0)
        return;   // leaving the box again keeps what the user changed since
    Database* db = motoreDb().database();
    const std::optional<ArticleForStock> a = db ? articleForStock(*db, code) : std::nullopt;
    if (!a)
        return;
    m_codiceRiempito = code;
    ui->DESCRIZIONE->setText(a->descrizione);
    ui->DESCR_ESTESA->setText(a->descrEstesa);
    ui->CODICE_FORNITORE->setText(a->codiceFornitore);
    ui->TOTALE_IVATO->setText(a->costo);
    ui->PREZZO_VENDITA->setText(a->prezzoVendita);
    // A load already typed is valued at the article's cost.
    passo(m_pannello.costChanged(leggiModulo().input()));
}

void Movimenti::dataScelta()
{
    if (!operazioneInCorso())
        return;
    ui->DATA_ULTIMO_MOV->setText(ui->DTPicker1->date().toString(QStringLiteral("dd/MM/yyyy")));
}

void Movimenti::quantitaDigitata(bool carico)
{
    if (!m_pannello.active() || m_aggiornando)
        return;
    if (carico)
        m_pannello.loadKeyed();
    else
        m_pannello.unloadKeyed();
    mostraFigure(m_pannello.figures(leggiModulo().input()));
}

void Movimenti::mostraFigure(const StockFigures& f)
{
    m_aggiornando = true;
    showStockFigures(this, f);
    m_aggiornando = false;
    if (f.enablesSalva && operazioneInCorso())
        recordButton(QStringLiteral("sav"))->setEnabled(true);
}

void Movimenti::passo(const StockStep& step)
{
    tell(step.notice);
    mostraFigure(step.figures);
    if (step.annulla) {
        onAnnulla();
        return;
    }
    if (step.focus == StockFocus::Carico)
        focusLater(ui->TOT_QT_CARICATA);
    else if (step.focus == StockFocus::Scarico)
        focusLater(ui->TOT_QT_SCARICATA);
}

bool Movimenti::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    const bool focus = t == QEvent::FocusIn || t == QEvent::FocusOut;
    if (!m_pannello.active() || (!focus && t != QEvent::KeyPress) || (focus && !userFocus(event)))
        return EditingWindow::eventFilter(watched, event);
    if (watched == ui->DTPicker1) {
        if (t == QEvent::FocusIn)
            dataScelta();
        return EditingWindow::eventFilter(watched, event);
    }
    const bool enter = t == QEvent::KeyPress
                       && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    const StockInput in = leggiModulo().input();
    if (watched == ui->TOT_QT_CARICATA) {
        if (enter)
            passo(m_pannello.loadConfirmed(in));
        else if (t == QEvent::FocusOut)
            passo(m_pannello.loadLeft(in));
        else if (t == QEvent::FocusIn)
            QTimer::singleShot(0, ui->TOT_QT_CARICATA, [this] { ui->TOT_QT_CARICATA->selectAll(); });
    } else if (watched == ui->TOT_QT_SCARICATA) {
        if (t == QEvent::FocusIn) {
            passo(m_pannello.unloadEntered(in));
            QTimer::singleShot(0, ui->TOT_QT_SCARICATA, [this] { ui->TOT_QT_SCARICATA->selectAll(); });
        } else if (enter) {
            passo(m_pannello.unloadConfirmed(in));
        }
    } else if (watched == ui->TOTALE_IVATO && t == QEvent::FocusOut) {
        passo(m_pannello.costChanged(in));
    }
    return EditingWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------------ "Nuovo", "Carico/Scarico"

void Movimenti::onNuovo()
{
    if (operazioneInCorso())
        return;
    if (!nuovoRecord())
        return;
    sbloccaCampi();
    ui->UM->setCurrentIndex(0);   // "Numero"
    {
        const QSignalBlocker block(ui->causamov);
        ui->causamov->setCurrentIndex(-1);
        ui->causamov->setEditText(QString());
    }
    // A new stock record: neither sign, the load and the unloading both count.
    m_codiceRiempito.clear();
    iniziaPannello({}, Direction::None);
    ui->codice->setFocus();
}

void Movimenti::onModifica()
{
    if (operazioneInCorso() || motoreDb().isEmpty())
        return;
    msg().show(QStringLiteral("Selezionare la Causale movimento e digitare la Qt. di carico o scarico (confermare con "
                              "Invio)."),
               MsgIcon::Information);
    if (!modificaRecord())
        return;
    sbloccaCampi();
    for (QLineEdit* b : {ui->codice, ui->CODICE_FORNITORE, ui->DESCR_ESTESA, ui->TOTALE_IVATO, ui->PREZZO_VENDITA,
                         ui->DESCRIZIONE})
        b->setReadOnly(true);
    {
        const QSignalBlocker block(ui->causamov);
        ui->causamov->setCurrentIndex(0);
    }
    iniziaPannello(memorizzato(), Direction::Load);
    causaleScelta(ui->causamov->currentText());
    ui->causamov->setFocus();
}

// ------------------------------------------------------------------ "Salva", "Annulla"

void Movimenti::vaiA(MovementFocus f)
{
    QWidget* w = nullptr;
    switch (f) {
    case MovementFocus::Codice: w = ui->codice; break;
    case MovementFocus::Descrizione: w = ui->DESCRIZIONE; break;
    case MovementFocus::Carico: w = ui->TOT_QT_CARICATA; break;
    case MovementFocus::Prezzo: w = ui->PREZZO_VENDITA; break;
    case MovementFocus::Causale: w = ui->causale; break;
    case MovementFocus::None: break;
    }
    if (w)
        w->setFocus();
}

void Movimenti::onSalva()
{
    RecordSet& ds = motoreDb();
    Database* db = ds.database();
    if (!operazioneInCorso() || !db || ds.editMode() == RecordSet::EditMode::None)
        return;
    const MovementForm form = leggiModulo();
    const bool nuovo = isNewRecord();
    // Every check first; the window changes nothing before they pass.
    const MovementCheck check = checkMovement(*db, form, m_pannello, nuovo, nuovo ? -1 : ds.currentRowId());
    if (!check.ok) {
        tell(check.notice);
        if (check.annulla)
            onAnnulla();
        else
            vaiA(check.focus);
        return;
    }
    m_modulo = form;
    // The stock record and its history line, in one transaction.
    if (!salvaRecord()) {
        m_modulo.reset();
        return;   // the message is shown; the movement stays as typed
    }
    finePannello();
    fuocoSicuro();
}

bool Movimenti::scriviCampi(RecordSet& ds)
{
    if (m_modulo)
        writeMovementToRecord(ds, *m_modulo, m_pannello);
    return true;
}

bool Movimenti::scriviAltreTabelle(Database& db, QString* error)
{
    return !m_modulo || appendHistoryLine(db, movementLine(*m_modulo, m_pannello), error);
}

void Movimenti::onAnnulla()
{
    finePannello();
    EditingWindow::onAnnulla();
    allineaCausali();
    fuocoSicuro();
}

void Movimenti::annullaPerChiusura()
{
    finePannello();
    EditingWindow::annullaPerChiusura();
}

} // namespace qv
