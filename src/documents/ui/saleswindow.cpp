/*
 * Drives a sales document window on the Fatture form, set up by a SalesWindowSetup. The user picks
 * a customer, a quote or a stored document from one of three lists, the document is shown, and the
 * window moves between viewing and editing. Rows, totals and the composition widgets come from the
 * DocumentWindow base through draft() and setupComposition. This class keeps the header fields
 * (customer, transport, dates, notes), the stored code m_codice, the state m_stato, and
 * m_modoAggiorna, which decides whether a save rewrites the code or asks for a new one.
 * statoModifica and statoMostrato set which buttons and fields are usable, and
 * aggiornaSuggerimenti follows them so that each disabled button says why. Saving goes through
 * registra into SalesStore; printing needs a stored code, and after printing dopoEmissione reads
 * the state back.
 */
#include "documents/ui/saleswindow.h"

#include "documents/printrequest.h"

#include "ui_fatture.h"

#include "documents/rowsources.h"
#include "documents/stockcheck.h"
#include "documents/ui/documentprint.h"
#include "documents/ui/recordlists.h"
#include "documents/ui/rowgrid.h"
#include "documents/ui/totalspanel.h"
#include "frame/editing/operation.h"
#include "frame/programstate.h"
#include "frame/ui/columnlayout_ui.h"
#include "frame/ui/keyvalidator.h"
#include "frame/ui/mainwindow.h"
#include "masterdata/customers/customerstore.h"
#include "masterdata/ui/cli_lista.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/numberformats.h"

#include <QListWidgetItem>

namespace qv {

namespace {

// Tooltips that aggiornaSuggerimenti puts on disabled buttons, each giving the reason the button
// cannot be used now.
const char* const kTipSalva = "Si salva dopo una modifica delle righe o dei dati del documento.";
const char* const kTipModifica = "Un documento emesso non si modifica più.";
const char* const kTipModificaInCorso = "Il documento è già in modifica.";
const char* const kTipStampa = "Si stampa un documento salvato e non modificato: prima «Salva».";
const char* const kTipNuovo = "Prima salvare o annullare il documento in modifica.";
const char* const kTipTipo = "Il tipo si sceglie dopo «Nuovo» o «Mod./Completa».";
// Background for an Iva % cell whose rate differs from its article's rate, set in totalsShown.
const char* const kMarcaAliquota = "rgb(255, 214, 153)";

} // namespace

// The base gets the invoice totals options. m_tipo and m_tipoScelto start from the setup, so a
// window whose kind is already chosen can save without a type being picked.
SalesWindow::SalesWindow(const SalesWindowSetup& setup, QWidget* parent)
    : DocumentWindow(TotalsOptions::invoice(), parent)
    , ui(std::make_unique<Ui::Fatture>())
    , m_setup(setup)
    , m_tipo(setup.kind)
    , m_tipoScelto(setup.kindChosen)
{
    ui->setupUi(this);
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    ui->titolo->setText(setup.heading);

    // The form's widgets are handed to the base as DocumentParts; discount is left null.
    DocumentParts p;
    p.grid = ui->FISCALE;
    p.totals = ui->totaliIva;
    p.articles = ui->Grid_articoli;
    p.articleSearch = ui->TR_ARTICOLI;
    p.priceLists = {ui->l1, ui->l2, ui->l3, ui->l4, ui->l5};
    p.operations = ui->DBGridlav;
    p.addRow = ui->aggiungi;
    p.removeRow = ui->menoriga;
    p.labour = ui->manopera;
    p.hours = ui->ore;
    p.hoursCaption = ui->lblOre;
    p.hourlyRateShown = ui->t_oraria;
    p.hourlyRate = ui->tarif_ora;
    p.discount = nullptr;
    p.operationsOnClick = setup.operationsOnClick;
    setupComposition(p);
    // Replaces the quote titles that RowGrid sets in its constructor.
    ui->FISCALE->setTitles(invoiceColumnTitles());

    for (QListWidget* l : {ui->ListACLI, ui->Listaprev, ui->ListAFATT})
        prepareRecordList(l);
    ui->TR_ARTICOLI->setPlaceholderText(
        QStringLiteral("  Digitare parte del codice o della descrizione per trovare l'Articolo"));
    ui->DATA_EMISSIONE->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    ui->DATA_EMISSIONE->setDate(QDate::currentDate());
    ui->DATA_INI_TR->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    ui->DATA_INI_TR->setDate(QDate::currentDate());
    ui->stato_doc->setReadOnly(true);
    ui->note->setTabChangesFocus(true);
    ui->avvisoRiga->clear();

    connect(ui->NF, &QPushButton::clicked, this, &SalesWindow::nuovaComposizione);
    connect(ui->af, &QPushButton::clicked, this, &SalesWindow::apriDocumento);
    connect(ui->fp, &QPushButton::clicked, this, &SalesWindow::componiDaPreventivo);
    connect(ui->cancell, &QPushButton::clicked, this, &SalesWindow::elimina);
    connect(ui->DDIETRO, &QPushButton::clicked, this, &SalesWindow::indietro);
    // Customers open on a double-click only; quotes and documents show a summary on a click and
    // open on a double-click.
    connect(ui->ListACLI, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { clienteScelto(ui->ListACLI->row(it)); });
    connect(ui->Listaprev, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { preventivoScelto(ui->Listaprev->row(it)); });
    connect(ui->Listaprev, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { preventivoAperto(ui->Listaprev->row(it)); });
    connect(ui->ListAFATT, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { documentoScelto(ui->ListAFATT->row(it)); });
    connect(ui->ListAFATT, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { documentoAperto(ui->ListAFATT->row(it)); });
    connect(ui->nw, &QPushButton::clicked, this, &SalesWindow::nuovo);
    connect(ui->sav, &QPushButton::clicked, this, &SalesWindow::salva);
    connect(ui->agg, &QPushButton::clicked, this, &SalesWindow::modifica);
    connect(ui->anl, &QPushButton::clicked, this, &SalesWindow::annulla);
    connect(ui->STP, &QPushButton::clicked, this, &SalesWindow::stampa);
    connect(ui->cnote, &QPushButton::clicked, this, &SalesWindow::note);
    // Opens the counters window through the main window; nothing happens when there is no main
    // window.
    connect(ui->numdoc, &QPushButton::clicked, this, [] {
        if (MainWindow* mw = MainWindow::instance())
            mw->openWindow(QStringLiteral("cambionum"), false);
    });
    // A new-customer request is recorded for this window's origin before the Clienti window opens;
    // riprendiNuovoCliente collects the result when this window is activated again.
    connect(ui->ncli, &QPushButton::clicked, this, [this] {
        customers::chiediNuovoCliente(m_setup.customerOrigin);
        if (MainWindow* mw = MainWindow::instance())
            mw->openWindow(QStringLiteral("Clienti"));
    });
    // The picker runs modally; a chosen customer fills the header and counts as a change for the
    // save button.
    connect(ui->clientx, &QPushButton::clicked, this, [this] {
        CliLista picker(this);
        connect(&picker, &CliLista::clienteScelto, this, [this](const customers::PickedCustomer& c) {
            mostraCliente(c);
            rowsChanged();
        });
        picker.exec();
    });
    // textEdited fires on typing only, not on the setText calls of mostraCliente, so loading a
    // customer is not counted as a change.
    for (QLineEdit* b : {ui->cf, ui->piva})
        connect(b, &QLineEdit::textEdited, this, [this] { rowsChanged(); });
    connect(ui->DATA_EMISSIONE, &QDateEdit::dateChanged, this, [this] {
        // Date changes made while the field lacks focus, such as setDate calls from code, are not
        // counted as edits.
        if (ui->DATA_EMISSIONE->hasFocus())
            rowsChanged();
    });
    connect(ui->note, &QPlainTextEdit::textChanged, this, [this] {
        if (ui->note->hasFocus())
            rowsChanged();
    });
    // Turned off on every button, so pressing Enter in a field does not press a default button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

// The derived window has hidden what it has not: now the empty window is shown.
void SalesWindow::mostraFinestraVuota()
{
    // statoModifica(false) also ends any operation registered for this window, so inModifica reads
    // false afterwards.
    mostraDocumentoAperto(false);
    mostraElenco(Elenco::Nessuno);
    statoModifica(false);
    ui->bnote->hide();
}

SalesWindow::~SalesWindow() = default;

Database* SalesWindow::archive() const
{
    // May be null; every method here that uses it checks for null first and returns or falls back.
    return state().DB_PRINCIPALE;
}

bool SalesWindow::inModifica() const
{
    // Reads what statoModifica registers with iniziaOperazione and clears with terminaOperazione.
    return operazioneInCorso(this);
}

void SalesWindow::impostaTipo(DocumentKind kind, bool chosen)
{
    // chosen=false makes salva refuse and stampa stop with a message until a type is chosen.
    m_tipo = kind;
    m_tipoScelto = chosen;
    ui->TIPO_DOC->setText(documentTypeText(kind));
}

// ------------------------------------------------------------------ what is shown

void SalesWindow::mostraElenco(Elenco e)
{
    // At most one of the three lists is visible; Nessuno hides them together with the caption and
    // the hints.
    m_elenco = e;
    ui->ListACLI->setVisible(e == Elenco::Clienti);
    ui->Listaprev->setVisible(e == Elenco::Preventivi);
    ui->ListAFATT->setVisible(e == Elenco::Documenti);
    // The quote summary panel shows only after a quote was picked, and the delete button only
    // after a document was picked.
    ui->BASE_TOTALI->setVisible(e == Elenco::Preventivi && !m_nomePreventivo.isEmpty());
    ui->cancell->setVisible(e == Elenco::Documenti && !m_sceltoDaElenco.isEmpty());
    ui->ELENCO->setVisible(e != Elenco::Nessuno);
    ui->dpclic->setVisible(e != Elenco::Nessuno);
    ui->elenchi->setVisible(e != Elenco::Nessuno);
    if (e == Elenco::Clienti)
        ui->ELENCO->setText(QStringLiteral("Elenco Clienti"));
    else if (e == Elenco::Preventivi)
        ui->ELENCO->setText(QStringLiteral("Elenco Preventivi"));
    else if (e == Elenco::Documenti)
        ui->ELENCO->setText(m_setup.documentListCaption);
}

void SalesWindow::mostraDocumentoAperto(bool visible)
{
    // While a document is open, the three buttons that start a composition are disabled and the
    // lists are hidden, so no new composition starts over it.
    m_documentoAperto = visible;
    ui->composizione->setVisible(visible);
    mostraComandi(visible);
    for (QPushButton* b : {ui->NF, ui->af, ui->fp})
        b->setEnabled(!visible);
    if (visible)
        mostraElenco(Elenco::Nessuno);
}

void SalesWindow::mostraComandi(bool visible)
{
    for (QPushButton* b : {ui->nw, ui->sav, ui->agg, ui->anl, ui->STP, ui->numdoc})
        b->setVisible(visible);
}

void SalesWindow::mostraCliente(const customers::PickedCustomer& c)
{
    // Stored whole in m_cliente. The fields show trimmed copies, and documentoMostrato and
    // istantanea take the customer from m_cliente, except cf and piva, which are read from their
    // editable fields.
    m_cliente = c;
    ui->cli_cognome->setText(c.cognome.trimmed());
    ui->cli_nome->setText(c.nome.trimmed());
    ui->ragsoc->setText(c.ragioneSociale.trimmed());
    ui->indir_cli->setText(c.indirizzo.trimmed());
    ui->cap->setText(c.cap.trimmed());
    ui->citta->setText(c.citta.trimmed());
    ui->prov->setText(c.prov.trimmed());
    ui->cf->setText(c.cf.trimmed());
    ui->piva->setText(c.piva.trimmed());
}

void SalesWindow::svuotaCliente()
{
    // An empty PickedCustomer clears every field.
    mostraCliente(customers::PickedCustomer{});
}

customers::PickedCustomer SalesWindow::clienteDi(const QString& code, const QString& name, const QString& surname,
                                                 const QString& address) const
{
    // The stored customer record supplies the remaining fields (company name, postal data, cf,
    // piva). Code, name, surname and address are always taken from the caller, so the document's
    // own values override the record's. With no database or no record for the code, only those
    // four are set.
    Database* db = archive();
    customers::PickedCustomer c =
        db ? customers::pickedByCode(*db, code).value_or(customers::PickedCustomer{}) : customers::PickedCustomer{};
    c.codice = code;
    c.nome = name;
    c.cognome = surname;
    c.indirizzo = address;
    return c;
}

void SalesWindow::statoModifica(bool on)
{
    // The operation is registered before anything else, because the tooltips below read
    // inModifica.
    if (on)
        iniziaOperazione(this);
    else
        terminaOperazione(this);
    m_righeModificabili = on;
    abilitaComposizione(on);
    for (QLineEdit* b : {ui->cf, ui->piva, ui->tarif_ora, ui->ore, ui->TRASPORTO_MEZZO, ui->CAUSALE_TR, ui->PORTO,
                         ui->ASPETTO_BENI, ui->luogo, ui->la_valuta, ui->VETTORE, ui->INDIR_VETTORE, ui->CITTA_VETTORE,
                         ui->COLLI, ui->ORA_INI_TR, ui->PESO})
        b->setReadOnly(!on);
    ui->note->setReadOnly(!on);
    ui->DATA_EMISSIONE->setReadOnly(!on);
    ui->DATA_INI_TR->setReadOnly(!on);
    // The type is chosen while editing only.
    ui->Option1->setEnabled(on);
    ui->Option2->setEnabled(on);
    ui->clientx->setEnabled(on);
    ui->ncli->setEnabled(on);
    ui->cnote->setEnabled(on);
    ui->anl->setEnabled(on);
    // Save starts disabled in both states; modifica or rowsChanged enable it when the totals are
    // valid.
    ui->sav->setEnabled(false);
    // Entering editing locks Nuovo, Mod./Completa and print. The callers that leave editing set
    // these buttons themselves where they need to.
    if (on) {
        ui->nw->setEnabled(false);
        ui->agg->setEnabled(false);
        ui->STP->setEnabled(false);
        ui->duplo->hide();
    }
    // Comes last, because the tooltips depend on the enabled states set just above.
    aggiornaSuggerimenti();
}

void SalesWindow::statoMostrato()
{
    statoModifica(false);
    // An issued document can only be duplicated: modify and print are disabled, and the duplicate
    // button shows only when the setup allows duplicates.
    const bool issued = isIssuedState(m_stato);
    ui->stato_doc->setText(m_stato);
    ui->duplo->setVisible(issued && m_setup.duplicates);
    ui->duplo->setEnabled(issued);
    ui->agg->setEnabled(!issued);
    ui->STP->setEnabled(!issued && !m_codice.isEmpty());
    m_modoAggiorna = !issued && !m_codice.isEmpty();
    ui->nw->setEnabled(true);
    ui->cnote->setEnabled(true);
    ui->bnote->hide();
    ui->cnote->setText(QStringLiteral("Note"));
    aggiornaSuggerimenti();
}

void SalesWindow::aggiornaSuggerimenti()
{
    // An enabled widget gets no tooltip; a disabled one gets the reason.
    auto tip = [](QWidget* w, const char* why) { w->setToolTip(w->isEnabled() ? QString() : QString::fromUtf8(why)); };
    tip(ui->nw, kTipNuovo);
    tip(ui->sav, kTipSalva);
    // Modify is disabled either because editing is already under way or because the document is
    // issued, and the tip tells which.
    tip(ui->agg, inModifica() ? kTipModificaInCorso : kTipModifica);
    tip(ui->Option1, kTipTipo);
    tip(ui->Option2, kTipTipo);
    ui->STP->setToolTip(ui->STP->isEnabled() ? QString() : motivoStampaDisabilitata());
}

QString SalesWindow::motivoStampaDisabilitata() const
{
    return QString::fromUtf8(kTipStampa);
}

void SalesWindow::dimenticaDocumento()
{
    // The window no longer refers to a stored document: the next save asks for a new code, and the
    // state goes back to not issued.
    m_codice.clear();
    m_stato = QString::fromUtf8(kStatoNonEmesso);
    m_modoAggiorna = false;
    ui->stato_doc->setText(m_stato);
}

TransportData SalesWindow::trasportoMostrato() const
{
    // Every transport text is trimmed; the start date is taken as it is shown.
    TransportData t;
    t.means = ui->TRASPORTO_MEZZO->text().trimmed();
    t.reason = ui->CAUSALE_TR->text().trimmed();
    t.port = ui->PORTO->text().trimmed();
    t.goodsLook = ui->ASPETTO_BENI->text().trimmed();
    t.carrier = ui->VETTORE->text().trimmed();
    t.carrierAddress = ui->INDIR_VETTORE->text().trimmed();
    t.carrierTown = ui->CITTA_VETTORE->text().trimmed();
    t.startDate = ui->DATA_INI_TR->date();
    t.startTime = ui->ORA_INI_TR->text().trimmed();
    t.packages = ui->COLLI->text().trimmed();
    t.weight = ui->PESO->text().trimmed();
    t.destination = ui->luogo->text().trimmed();
    return t;
}

void SalesWindow::mostraTrasporto(const TransportData& t)
{
    ui->TRASPORTO_MEZZO->setText(t.means);
    ui->CAUSALE_TR->setText(t.reason);
    ui->PORTO->setText(t.port);
    ui->ASPETTO_BENI->setText(t.goodsLook);
    ui->VETTORE->setText(t.carrier);
    ui->INDIR_VETTORE->setText(t.carrierAddress);
    ui->CITTA_VETTORE->setText(t.carrierTown);
    // An invalid stored date leaves the date already shown rather than clearing it.
    if (t.startDate.isValid())
        ui->DATA_INI_TR->setDate(t.startDate);
    ui->ORA_INI_TR->setText(t.startTime);
    ui->COLLI->setText(t.packages);
    ui->PESO->setText(t.weight);
    ui->luogo->setText(t.destination);
}

// ------------------------------------------------------------------ the lists

void SalesWindow::nuovaComposizione()
{
    // Without a database nothing changes, not even the rows.
    Database* db = archive();
    if (!db)
        return;
    // Rows are cleared before the list shows, so picking a customer starts an empty document.
    svuotaRighe();
    m_clienti.clear();
    const SqlRows rows = customers::pickerRows(*db, customers::PickerOrder::Table);
    // On a query error the list is not shown; m_clienti is already empty, so any old line matches
    // no record.
    if (!rows.ok) {
        msg().error(rows.error);
        return;
    }
    for (const QVariantList& r : rows.rows)
        m_clienti.push_back(customers::pickedFromRow(r));
    fillRecordList(ui->ListACLI, m_clienti, [](const customers::PickedCustomer& c) {
        return quoteCustomerLine(c.codice, c.cognome, c.nome, c.indirizzo, c.ragioneSociale);
    });
    // Runs after the lines are in place; fillRecordList writes indexes from 0, so a line with
    // index -1, which clienteScelto checks for, can only come later.
    elencoClientiRiempito();
    mostraElenco(Elenco::Clienti);
    ui->ListACLI->setFocus();
}

void SalesWindow::clienteScelto(int line)
{
    QListWidgetItem* item = ui->ListACLI->item(line);
    // A line whose index is -1 means that no customer is chosen. recordOfLine rejects that index,
    // so it is detected here; any other line without a record is ignored.
    const bool nobody = item && item->data(kRoleRecordIndex).toInt() == -1;
    const customers::PickedCustomer* c = recordOfLine(ui->ListACLI, line, m_clienti);
    if (!c && !nobody)
        return;
    // The no-customer choice is reported before the header is cleared with an empty customer.
    if (nobody)
        rigaSenzaClienteScelta();
    dimenticaDocumento();
    m_daPreventivo = false;
    mostraCliente(c ? *c : customers::PickedCustomer{});
    svuotaRighe();
    // The document opens for viewing, not editing: Nuovo must be pressed before rows can be typed.
    mostraDocumentoAperto(true);
    statoModifica(false);
    ui->nw->setEnabled(true);
    ui->agg->setEnabled(false);
    ui->STP->setEnabled(false);
    ui->duplo->hide();
    aggiornaSuggerimenti();
    ui->nw->setFocus();
}

void SalesWindow::componiDaPreventivo()
{
    Database* db = archive();
    if (!db)
        return;
    svuotaRighe();
    m_nomePreventivo.clear();
    // The whole quote list is read again each time this list opens.
    m_preventivi = QuoteStore(*db).list();
    fillRecordList(ui->Listaprev, m_preventivi, [](const QuoteSummary& q) { return quoteListLine(q); });
    mostraElenco(Elenco::Preventivi);
    ui->Listaprev->setFocus();
}

void SalesWindow::preventivoScelto(int line)
{
    const QuoteSummary* q = recordOfLine(ui->Listaprev, line, m_preventivi);
    if (!q)
        return;
    // Remembered so that mostraElenco keeps the summary panel visible and preventivoAperto knows
    // which quote to load.
    m_nomePreventivo = q->name;
    showQuoteSummary(this, *q);
    ui->BASE_TOTALI->show();
}

void SalesWindow::preventivoAperto(int line)
{
    // Runs first so that m_nomePreventivo names the quote on the double-clicked line.
    preventivoScelto(line);
    Database* db = archive();
    if (!db || m_nomePreventivo.isEmpty())
        return;
    const std::optional<Document> quote = QuoteStore(*db).load(m_nomePreventivo);
    // A quote missing from the archive is reported and the quote list is reloaded.
    if (!quote) {
        msg().error(QString::fromUtf8(kMsgPreventivoNonTrovato));
        componiDaPreventivo();
        return;
    }
    // The quote's rows become a document of this window's kind dated today; dimenticaDocumento
    // then drops any stored code, so a save after Mod./Completa asks for a new code.
    const SalesDocument s = salesFromQuote(*quote, m_tipo, QDate::currentDate());
    dimenticaDocumento();
    mostraCliente(clienteDi(quote->customerCode, quote->customerName, quote->customerSurname, quote->customerAddress));
    draft().load(s.doc);
    // An empty hourly rate in the quote keeps the rate already shown.
    if (!s.doc.hourlyRate.trimmed().isEmpty())
        ui->tarif_ora->setText(s.doc.hourlyRate);
    mostraDocumentoAperto(true);
    DocumentWindow::mostraDocumento();
    statoModifica(false);
    // Rows copied from a quote make a new document: "Mod./Completa" starts it.
    m_daPreventivo = true;
    ui->agg->setEnabled(true);
    ui->nw->setEnabled(true);
    ui->STP->setEnabled(false);
    ui->duplo->hide();
    aggiornaSuggerimenti();
    ui->agg->setFocus();
}

void SalesWindow::apriDocumento()
{
    Database* db = archive();
    if (!db)
        return;
    svuotaRighe();
    m_sceltoDaElenco.clear();
    // Windows for delivery notes list delivery notes; every other family lists invoices.
    m_documenti = m_setup.family == SalesFamily::DeliveryNotes ? SalesStore(*db).deliveryNoteList()
                                                               : SalesStore(*db).invoiceList();
    fillRecordList(ui->ListAFATT, m_documenti, [](const SalesSummary& s) { return salesListLine(s); });
    mostraElenco(Elenco::Documenti);
    ui->ListAFATT->setFocus();
}

void SalesWindow::documentoScelto(int line)
{
    const SalesSummary* s = recordOfLine(ui->ListAFATT, line, m_documenti);
    if (!s)
        return;
    m_sceltoDaElenco = s->code;
    // The caption hides and the delete button appears for the picked document.
    ui->ELENCO->hide();
    ui->cancell->show();
    ui->cancell->setEnabled(true);
}

void SalesWindow::documentoAperto(int line)
{
    documentoScelto(line);
    apriCodice(m_sceltoDaElenco);
}

void SalesWindow::apriCodice(const QString& code)
{
    // Stored first, so elimina works on this code even when opening is refused below.
    m_sceltoDaElenco = code;
    Database* db = archive();
    // aperturaConsentita can refuse the code, and nothing is loaded then.
    if (!db || m_sceltoDaElenco.isEmpty() || !aperturaConsentita(m_sceltoDaElenco))
        return;
    const std::optional<SalesDocument> d = SalesStore(*db).load(m_setup.family, m_sceltoDaElenco);
    if (!d) {
        msg().error(QString::fromUtf8(kMsgDocumentoNonTrovato));
        apriDocumento();
        return;
    }
    m_codice = d->doc.name;
    m_stato = d->state;
    m_daPreventivo = false;
    tipoAperto(*d);
    mostraTrasporto(d->transport);
    customers::PickedCustomer c =
        clienteDi(d->doc.customerCode, d->doc.customerName, d->doc.customerSurname, d->doc.customerAddress);
    // Company name, cf and piva come from the document, overriding the customer record. The postal
    // data does too, but only when the document has a town or a postal code; otherwise the
    // record's postal data stays.
    c.ragioneSociale = d->companyName;
    c.cf = d->fiscalCode;
    c.piva = d->vatNumber;
    if (!d->town.isEmpty() || !d->postalCode.isEmpty()) {
        c.cap = d->postalCode;
        c.citta = d->town;
        c.prov = d->province;
    }
    mostraCliente(c);
    // An invalid stored date keeps the date already shown.
    if (d->doc.date.isValid())
        ui->DATA_EMISSIONE->setDate(d->doc.date);
    ui->note->setPlainText(d->doc.notes);
    ui->tarif_ora->setText(d->doc.hourlyRate);
    mostraAperto(*d);
}

void SalesWindow::mostraAperto(const SalesDocument& d)
{
    // Rows are loaded before the document shows, and statoMostrato comes last, so the buttons
    // match the loaded state.
    draft().load(d.doc);
    mostraDocumentoAperto(true);
    DocumentWindow::mostraDocumento();
    statoMostrato();
}

void SalesWindow::elimina()
{
    Database* db = archive();
    if (!db || m_sceltoDaElenco.isEmpty())
        return;
    SalesStore store(*db);
    // The summary is read again, so the question and the removal use the stored record and not the
    // list line.
    const auto s = store.summary(m_setup.family, m_sceltoDaElenco);
    if (!s) {
        msg().error(QString::fromUtf8(kMsgDocumentoNonTrovato));
        apriDocumento();
        return;
    }
    if (msg().ask(salesDeleteQuestion(*s)) != MsgAnswer::Yes)
        return;
    SalesWrite w = store.remove(m_setup.family, s->code);
    // The store can ask a second question. The removal is then repeated with the third argument
    // set to true, which happens only after a Yes.
    if (w.status == SalesWrite::Status::NeedsAnswer && w.question) {
        if (msg().ask(*w.question) != MsgAnswer::Yes)
            return;
        w = store.remove(m_setup.family, s->code, true);
    }
    if (!w.ok()) {
        msg().error(w.message);
        return;
    }
    // After a removal the document list reloads, and the state label goes back to not issued.
    ui->stato_doc->setText(QString::fromUtf8(kStatoNonEmesso));
    apriDocumento();
}

// ------------------------------------------------------------------ record commands

void SalesWindow::nuovo()
{
    // A save after Nuovo asks for a new code.
    m_modoAggiorna = false;
    // With no type chosen this only informs the user; salva refuses until a type is chosen.
    if (!m_tipoScelto)
        msg().info(QStringLiteral("Selezionare il tipo Documento: Fatt. R.F."));
    bool svuota = true;
    if (draft().rowCount() > 0) {
        // A document stored and unchanged loses nothing: only its rows may be reused.
        const bool salvato = !m_codice.isEmpty() && !inModifica();
        if (!salvato) {
            svuota = msg().askDestructive(QStringLiteral("Il contenuto del documento andrà perso, continuo?"));
            // When the user declines, the rows are kept if nuovoTieneRighe allows it; otherwise
            // Nuovo stops here.
            if (!svuota && !nuovoTieneRighe())
                return;
        } else if (nuovoTieneRighe()) {
            svuota = msg().askYesNo(QStringLiteral("Il documento mostrato è salvato e resta com'è. "
                                                   "Svuoto le righe per il nuovo documento?"));
        }
    }
    dimenticaDocumento();
    m_daPreventivo = false;
    if (svuota)
        svuotaRighe();
    statoModifica(true);
    // Kept rows count as a change, so the save and print buttons are refreshed.
    if (!svuota)
        rowsChanged();
}

void SalesWindow::modifica()
{
    // A document copied from a quote is stored as a new one.
    m_modoAggiorna = !m_daPreventivo && !m_codice.isEmpty();
    // Cleared, so the next Mod./Completa after this one finds no quote origin and keeps the stored
    // code.
    m_daPreventivo = false;
    statoModifica(true);
    // Save is usable at once when the totals are valid, so an opened document can be saved without
    // changes.
    ui->sav->setEnabled(draft().totals().ok());
    ui->anl->setEnabled(false);
    aggiornaSuggerimenti();
}

void SalesWindow::annulla()
{
    // An empty document is cancelled without asking.
    if (draft().rowCount() > 0 && !msg().askDestructive(QStringLiteral("Annullo il documento?")))
        return;
    dimenticaDocumento();
    svuotaRighe();
    statoModifica(false);
    ui->nw->setEnabled(true);
    ui->agg->setEnabled(false);
    ui->STP->setEnabled(false);
    aggiornaSuggerimenti();
    ui->nw->setFocus();
}

SalesDocument SalesWindow::documentoMostrato() const
{
    SalesDocument d;
    // Starts from the draft; the header fields come from the window, and the customer from
    // m_cliente, except cf and piva, which are read from their fields.
    d.doc = draft().document();
    d.doc.kind = m_tipo;
    d.doc.name = m_codice;
    d.doc.date = ui->DATA_EMISSIONE->date();
    d.doc.notes = ui->note->toPlainText();
    d.doc.hourlyRate = ui->tarif_ora->text();
    d.doc.customerCode = m_cliente.codice.trimmed();
    d.doc.customerName = m_cliente.nome.trimmed();
    d.doc.customerSurname = m_cliente.cognome.trimmed();
    d.doc.customerAddress = m_cliente.indirizzo.trimmed();
    // The total text is filled only when totals exist and are valid; otherwise it is empty.
    d.doc.totalText = draft().hasTotals() && draft().totals().ok() ? draft().totals().totalText() : QString();
    d.companyName = m_cliente.ragioneSociale.trimmed();
    d.postalCode = m_cliente.cap.trimmed();
    d.town = m_cliente.citta.trimmed();
    d.province = m_cliente.prov.trimmed();
    d.fiscalCode = ui->cf->text().trimmed();
    d.vatNumber = ui->piva->text().trimmed();
    // An empty state is written as not issued.
    d.state = m_stato.isEmpty() ? QString::fromUtf8(kStatoNonEmesso) : m_stato;
    // Runs last, on the fully filled document.
    completaDocumento(d);
    return d;
}

DocumentSnapshot SalesWindow::istantanea() const
{
    CustomerBlock c;
    c.code = m_cliente.codice.trimmed();
    c.name = m_cliente.nome.trimmed();
    c.surname = m_cliente.cognome.trimmed();
    c.companyName = m_cliente.ragioneSociale.trimmed();
    c.address = m_cliente.indirizzo.trimmed();
    c.postalCode = m_cliente.cap.trimmed();
    c.town = m_cliente.citta.trimmed();
    c.province = m_cliente.prov.trimmed();
    c.fiscalCode = ui->cf->text().trimmed();
    c.vatNumber = ui->piva->text().trimmed();
    return makeSnapshot(documentoMostrato(), c, draft().totals(), draft().slotRates());
}

bool SalesWindow::registra()
{
    Database* db = archive();
    if (!db)
        return false;
    // elabora runs before the totals are read and checked.
    elabora();
    const Totals& totals = draft().totals();
    if (!totals.ok()) {
        msg().error(totals.error);
        return false;
    }
    SalesDocument d = documentoMostrato();
    SalesStore store(*db);
    SalesWrite w;
    // A rewrite keeps the stored code; otherwise the user is asked for a code.
    if (m_modoAggiorna && !m_codice.isEmpty()) {
        w = store.rewrite(m_codice, d, totals);
    } else {
        // Repeats while the typed code is already taken, showing the store's message each time;
        // cancelling the input stops the save.
        for (;;) {
            const std::optional<QString> answer = msg().input(m_setup.codeQuestion, m_setup.codeQuestion);
            if (!answer)
                return false;
            d.doc.name = *answer;
            w = store.storeNew(d, totals);
            if (w.status != SalesWrite::Status::CodeTaken)
                break;
            msg().show(w.message);
        }
        // An empty code stops the save without an error message.
        if (w.status == SalesWrite::Status::EmptyCode)
            return false;
    }
    if (!w.ok()) {
        // When the store names a row, that row becomes current so the user sees it.
        if (w.row)
            parts().grid->makeCurrent(*w.row);
        msg().error(w.message);
        return false;
    }
    // The code comes from the store's answer; from here on the document counts as stored and not
    // issued.
    m_codice = w.code;
    m_stato = QString::fromUtf8(kStatoNonEmesso);
    return true;
}

void SalesWindow::salva()
{
    // Closes the grid editor first, dropping text that was not confirmed with Enter.
    parts().grid->hideEditor();
    if (!m_tipoScelto) {
        msg().error(QStringLiteral("Attenzione: selezionare il tipo documento!"));
        return;
    }
    if (!registra())
        return;   // nothing stored: the window stays in editing with everything typed
    statoMostrato();
    ui->agg->setFocus();
}

RichiestaStampa SalesWindow::richiestaStampa() const
{
    RichiestaStampa r;
    r.id = m_codice;
    r.dati = datiInStampa();
    return r;
}

void SalesWindow::stampa()
{
    // Without a printer the print window still saves the document as PDF, which issues it.
    if (!m_tipoScelto) {
        msg().info(QStringLiteral("Prima della stampa selezionare il tipo Documento: Fatt. R.F."));
        return;
    }
    // Only a document with a stored code prints.
    if (m_codice.isEmpty())
        return;
    chiediStampa(richiestaStampa());
}

void SalesWindow::chiediStampa(const RichiestaStampa& r)
{
    // Whatever text the print window passes back, documentoEmesso reads the state from the store.
    stampaDocumento(this, r, [this](const QString&) { documentoEmesso(); });
}

std::shared_ptr<const DocumentoInStampa> SalesWindow::datiInStampa() const
{
    auto d = std::make_shared<DocumentoInStampa>();
    d->snapshot = istantanea();
    d->document = documentoMostrato();
    d->totals = draft().totals();
    return d;
}

bool SalesWindow::lavoroNonSalvato() const
{
    // Only a document under edit with valid totals above zero counts as unsaved work; an empty or
    // zero document is left without asking.
    return draft().hasTotals() && draft().totals().ok() && draft().totals().total > Decimal(0) && inModifica();
}

void SalesWindow::indietro()
{
    if (lavoroNonSalvato() && !msg().askDestructive(QStringLiteral("Il documento andrà perso, continuo?")))
        return;
    // The window starts afresh.
    dimenticaDocumento();
    m_daPreventivo = false;
    m_nomePreventivo.clear();
    m_sceltoDaElenco.clear();
    svuotaRighe();
    svuotaCliente();
    statoModifica(false);
    mostraDocumentoAperto(false);
    mostraElenco(Elenco::Nessuno);
}

void SalesWindow::note()
{
    alternaNote(ui->bnote, ui->cnote, ui->note);
}

// ------------------------------------------------------------------ rows

std::optional<Decimal> SalesWindow::aliquotaProposta(const DocumentRow& row) const
{
    // The new row's rate comes from newRowRate, using the row's own rate, the chosen slot, the
    // slot rates and the aliquotaArticolo setting.
    return newRowRate(row.rate, draft().chosenRate(), draft().slotRates(), parameters().aliquotaArticolo);
}

std::optional<Decimal> SalesWindow::aliquotaArticolo(const QString& code) const
{
    // Codes are matched trimmed and in upper case, so "ab1 " and "AB1" share one cache entry.
    const QString key = code.trimmed().toUpper();
    if (key.isEmpty())
        return std::nullopt;
    if (const auto it = m_aliquoteArticoli.constFind(key); it != m_aliquoteArticoli.constEnd())
        return *it;
    Database* db = archive();
    const auto article = db ? readArticlePrices(*db, key) : std::nullopt;
    const std::optional<Decimal> rate = article ? article->rate : std::nullopt;
    // Unknown articles are cached as nullopt too, so each code is read at most once until
    // onActivated clears the cache.
    m_aliquoteArticoli.insert(key, rate);
    return rate;
}

void SalesWindow::totalsShown()
{
    // Only windows whose setup asks for it mark rates.
    if (!m_setup.marksArticleRates)
        return;
    // A row whose rate is not its article's is marked, and the first such row is named.
    QString avviso;
    const std::vector<DocumentRow>& rows = draft().rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        QTableWidgetItem* cell = ui->FISCALE->item(int(i), int(RowColumn::IvaPerc));
        if (!cell)
            continue;
        const std::optional<Decimal> own = aliquotaArticolo(rows[i].code);
        // A row is marked only when both the article and the row have a rate and the two differ; a
        // row without a rate, or with an unknown code, is not marked.
        const bool diversa = own && rows[i].rate && *own != *rows[i].rate;
        const QString testo = diversa ? QStringLiteral("Aliquota diversa da quella dell'articolo: %1 %")
                                            .arg(formatRate(*own))
                                      : QString();
        // Unmarked rows get the default brush and an empty tooltip, which clears any earlier mark.
        cell->setBackground(diversa ? QBrush(QColor(QString::fromLatin1(kMarcaAliquota))) : QBrush());
        cell->setToolTip(testo);
        // Keeps the first non-empty message, so the label shows the first differing row's warning.
        if (avviso.isEmpty())
            avviso = testo;
    }
    ui->avvisoRiga->setText(avviso);
}

void SalesWindow::controllaGiacenza(int row)
{
    Database* db = archive();
    if (!db || row < 0 || row >= draft().rowCount())
        return;
    const DocumentRow& r = draft().rows()[size_t(row)];
    // A row whose article has no stock is warned about and removed. cancellaRiga acts on the
    // current row, so that row is made current first.
    if (const auto warning = zeroStockWarning(r.description, presentQuantity(*db, r.code))) {
        msg().warning(*warning);
        parts().grid->makeCurrent(row);
        cancellaRiga();
    }
}

QString SalesWindow::quantitaControllata(int row, const QString& text)
{
    Database* db = archive();
    if (!db || row < 0 || row >= draft().rowCount())
        return text;
    const DocumentRow& r = draft().rows()[size_t(row)];
    // The typed quantity is checked against the stock present; the caller keeps the returned text,
    // which the check may have changed.
    const SoldQuantity q = checkSoldQuantity(text, r.description, presentQuantity(*db, r.code));
    if (q.warning)
        msg().warning(*q.warning);
    return q.text;
}

void SalesWindow::rowsChanged()
{
    // Outside editing, changes leave the buttons alone.
    if (!inModifica())
        return;
    ui->sav->setEnabled(draft().totals().ok());
    // What is on screen is no longer what is stored.
    ui->STP->setEnabled(false);
    aggiornaSuggerimenti();
}

// ------------------------------------------------------------------ activation and closing

void SalesWindow::riprendiNuovoCliente()
{
    // Collects the customer created in the Clienti window after ncli, if there is one; otherwise
    // nothing happens.
    const auto c = customers::ritiraNuovoCliente(m_setup.customerOrigin);
    if (!c)
        return;
    // Goes through clienteDi, so the stored record fills the remaining fields.
    mostraCliente(clienteDi(c->codice, c->nome, c->cognome, c->indirizzo));
    rowsChanged();
}

void SalesWindow::onActivated()
{
    caricaCataloghi();
    // Cleared on each activation, so article rates are read from the archive again.
    m_aliquoteArticoli.clear();
    CARICA_COLONNE(this);
    riprendiNuovoCliente();
    if (m_documentoAperto)
        return;   // an open document keeps its date, slot and hourly rate
    ui->DATA_EMISSIONE->setDate(QDate::currentDate());
    ui->DATA_INI_TR->setDate(QDate::currentDate());
    // With no document open, the slot goes back to the first one, in both the draft and the totals
    // panel.
    draft().chooseSlot(0);
    ui->totaliIva->setChosenSlot(0);
    ui->stato_doc->setText(QString::fromUtf8(kStatoNonEmesso));
    // An empty default hourly rate keeps what the field already shows.
    if (!parameters().texts.tariffaOraria.trimmed().isEmpty())
        ui->tarif_ora->setText(parameters().texts.tariffaOraria);
}

void SalesWindow::documentoEmesso()
{
    // A document without a code was never stored, so there is no state to read back.
    if (m_codice.isEmpty())
        return;
    dopoEmissione();
}

void SalesWindow::dopoEmissione()
{
    Database* db = archive();
    if (!db)
        return;
    // The state is read back from the store; if the document is not found, the window stays as it
    // is.
    const std::optional<SalesSummary> s = SalesStore(*db).summary(m_setup.family, m_codice);
    if (!s)
        return;
    m_stato = s->state;
    statoMostrato();
}

bool SalesWindow::queryClose()
{
    return chiusuraConfermata();
}

} // namespace qv
