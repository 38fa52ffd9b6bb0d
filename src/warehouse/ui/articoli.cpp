/*
 * An editing window over ARTICOLI_EURO, built on EditingWindow, with a side panel that shows the
 * article's stock record through a second record set, m_magazzino. Each shown record
 * (recordMostrato) refreshes the photo, barcode, VAT rate and price rows; while browsing it also
 * points m_magazzino at the current code's stock (puntaMagazzino, then mostraMagazzino and
 * aggiornaPulsanteMag). "Nuovo", "Modifica" and "+/Mag" move m_sessione into their state and
 * unlock fields. "Salva" asks prepareArticleSave for a plan, then either writes only the stock
 * record or stores the article through salvaRecord, whose hooks scriviCampi and scriviAltreTabelle
 * read the plan kept in m_piano for that call only.
 */
#include "warehouse/ui/articoli.h"

#include "ui_articoli.h"

#include "frame/editing/operation.h"
#include "frame/parameters/parametersstore.h"
#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "platform/messages.h"
#include "warehouse/ui/boxhelpers.h"
#include "warehouse/warehousesearch.h"

#include <QTimer>

namespace qv {

Articoli::Articoli(QWidget* parent)
    // A deleted article takes its stock record and its movement history with it.
    : EditingWindow(EditedTable{.table = QStringLiteral("ARTICOLI_EURO"),
                                .cascade = {QStringLiteral("STORICO_MAG_EURO"), QStringLiteral("MAGAZZINO_EURO")}},
                    parent)
    , ui(std::make_unique<Ui::Articoli>())
    , m_magazzino(state().DB_PRINCIPALE)
{
    // setupUi runs first, because every following line uses ui.
    ui->setupUi(this);
    setObjectName(QStringLiteral("articoli"));
    ui->BarC_0->setObjectName(QStringLiteral("BarC(0)"));
    state().FORM_CORRENTE = this;

    setCodeField(ui->codice);
    // The checks of "Salva" (duplicate code included) are those of prepareArticleSave().
    setCodeCheck(CodeCheck::Mai);

    ui->BarC_0->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: bold;"));
    ui->BarC_0->setVisible(false);
    ui->hint->setStyleSheet(QStringLiteral("color: rgb(0,0,160); font-style: italic;"));
    collegaCampi();

    setupEditing();
    // The window opens with the stock panel and the extra controls disabled, the parameters read,
    // and a search with empty text.
    abilitaMagazzino(false);
    setExtraAbilitati(false);
    leggiParametri();
    cerca(QString());
}

Articoli::~Articoli() = default;

// ------------------------------------------------------------------ activation and sources

void Articoli::onActivated()
{
    // Suppliers and parameters are read again on every activation.
    riempiFornitori();
    leggiParametri();
    // Without an operation in progress, the mode goes back to M and the current find text is
    // searched again; an operation in progress keeps its record.
    if (!operazioneInCorso()) {
        abilitaMagazzino(false);
        m_sessione.mode = ArticleMode::M;
        cerca(ui->trova->text());
    }
    if (!m_parametriPresenti) {
        msg().error(QStringLiteral("ATTENZIONE: mancano i parametri di procedura"));
        // The parameters window is opened through a zero-delay timer, so it opens after this
        // activation has finished.
        if (MainWindow* mw = MainWindow::instance())
            QTimer::singleShot(0, mw, [mw] { mw->openWindow(QStringLiteral("parametri")); });
    }
    // The base class runs after this window's own refresh.
    EditingWindow::onActivated();
    aggiornaPulsanteMag();
}

void Articoli::cerca(const QString& text)
{
    // Ignored during an operation, so a search never replaces the record being edited.
    if (operazioneInCorso())
        return;
    apriRicerca(*this, articleSearch(text));
    statoPulsantiIniziale();
    aggiornaPulsanteMag();
}

void Articoli::leggiParametri()
{
    Database* db = motoreDb().database();
    if (!db)
        return;
    const Parameters p = loadParameters(*db);
    m_parametriPresenti = p.exists;
    // Each of the four rates is trimmed into m_aliquote and written as the label of button a1…a4;
    // a missing button is skipped.
    const QString rates[4] = {p.texts.iva1, p.texts.iva2, p.texts.iva3, p.texts.iva4};
    for (int i = 0; i < 4; ++i) {
        m_aliquote[i] = rates[i].trimmed();
        if (auto* b = findChild<QAbstractButton*>(QStringLiteral("a%1").arg(i + 1)))
            b->setText(m_aliquote[i]);
    }
    // The tick box shows the stored FLAG_ARTICOLI only while browsing. The blocker keeps
    // setChecked from emitting a toggle.
    if (!operazioneInCorso()) {
        const QSignalBlocker block(ui->carico);
        ui->carico->setChecked(p.flagArticoli);
    }
}

void Articoli::riempiFornitori()
{
    Database* db = motoreDb().database();
    if (!db)
        return;
    // One item per supplier not yet listed; nothing picked, so that any pick is a change.
    const QSignalBlocker block(ui->Combo1);
    // Items are only ever added; the findText check keeps repeated calls from listing a supplier
    // twice.
    for (const QString& item : supplierItems(*db))
        if (ui->Combo1->findText(item) < 0)
            ui->Combo1->addItem(item);
    ui->Combo1->setCurrentIndex(-1);
}

void Articoli::puntaMagazzino()
{
    const RecordSet& ds = motoreDb();
    const bool current = !ds.bof() && !ds.eof();
    const QString code = current ? ds.text(QStringLiteral("CODICE")).trimmed() : QString();
    m_magazzino.setDatabase(ds.database());
    // With no current record or a blank code, the source selects no stock record, so the panel
    // shows empty.
    const RecordSource r = code.isEmpty() ? noStockRecord() : stockOfArticle(code);
    m_magazzino.setRecordSource(r.sql, r.params);
    m_magazzino.refresh();
    mostraMagazzino();
    aggiornaPulsanteMag();
}

void Articoli::mostraMagazzino()
{
    const bool has = !m_magazzino.isEmpty() && !m_magazzino.bof() && !m_magazzino.eof();
    auto show = [this, has](QLineEdit* box, const char* field) {
        box->setText(has ? m_magazzino.text(QString::fromLatin1(field)) : QString());
    };
    // m_aggiornando stays true only for the span of these fills, made by code rather than by
    // typing.
    m_aggiornando = true;
    show(ui->cod_mag, "CODICE");
    show(ui->ubicazione, "UBICAZIONE");
    show(ui->QT_PRESENTE, "QT_PRESENTE");
    show(ui->TOT_QT_CARICATA, "TOT_QT_CARICATA");
    show(ui->TOT_QT_SCARICATA, "TOT_QT_SCARICATA");
    show(ui->QT_MINIMA, "QT_MINIMA");
    show(ui->COSTO_PRECEDENTE, "COSTO_PRECEDENTE");
    show(ui->VAL_QT_INIZIALE, "VAL_QT_INIZIALE");
    show(ui->VAL_QT_CARICATO, "VAL_QT_CARICATO");
    show(ui->VAL_QT_SCARICATO, "VAL_QT_SCARICATO");
    // M is cleared on every refresh, whatever the record.
    ui->M->clear();
    // The value of the last load shows as a currency amount.
    if (const auto d = Decimal::parse(ui->VAL_QT_CARICATO->text()))
        ui->VAL_QT_CARICATO->setText(formatA(*d));
    m_aggiornando = false;
}

StockStart Articoli::magazzinoMemorizzato() const
{
    StockStart s;
    // Without a current stock record the StockStart stays default; otherwise it carries the stored
    // texts unparsed, which onModifica hands to the session.
    if (m_magazzino.isEmpty() || m_magazzino.bof() || m_magazzino.eof())
        return s;
    s.qtPresente = m_magazzino.text(QStringLiteral("QT_PRESENTE"));
    s.totQtCaricata = m_magazzino.text(QStringLiteral("TOT_QT_CARICATA"));
    s.valQtCaricato = m_magazzino.text(QStringLiteral("VAL_QT_CARICATO"));
    s.totQtScaricata = m_magazzino.text(QStringLiteral("TOT_QT_SCARICATA"));
    s.valQtScaricato = m_magazzino.text(QStringLiteral("VAL_QT_SCARICATO"));
    return s;
}

void Articoli::aggiornaPulsanteMag()
{
    // "+/Mag" is offered while browsing an article that has no stock record.
    const RecordSet& ds = motoreDb();
    const bool current = !ds.bof() && !ds.eof();
    // The button requires no operation, no editing, a current article and an empty stock source.
    ui->inmagazzino->setEnabled(!operazioneInCorso() && !inModifica() && current && m_magazzino.isEmpty());
}

// ------------------------------------------------------------------ the panel

void Articoli::abilitaMagazzino(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(ui->QT_PRESENTE), static_cast<QWidget*>(ui->TOT_QT_CARICATA),
                       static_cast<QWidget*>(ui->TOT_QT_SCARICATA), static_cast<QWidget*>(ui->COSTO_PRECEDENTE),
                       static_cast<QWidget*>(ui->VAL_QT_INIZIALE), static_cast<QWidget*>(ui->QT_MINIMA),
                       static_cast<QWidget*>(ui->VAL_QT_CARICATO), static_cast<QWidget*>(ui->VAL_QT_SCARICATO),
                       static_cast<QWidget*>(ui->ubicazione), static_cast<QWidget*>(ui->cod_mag),
                       static_cast<QWidget*>(ui->lblQtPresente), static_cast<QWidget*>(ui->lblQtCaricata),
                       static_cast<QWidget*>(ui->lblQtScaricata), static_cast<QWidget*>(ui->lblCostoPrec),
                       static_cast<QWidget*>(ui->lblValPresente), static_cast<QWidget*>(ui->lblQtMinima),
                       static_cast<QWidget*>(ui->lblValCaricato), static_cast<QWidget*>(ui->lblValScaricato),
                       static_cast<QWidget*>(ui->lblUbicazione), static_cast<QWidget*>(ui->lblCodMag)})
        w->setEnabled(on);
}

void Articoli::pulisciMagazzino()
{
    m_aggiornando = true;
    for (QLineEdit* box : {ui->cod_mag, ui->ubicazione, ui->QT_PRESENTE, ui->TOT_QT_CARICATA, ui->TOT_QT_SCARICATA,
                           ui->COSTO_PRECEDENTE, ui->QT_MINIMA, ui->VAL_QT_CARICATO, ui->VAL_QT_SCARICATO,
                           ui->VAL_QT_INIZIALE, ui->M})
        box->clear();
    m_aggiornando = false;
}

void Articoli::bloccaCalcolati()
{
    // Computed while adding or modifying: taxable prices, VAT, totals, prices, the VAT rate (set
    // by "Aliq. 1".."Aliq. 4"), and the stock figures that follow from the typed load.
    QList<QLineEdit*> boxes{ui->ALIQUOTA_IVA, ui->TOT_QT_SCARICATA, ui->QT_PRESENTE, ui->VAL_QT_INIZIALE,
                            ui->VAL_QT_CARICATO, ui->VAL_QT_SCARICATO};
    // findChild gives null for a price field that is not in the form; nulls are skipped below.
    for (int row = 0; row < kPriceRows; ++row)
        for (const char* base : {"IMPONIBILE", "IMPORTO_IVA", "TOTALE_IVATO", "PREZZO_VENDITA"})
            boxes << findChild<QLineEdit*>(priceField(base, row));
    // Callers run sbloccaCampi before this, so these boxes stay read-only after fields are
    // unlocked; reversing the order would make them typeable.
    for (QLineEdit* b : boxes)
        if (b)
            b->setReadOnly(true);
}

void Articoli::setExtraAbilitati(bool on)
{
    ui->immagine->setEnabled(on);
    ui->LEVA->setEnabled(on);
    ui->Combo1->setEnabled(on);
    for (int i = 1; i <= 4; ++i)
        findChild<QWidget*>(QStringLiteral("a%1").arg(i))->setEnabled(on);
}

void Articoli::vaiA(ArticleFocus f)
{
    QWidget* w = nullptr;
    switch (f) {
    case ArticleFocus::Codice: w = ui->codice; break;
    case ArticleFocus::Descrizione: w = ui->DESCRIZIONE; break;
    case ArticleFocus::Modello: w = ui->MODELLO; break;
    case ArticleFocus::CodiceFornitore: w = ui->CODICE_FORNITORE; break;
    case ArticleFocus::Costo: w = ui->COSTO_ARTICOLO; break;
    case ArticleFocus::QtCaricata: w = ui->TOT_QT_CARICATA; break;
    case ArticleFocus::QtPresente: w = ui->TOT_QT_CARICATA; break;   // the stock follows the load
    case ArticleFocus::None: break;
    }
    if (w)
        w->setFocus();
}

// ------------------------------------------------------------------ record shown

void Articoli::recordMostrato()
{
    const RecordSet& ds = motoreDb();
    // While editing, a new record has no browse position, so edit mode alone also counts as a
    // current record.
    const bool current = ds.editMode() != RecordSet::EditMode::None || (!ds.bof() && !ds.eof());
    m_foto = current ? ds.value(QStringLiteral("FOTO")).toByteArray() : QByteArray();
    mostraFoto();
    disegnaBarcode();
    mostraAliquota();
    // The prices computed by the chain get their "0" before a leading comma, browsing too.
    PriceSheet sheet = leggiListini();
    for (PriceRow& r : sheet.righe)
        showLeadingZeros(r);
    scriviListini(sheet);
    // The panel is repointed only while browsing and outside "+/Mag". During "+/Mag" the boxes the
    // user typed into are kept; mode X is also kept.
    if (ds.editMode() == RecordSet::EditMode::None && !m_sessione.addingMark) {
        m_sessione.recordShown(current ? ds.text(QStringLiteral("CODICE")) : QString(),
                               current ? ds.currentRowId() : -1);
        if (m_sessione.mode != ArticleMode::X)
            m_sessione.mode = ArticleMode::M;
        puntaMagazzino();
    }
}

// ------------------------------------------------------------------ "Nuovo"

void Articoli::onNuovo()
{
    if (operazioneInCorso())
        return;
    const bool ticked = ui->carico->isChecked();
    // The first call may return a question; its answer goes into a second call, which gives the
    // final start.
    NuovoStart start = m_sessione.nuovo(ticked);
    if (start.question)
        start = m_sessione.nuovo(ticked, ask(*start.question));
    // If the base class cannot start a new record, the session is cancelled so it does not stay in
    // the adding state.
    if (!nuovoRecord()) {
        m_sessione.annulla();
        return;
    }
    ui->inmagazzino->setEnabled(false);
    if (start.tickBox) {
        const QSignalBlocker block(ui->carico);
        ui->carico->setChecked(true);
    }
    ui->carico->setEnabled(false);
    ui->BarC_0->setVisible(false);
    ui->imagebar->clear();
    ui->trova->setEnabled(false);
    pulisciMagazzino();
    abilitaMagazzino(start.withStock);
    setExtraAbilitati(true);
    sbloccaCampi();
    bloccaCalcolati();
    // A new article's VAT rate defaults to the first rate in the parameters.
    ui->ALIQUOTA_IVA->setText(m_aliquote[0]);
    mostraAliquota();
    riempiFornitori();
    // When "Salva" starts disabled, mostraAttesaSalva then shows why.
    if (start.salvaDisabled)
        recordButton(QStringLiteral("sav"))->setEnabled(false);
    mostraAttesaSalva();
    ui->codice->setFocus();
}

// ------------------------------------------------------------------ "Modifica"

void Articoli::onModifica()
{
    if (operazioneInCorso() || motoreDb().isEmpty())
        return;
    // Only when the base class has entered edit mode does the window change its controls.
    if (!modificaRecord())
        return;
    {
        const QSignalBlocker block(ui->carico);
        ui->carico->setChecked(false);
    }
    ui->carico->setEnabled(false);
    // The session receives the stored stock figures before any box is edited.
    m_sessione.modifica(magazzinoMemorizzato());
    ui->inmagazzino->setEnabled(false);
    ui->BarC_0->setVisible(false);
    ui->trova->setEnabled(false);
    setExtraAbilitati(true);
    sbloccaCampi();
    bloccaCalcolati();
    // An article without a stock record gets its own code in the stock code box.
    if (ui->cod_mag->text().isEmpty())
        ui->cod_mag->setText(ui->codice->text());
}

// ------------------------------------------------------------------ "+/Mag"

void Articoli::aggiungiMagazzino()
{
    const RecordSet& ds = motoreDb();
    // Allowed only while browsing a current article that has no stock record.
    if (operazioneInCorso() || ds.bof() || ds.eof() || !m_magazzino.isEmpty())
        return;
    m_sessione.aggiungiMagazzino();
    // This starts an operation without putting the record set into edit mode, so "Annulla" and
    // "Salva" end it with terminaOperazione.
    iniziaOperazione(this);
    // Only the stock panel is typed into: "+/Mag" stores the stock record, not the article.
    applyButtonStates({Btn::Off, Btn::Off, Btn::Off, Btn::Off, Btn::On, Btn::On, std::nullopt});
    ui->inmagazzino->setEnabled(false);
    ui->trova->setEnabled(false);
    ui->carico->setEnabled(false);
    pulisciMagazzino();
    abilitaMagazzino(true);
    // Only these four boxes become typeable here.
    for (QLineEdit* box : {ui->ubicazione, ui->TOT_QT_CARICATA, ui->QT_MINIMA, ui->COSTO_PRECEDENTE})
        box->setReadOnly(false);
    ui->cod_mag->setText(ds.text(QStringLiteral("CODICE")).trimmed());
    ui->ubicazione->setFocus();
}

// ------------------------------------------------------------------ "Salva"

void Articoli::onSalva()
{
    if (!inModifica())
        return;
    Database* db = motoreDb().database();
    if (!db)
        return;
    // Every check first; nothing changes in the window or the archive before they pass and the
    // question is answered.
    const ArticleRecord articolo = leggiArticolo();
    const StockBoxes magazzino = leggiMagazzino();
    ArticleCheck check = prepareArticleSave(*db, articolo, magazzino, m_sessione);
    // As with "Nuovo", the answer to the question goes into a second check.
    if (check.question)
        check = prepareArticleSave(*db, articolo, magazzino, m_sessione, QDate::currentDate(), ask(*check.question));
    if (!check.plan) {
        tell(check.notice);
        vaiA(check.focus);
        return;
    }
    const ArticleSavePlan& plan = *check.plan;
    // This path never calls salvaRecord, so the operation is closed directly and the price rows
    // are refilled by hand.
    if (plan.kind == ArticleSaveKind::AddToStock) {
        const ArticleStored stored = addToStock(*db, plan);
        tell(stored.notice);
        if (!stored.ok)
            return;   // the panel keeps what the user typed
        m_sessione.saved();
        terminaOperazione(this);
        PriceSheet sheet = leggiListini();
        fillEmptyRoundedTotals(sheet);
        scriviListini(sheet);
        fineOperazione();
        applyButtonStates(buttonStatesAfter(RecordProc::SalvaRecord, motoreDb().isEmpty()));
        puntaMagazzino();
        fuocoSicuro();
        return;
    }

    // m_piano lives only across salvaRecord; once it is reset, scriviCampi writes only FOTO and
    // scriviAltreTabelle writes nothing.
    m_piano = plan;
    scriviListini(plan.article.prezzi);   // the empty mark-ups and discounts show their "0"
    const bool stored = salvaRecord();    // article, history, stock, propagation: one transaction
    m_piano.reset();
    if (!stored)
        return;   // the message is shown; still editing with what the user typed
    m_sessione.saved();
    fineOperazione();
    puntaMagazzino();
    fuocoSicuro();
}

void Articoli::fuocoSicuro()
{
    // After "Salva" or "Annulla" the focus never rests on "Elimina": it goes to "Modifica", or to
    // "Nuovo" when there is nothing to modify.
    for (const char* name : {"agg", "nw"})
        if (QAbstractButton* b = recordButton(QString::fromLatin1(name)); b && b->isEnabled()) {
            b->setFocus();
            return;
        }
}

void Articoli::mostraAttesaSalva()
{
    // While a new article waits for its first load, say why "Salva" cannot be pressed yet.
    QAbstractButton* salva = recordButton(QStringLiteral("sav"));
    // Outside that state the text is cleared.
    const bool attesa = inModifica() && m_sessione.panel.active() && salva && !salva->isEnabled();
    ui->attesaCarico->setText(attesa ? QStringLiteral("Confermare la Qt. caricata con Invio per poter salvare")
                                     : QString());
}

bool Articoli::scriviCampi(RecordSet& ds)
{
    if (m_piano)
        m_piano->article.writeTo(ds);
    // An empty photo is stored as NULL.
    ds.setValue(QStringLiteral("FOTO"), m_foto.isEmpty() ? QVariant() : QVariant(m_foto));
    return true;
}

bool Articoli::scriviAltreTabelle(Database& db, QString* error)
{
    return !m_piano || writeArticleSideTables(db, *m_piano, error);
}

void Articoli::fineOperazione()
{
    ui->BarC_0->setVisible(false);
    ui->trova->setEnabled(true);
    bloccaCampi();
    abilitaMagazzino(false);
    setExtraAbilitati(false);
    ui->carico->setEnabled(true);
    leggiParametri();   // the box shows the stored FLAG_ARTICOLI again
    mostraAttesaSalva();
}

// ------------------------------------------------------------------ "Annulla", "Elimina", closing

void Articoli::onAnnulla()
{
    // The flag is read before m_sessione.annulla() runs, and the branch below depends on it.
    const bool aggiunta = m_sessione.addingMark;
    m_sessione.annulla();
    fineOperazione();
    ui->cod_mag->clear();
    // "+/Mag" never entered the record set's edit mode, so it ends with terminaOperazione and
    // shows the record again instead of calling annullaModifica.
    if (aggiunta) {
        terminaOperazione(this);
        applyButtonStates(buttonStatesAfter(RecordProc::AnnullaModifica, motoreDb().isEmpty()));
        mostraRecord();
    } else {
        annullaModifica();
    }
    aggiornaPulsanteMag();
    fuocoSicuro();
}

void Articoli::annullaPerChiusura()
{
    // The session is reset before the base class cancels for closing.
    m_sessione.annulla();
    EditingWindow::annullaPerChiusura();
}

void Articoli::onElimina()
{
    if (operazioneInCorso())
        return;
    const RecordSet& ds = motoreDb();
    // Without a current record nothing is deleted.
    if (ds.bof() || ds.eof())
        return;
    // The article goes with its stock record and its whole history, in one transaction.
    cancellaRecord();
    aggiornaPulsanteMag();
}

} // namespace qv
