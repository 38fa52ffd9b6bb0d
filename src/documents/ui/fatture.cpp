#include "documents/ui/fatture.h"

#include "documents/printrequest.h"

#include "ui_fatture.h"

#include "documents/deferred.h"
#include "documents/stockcheck.h"
#include "documents/ui/documentprint.h"
#include "documents/ui/recordlists.h"
#include "documents/ui/rowgrid.h"
#include "documents/ui/totalspanel.h"
#include "frame/editing/operation.h"
#include "frame/programstate.h"
#include "frame/ui/columnlayout_ui.h"
#include "frame/ui/mainwindow.h"
#include "masterdata/customers/customerstore.h"
#include "masterdata/customers/newcustomerrequest.h"
#include "masterdata/ui/cli_lista.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/numberformats.h"

#include <QListWidgetItem>

namespace qv {

namespace {

Database* archive()
{
    return state().DB_PRINCIPALE;
}

const char* const kRigaRicevutaAnonima = "(nessun cliente: ricevuta fiscale anonima)";

} // namespace

Fatture::Fatture(Variante variante, QWidget* parent)
    : DocumentWindow(TotalsOptions::invoice(), parent)
    , ui(std::make_unique<Ui::Fatture>())
    , m_variante(variante)
{
    ui->setupUi(this);
    setObjectName(differita() ? QStringLiteral("differite") : ddt() ? QStringLiteral("ddt") : QStringLiteral("fatture"));
    setWindowTitle(differita() ? QStringLiteral("Fatt.Differite") : ddt() ? QStringLiteral("DdT") : QStringLiteral("Fatture"));
    ui->titolo->setText(differita() ? QStringLiteral("Fattura differita")
                        : ddt()     ? QStringLiteral("Composizione DdT")
                                    : QStringLiteral("Composizione fatture"));
    state().FORM_CORRENTE = this;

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
    p.operationsOnClick = ddt();
    setupComposition(p);
    ui->FISCALE->setTitles(invoiceColumnTitles());
    if (ddt()) {
        // A delivery note carries quantities, codes and descriptions: no prices, totals or type.
        m_tipo = DocumentKind::Ddt;
        m_tipoScelto = true;
        for (int c = int(RowColumn::Unitario); c < kRowColumns; ++c)
            ui->FISCALE->setColumnHidden(c, true);
        for (QWidget* x : std::initializer_list<QWidget*>{ui->tv, ui->l1, ui->l2, ui->l3, ui->l4, ui->l5, ui->manopera,
                                                         ui->lblTarif, ui->tarif_ora, ui->TIPO_DOC, ui->Option1,
                                                         ui->Option2, ui->duplo})
            x->setVisible(false);
        ui->ncli->setText(QStringLiteral("N. Cliente"));
        ui->la_valuta->setText(QStringLiteral("Euro"));
        ui->DATA_INI_TR->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
        ui->DATA_INI_TR->setDate(QDate::currentDate());
    } else if (differita()) {
        // The rows come from the delivery note: no catalogues, no row commands, no store.
        m_tipo = DocumentKind::FatturaDifferita;
        m_tipoScelto = true;
        for (QWidget* x : std::initializer_list<QWidget*>{
                 ui->NF, ui->fp, ui->lblArticoli, ui->TR_ARTICOLI, ui->Grid_articoli, ui->l1, ui->l2, ui->l3, ui->l4,
                 ui->l5, ui->lblOperazioni, ui->DBGridlav, ui->aggiungi, ui->menoriga, ui->manopera, ui->lblTarif,
                 ui->tarif_ora, ui->TIPO_DOC, ui->Option1, ui->Option2, ui->ncli, ui->clientx})
            x->setVisible(false);
        ui->af->setText(QStringLiteral("Componi da DdT"));
        ui->lblStato->setText(QStringLiteral("Il Ddt è:"));
        ui->lblDataIni->setText(QStringLiteral("Data documento"));
        ui->la_valuta->setText(QStringLiteral("Euro"));
        ui->DATA_INI_TR->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
        ui->DATA_INI_TR->setDate(QDate::currentDate());
    } else {
        ui->trasporto->hide();
    }

    for (QListWidget* l : {ui->ListACLI, ui->Listaprev, ui->ListAFATT})
        prepareRecordList(l);
    ui->TR_ARTICOLI->setPlaceholderText(
        QStringLiteral("  Digitare parte del codice o della descrizione per trovare l'Articolo"));
    ui->DATA_EMISSIONE->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    ui->DATA_EMISSIONE->setDate(QDate::currentDate());
    ui->stato_doc->setReadOnly(true);
    ui->note->setTabChangesFocus(true);

    connect(ui->NF, &QPushButton::clicked, this, &Fatture::nuovaComposizione);
    connect(ui->af, &QPushButton::clicked, this, &Fatture::apriDocumento);
    connect(ui->fp, &QPushButton::clicked, this, &Fatture::componiDaPreventivo);
    connect(ui->cancell, &QPushButton::clicked, this, &Fatture::elimina);
    connect(ui->DDIETRO, &QPushButton::clicked, this, &Fatture::indietro);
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
    connect(ui->nw, &QPushButton::clicked, this, &Fatture::nuovo);
    connect(ui->sav, &QPushButton::clicked, this, &Fatture::salva);
    connect(ui->agg, &QPushButton::clicked, this, &Fatture::modifica);
    connect(ui->anl, &QPushButton::clicked, this, &Fatture::annulla);
    connect(ui->STP, &QPushButton::clicked, this, &Fatture::stampa);
    connect(ui->duplo, &QPushButton::clicked, this, &Fatture::duplicato);
    connect(ui->cnote, &QPushButton::clicked, this, &Fatture::note);
    connect(ui->Option1, &QRadioButton::clicked, this, [this] { scegliTipo(DocumentKind::Fattura); });
    connect(ui->Option2, &QRadioButton::clicked, this, [this] { scegliTipo(DocumentKind::Ricevuta); });
    connect(ui->numdoc, &QPushButton::clicked, this, [] {
        if (MainWindow* mw = MainWindow::instance())
            mw->openWindow(QStringLiteral("cambionum"), false);
    });
    connect(ui->ncli, &QPushButton::clicked, this, [this] {
        customers::chiediNuovoCliente(ddt() ? customers::RequestOrigin::Ddt : customers::RequestOrigin::Fatture);
        if (MainWindow* mw = MainWindow::instance())
            mw->openWindow(QStringLiteral("Clienti"));
    });
    connect(ui->clientx, &QPushButton::clicked, this, [this] {
        CliLista picker(this);
        connect(&picker, &CliLista::clienteScelto, this, [this](const customers::PickedCustomer& c) {
            mostraCliente(c);
            rowsChanged();
        });
        picker.exec();
    });
    for (QLineEdit* b : {ui->cf, ui->piva})
        connect(b, &QLineEdit::textEdited, this, [this] { rowsChanged(); });
    connect(ui->DATA_EMISSIONE, &QDateEdit::dateChanged, this, [this] {
        if (ui->DATA_EMISSIONE->hasFocus())
            rowsChanged();
    });
    connect(ui->note, &QPlainTextEdit::textChanged, this, [this] {
        if (ui->note->hasFocus())
            rowsChanged();
    });
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    mostraDocumento(false);
    mostraElenco(Elenco::Nessuno);
    statoModifica(false);
    ui->bnote->hide();
}

Fatture::~Fatture() = default;

bool Fatture::inModifica() const
{
    return operazioneInCorso(this);
}

// ------------------------------------------------------------------ what is shown

void Fatture::mostraElenco(Elenco e)
{
    m_elenco = e;
    ui->ListACLI->setVisible(e == Elenco::Clienti);
    ui->Listaprev->setVisible(e == Elenco::Preventivi);
    ui->ListAFATT->setVisible(e == Elenco::Documenti);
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
        ui->ELENCO->setText(trasporto() ? QStringLiteral("Elenco Documenti ddt") : QStringLiteral("Elenco Documenti fatt/ddt"));
}

void Fatture::mostraDocumento(bool visible)
{
    m_documentoAperto = visible;
    ui->composizione->setVisible(visible);
    ui->tv->setVisible(visible && !ddt());
    for (QPushButton* b : {ui->nw, ui->sav, ui->agg, ui->anl, ui->STP, ui->numdoc})
        b->setVisible(visible);
    ui->duplo->setVisible(visible && m_variante == Variante::Fattura);
    if (differita()) {
        for (QPushButton* b : {ui->nw, ui->sav, ui->anl})
            b->hide();
    }
    for (QPushButton* b : {ui->NF, ui->af, ui->fp})
        b->setEnabled(!visible);
    if (visible)
        mostraElenco(Elenco::Nessuno);
}

void Fatture::mostraCliente(const customers::PickedCustomer& c)
{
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
    state().CLIENTE_DOCUMENTO = c.codice.trimmed();
    state().cliente_corrente = c.codice.trimmed();
}

void Fatture::svuotaCliente()
{
    mostraCliente(customers::PickedCustomer{});
}

void Fatture::statoModifica(bool on)
{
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
    ui->sav->setEnabled(false);
    if (on) {
        ui->nw->setEnabled(false);
        ui->agg->setEnabled(false);
        ui->STP->setEnabled(false);
        ui->duplo->hide();
    }
    if (ddt()) {
        ui->Option1->hide();
        ui->Option2->hide();
    }
}

void Fatture::statoMostrato()
{
    statoModifica(false);
    const bool issued = isIssuedState(m_stato);
    ui->stato_doc->setText(m_stato);
    ui->duplo->setVisible(issued && !ddt());
    ui->duplo->setEnabled(issued);
    ui->agg->setEnabled(!issued);
    ui->STP->setEnabled(!issued && !m_codice.isEmpty());
    m_modoAggiorna = !issued && !m_codice.isEmpty();
    ui->nw->setEnabled(true);
    ui->cnote->setEnabled(true);
    ui->bnote->hide();
    ui->cnote->setText(QStringLiteral("Note"));
}

void Fatture::dimenticaDocumento()
{
    m_codice.clear();
    m_stato = QString::fromUtf8(kStatoNonEmesso);
    m_modoAggiorna = false;
    state().ID_DOCUMENTO.clear();
    state().NUMERO_DOCUMENTO.clear();
    ui->stato_doc->setText(m_stato);
}

// ------------------------------------------------------------------ the lists

void Fatture::nuovaComposizione()
{
    Database* db = archive();
    if (!db)
        return;
    svuotaRighe();
    m_clienti.clear();
    const SqlRows rows = customers::pickerRows(*db, customers::PickerOrder::Table);
    if (!rows.ok) {
        msg().error(rows.error);
        return;
    }
    for (const QVariantList& r : rows.rows)
        m_clienti.push_back(customers::pickedFromRow(r));
    fillRecordList(ui->ListACLI, m_clienti, [](const customers::PickedCustomer& c) {
        return quoteCustomerLine(c.codice, c.cognome, c.nome, c.indirizzo);
    });
    if (m_variante == Variante::Fattura) {
        // A tax receipt may be made out to nobody: the first line composes one.
        auto* anonymous = new QListWidgetItem(QString::fromUtf8(kRigaRicevutaAnonima));
        anonymous->setData(kRoleRecordIndex, -1);
        ui->ListACLI->insertItem(0, anonymous);
    }
    mostraElenco(Elenco::Clienti);
    ui->ListACLI->setFocus();
}

void Fatture::clienteScelto(int line)
{
    QListWidgetItem* item = ui->ListACLI->item(line);
    const bool anonymous = item && item->data(kRoleRecordIndex).toInt() == -1;
    const customers::PickedCustomer* c = recordOfLine(ui->ListACLI, line, m_clienti);
    if (!c && !anonymous)
        return;
    const customers::PickedCustomer chosen = c ? *c : customers::PickedCustomer{};
    if (anonymous) {
        m_tipo = DocumentKind::Ricevuta;
        m_tipoScelto = true;
        ui->Option2->setChecked(true);
        ui->TIPO_DOC->setText(documentTypeText(m_tipo));
    }
    dimenticaDocumento();
    m_daPreventivo = false;
    mostraCliente(chosen);
    svuotaRighe();
    mostraDocumento(true);
    statoModifica(false);
    ui->nw->setEnabled(true);
    ui->agg->setEnabled(false);
    ui->STP->setEnabled(false);
    ui->duplo->hide();
    ui->nw->setFocus();
}

void Fatture::componiDaPreventivo()
{
    Database* db = archive();
    if (!db)
        return;
    svuotaRighe();
    m_nomePreventivo.clear();
    m_preventivi = QuoteStore(*db).list();
    fillRecordList(ui->Listaprev, m_preventivi, [](const QuoteSummary& q) { return quoteListLine(q); });
    mostraElenco(Elenco::Preventivi);
    ui->Listaprev->setFocus();
}

void Fatture::preventivoScelto(int line)
{
    const QuoteSummary* q = recordOfLine(ui->Listaprev, line, m_preventivi);
    if (!q)
        return;
    m_nomePreventivo = q->name;
    showQuoteSummary(this, *q);
    ui->BASE_TOTALI->show();
}

void Fatture::preventivoAperto(int line)
{
    preventivoScelto(line);
    Database* db = archive();
    if (!db || m_nomePreventivo.isEmpty())
        return;
    const std::optional<Document> quote = QuoteStore(*db).load(m_nomePreventivo);
    if (!quote) {
        msg().error(QString::fromUtf8(kMsgPreventivoNonTrovato));
        componiDaPreventivo();
        return;
    }
    const SalesDocument s = salesFromQuote(*quote, m_tipo, QDate::currentDate());
    customers::PickedCustomer c = customers::pickedByCode(*db, quote->customerCode).value_or(customers::PickedCustomer{});
    c.codice = quote->customerCode;
    c.nome = quote->customerName;
    c.cognome = quote->customerSurname;
    c.indirizzo = quote->customerAddress;
    dimenticaDocumento();
    mostraCliente(c);
    draft().load(s.doc);
    if (!s.doc.hourlyRate.trimmed().isEmpty())
        ui->tarif_ora->setText(s.doc.hourlyRate);
    mostraDocumento(true);
    DocumentWindow::mostraDocumento();
    statoModifica(false);
    // Rows copied from a quote make a new document: "Mod./Completa" starts it.
    m_daPreventivo = true;
    ui->agg->setEnabled(true);
    ui->nw->setEnabled(true);
    ui->STP->setEnabled(false);
    ui->duplo->hide();
    ui->agg->setFocus();
}

void Fatture::apriDocumento()
{
    Database* db = archive();
    if (!db)
        return;
    svuotaRighe();
    m_sceltoDaElenco.clear();
    m_documenti = trasporto() ? SalesStore(*db).deliveryNoteList() : SalesStore(*db).invoiceList();
    fillRecordList(ui->ListAFATT, m_documenti, [](const SalesSummary& s) { return salesListLine(s); });
    mostraElenco(Elenco::Documenti);
    ui->ListAFATT->setFocus();
}

void Fatture::documentoScelto(int line)
{
    const SalesSummary* s = recordOfLine(ui->ListAFATT, line, m_documenti);
    if (!s)
        return;
    m_sceltoDaElenco = s->code;
    ui->ELENCO->hide();
    ui->cancell->show();
    ui->cancell->setEnabled(true);
}

void Fatture::documentoAperto(int line)
{
    documentoScelto(line);
    apriCodice(m_sceltoDaElenco);
}

void Fatture::apriCodice(const QString& code)
{
    m_sceltoDaElenco = code;
    Database* db = archive();
    if (!db || m_sceltoDaElenco.isEmpty())
        return;
    if (differita()) {
        // A delivery note already invoiced is invoiced again only when the user says so.
        if (const auto q = SalesStore(*db).alreadyInvoicedQuestion(m_sceltoDaElenco); q && msg().ask(*q) != MsgAnswer::Yes)
            return;
    }
    const std::optional<SalesDocument> d = SalesStore(*db).load(famiglia(), m_sceltoDaElenco);
    if (!d) {
        msg().error(QString::fromUtf8(kMsgDocumentoNonTrovato));
        apriDocumento();
        return;
    }
    m_codice = d->doc.name;
    m_stato = d->state;
    m_daPreventivo = false;
    state().ID_DOCUMENTO = m_codice;
    state().NUMERO_DOCUMENTO = d->number ? QString::number(d->number) : QString();
    if (m_variante == Variante::Fattura) {
        // A deferred invoice keeps its kind; "Nuovo" after it asks for a type.
        const bool daDifferita = d->doc.kind == DocumentKind::FatturaDifferita;
        m_tipo = daDifferita || d->doc.kind == DocumentKind::Ricevuta ? d->doc.kind : DocumentKind::Fattura;
        m_tipoScelto = !daDifferita;
        ui->Option1->setChecked(m_tipo == DocumentKind::Fattura);
        ui->Option2->setChecked(m_tipo == DocumentKind::Ricevuta);
        ui->TIPO_DOC->setText(documentTypeText(m_tipo));
    }
    const TransportData& t = d->transport;
    ui->TRASPORTO_MEZZO->setText(t.means);
    ui->CAUSALE_TR->setText(t.reason);
    ui->PORTO->setText(t.port);
    ui->ASPETTO_BENI->setText(t.goodsLook);
    ui->VETTORE->setText(t.carrier);
    ui->INDIR_VETTORE->setText(t.carrierAddress);
    ui->CITTA_VETTORE->setText(t.carrierTown);
    if (t.startDate.isValid())
        ui->DATA_INI_TR->setDate(t.startDate);
    ui->ORA_INI_TR->setText(t.startTime);
    ui->COLLI->setText(t.packages);
    ui->PESO->setText(t.weight);
    ui->luogo->setText(t.destination);
    customers::PickedCustomer c = customers::pickedByCode(*db, d->doc.customerCode).value_or(customers::PickedCustomer{});
    c.codice = d->doc.customerCode;
    c.nome = d->doc.customerName;
    c.cognome = d->doc.customerSurname;
    c.indirizzo = d->doc.customerAddress;
    c.ragioneSociale = d->companyName;
    c.cf = d->fiscalCode;
    c.piva = d->vatNumber;
    mostraCliente(c);
    if (d->doc.date.isValid())
        ui->DATA_EMISSIONE->setDate(d->doc.date);
    ui->note->setPlainText(d->doc.notes);
    ui->tarif_ora->setText(d->doc.hourlyRate);
    if (differita()) {
        apriDifferita(*d);
        return;
    }
    draft().load(d->doc);
    mostraDocumento(true);
    DocumentWindow::mostraDocumento();
    statoMostrato();
}

void Fatture::apriDifferita(const SalesDocument& note)
{
    draft().load(deferredFromDeliveryNote(note).doc);
    prezziDaListino(true);
    mostraDocumento(true);
    statoModifica(false);
    // The note's own state: an issued note is printed after "Mod./Completa".
    m_modoAggiorna = false;
    ui->stato_doc->setText(m_stato);
    ui->agg->setEnabled(true);
    ui->STP->setEnabled(!isIssuedState(m_stato));
    ui->cnote->setEnabled(true);
}

void Fatture::prezziDaListino(bool firstPricing)
{
    Database* db = archive();
    if (!db)
        return;
    const std::vector<DocumentRow>& rows = draft().rows();
    const DeferredPricing p =
        priceFromList(rows, listPrices(*db, rows), firstPricing ? draft().slotRates()[0] : std::optional<Decimal>());
    Document d = draft().document();
    d.rows = p.rows;
    draft().load(d);
    DocumentWindow::mostraDocumento();
}

void Fatture::aliquotaRigaScelta(int)
{
    if (differita())
        prezziDaListino(false);
}

void Fatture::elimina()
{
    Database* db = archive();
    if (!db || m_sceltoDaElenco.isEmpty())
        return;
    SalesStore store(*db);
    const auto s = store.summary(famiglia(), m_sceltoDaElenco);
    if (!s) {
        msg().error(QString::fromUtf8(kMsgDocumentoNonTrovato));
        apriDocumento();
        return;
    }
    if (msg().ask(salesDeleteQuestion(*s)) != MsgAnswer::Yes)
        return;
    SalesWrite w = store.remove(famiglia(), s->code);
    if (w.status == SalesWrite::Status::NeedsAnswer && w.question) {
        if (msg().ask(*w.question) != MsgAnswer::Yes)
            return;
        w = store.remove(famiglia(), s->code, true);
    }
    if (!w.ok()) {
        msg().error(w.message);
        return;
    }
    ui->stato_doc->setText(QString::fromUtf8(kStatoNonEmesso));
    apriDocumento();
}

void Fatture::componiDaLavorazione(const FatturaDaLavorazione& job)
{
    Database* db = archive();
    if (!db)
        return;
    dimenticaDocumento();
    m_daPreventivo = false;
    svuotaRighe();
    if (!job.PREVENTIVO_DA_FATTURARE.isEmpty()) {
        const std::optional<Document> quote = QuoteStore(*db).load(job.PREVENTIVO_DA_FATTURARE);
        if (!quote) {
            msg().error(QString::fromUtf8(kMsgPreventivoNonTrovato));
            return;
        }
        customers::PickedCustomer c =
            customers::pickedByCode(*db, quote->customerCode).value_or(customers::PickedCustomer{});
        c.codice = quote->customerCode;
        c.nome = quote->customerName;
        c.cognome = quote->customerSurname;
        c.indirizzo = quote->customerAddress;
        mostraCliente(c);
        const SalesDocument fromQuote = salesFromQuote(*quote, m_tipo, QDate::currentDate());
        draft().load(fromQuote.doc);
        if (!fromQuote.doc.hourlyRate.trimmed().isEmpty())
            ui->tarif_ora->setText(fromQuote.doc.hourlyRate);
    } else {
        // A maintenance visit: one row with the visit's note and amount at the first rate.
        customers::PickedCustomer c =
            customers::pickedByCode(*db, job.CLIENTE_IMPEGNO).value_or(customers::PickedCustomer{});
        c.codice = job.CLIENTE_IMPEGNO;
        mostraCliente(c);
        Document d;
        d.kind = m_tipo;
        // The visit is billed as an operation without a code: its note at its amount.
        d.rows.push_back(operationRow(QString(), job.NOTE_IMPEGNO, job.IMPORTO_IMPEGNO, draft().slotRates()[0]));
        draft().load(d);
    }
    mostraDocumento(true);
    statoModifica(true);
    DocumentWindow::mostraDocumento();
    ui->sav->setEnabled(true);
}

// ------------------------------------------------------------------ record commands

void Fatture::scegliTipo(DocumentKind kind)
{
    m_tipo = kind;
    m_tipoScelto = true;
    ui->TIPO_DOC->setText(documentTypeText(kind));
    state().TIPO_DOCUMENTO = kind == DocumentKind::Ricevuta ? QStringLiteral("R") : QStringLiteral("F");
    rowsChanged();
}

void Fatture::nuovo()
{
    m_modoAggiorna = false;
    if (!m_tipoScelto)
        msg().info(QStringLiteral("Selezionare il tipo Documento: Fatt. R.F."));
    bool svuota = true;
    if (draft().rowCount() > 0) {
        svuota = msg().askDestructive(QStringLiteral("Il contenuto del documento andrà perso, continuo?"));
        // A delivery note answered No starts from the rows shown; an invoice stays as it was.
        if (!svuota && !ddt())
            return;
    }
    dimenticaDocumento();
    m_daPreventivo = false;
    if (svuota)
        svuotaRighe();
    statoModifica(true);
    if (!svuota)
        rowsChanged();
}

void Fatture::modifica()
{
    if (differita()) {
        statoModifica(true);
        ui->STP->setEnabled(true);
        return;
    }
    // A document copied from a quote is stored as a new one.
    m_modoAggiorna = !m_daPreventivo && !m_codice.isEmpty();
    m_daPreventivo = false;
    statoModifica(true);
    ui->sav->setEnabled(draft().totals().ok());
    ui->anl->setEnabled(false);
}

void Fatture::annulla()
{
    if (draft().rowCount() > 0 && !msg().askDestructive(QStringLiteral("Annullo il documento?")))
        return;
    dimenticaDocumento();
    svuotaRighe();
    statoModifica(false);
    ui->nw->setEnabled(true);
    ui->agg->setEnabled(false);
    ui->STP->setEnabled(false);
    ui->nw->setFocus();
}

SalesDocument Fatture::documentoMostrato() const
{
    SalesDocument d;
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
    d.doc.totalText = draft().hasTotals() && draft().totals().ok() ? draft().totals().totalText() : QString();
    d.companyName = m_cliente.ragioneSociale.trimmed();
    d.fiscalCode = ui->cf->text().trimmed();
    d.vatNumber = ui->piva->text().trimmed();
    d.state = m_stato.isEmpty() ? QString::fromUtf8(kStatoNonEmesso) : m_stato;
    if (differita()) {
        d.doc.name.clear();
        d.deliveryNoteCode = m_codice;
    }
    if (trasporto()) {
        TransportData& t = d.transport;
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
    }
    return d;
}

DocumentSnapshot Fatture::istantanea() const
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

bool Fatture::registra()
{
    Database* db = archive();
    if (!db)
        return false;
    elabora();
    const Totals& totals = draft().totals();
    if (!totals.ok()) {
        msg().error(totals.error);
        return false;
    }
    SalesDocument d = documentoMostrato();
    SalesStore store(*db);
    SalesWrite w;
    if (m_modoAggiorna && !m_codice.isEmpty()) {
        w = store.rewrite(m_codice, d, totals);
    } else {
        for (;;) {
            const QString question = ddt() ? QStringLiteral("Codice DdT") : QStringLiteral("Codice Fattura");
            const std::optional<QString> answer = msg().input(question, question);
            if (!answer)
                return false;
            d.doc.name = *answer;
            w = store.storeNew(d, totals);
            if (w.status != SalesWrite::Status::CodeTaken)
                break;
            msg().show(w.message);
        }
        if (w.status == SalesWrite::Status::EmptyCode)
            return false;
    }
    if (!w.ok()) {
        if (w.row)
            parts().grid->makeCurrent(*w.row);
        msg().error(w.message);
        return false;
    }
    m_codice = w.code;
    m_stato = QString::fromUtf8(kStatoNonEmesso);
    state().ID_DOCUMENTO = m_codice;
    return true;
}

void Fatture::salva()
{
    parts().grid->hideEditor();
    if (!m_tipoScelto) {
        msg().error(QStringLiteral("Attenzione: selezionare il tipo documento!"));
        return;
    }
    state().STAMPA_ESEGUITA = false;
    if (!registra())
        return;   // nothing stored: the window stays in editing with everything typed
    statoMostrato();
    ui->agg->setFocus();
}

void Fatture::stampa()
{
    // Without a printer the print window still saves the document as PDF, which issues it.
    if (!m_tipoScelto) {
        msg().info(QStringLiteral("Prima della stampa selezionare il tipo Documento: Fatt. R.F."));
        return;
    }
    if (m_codice.isEmpty())
        return;
    RichiestaStampa r;
    r.documento = differita() ? RichiestaStampa::Documento::Differita
                  : ddt()     ? RichiestaStampa::Documento::Ddt
                              : RichiestaStampa::Documento::Fattura;
    r.id = m_codice;
    r.dati = datiInStampa();
    state().RICHIESTA_STAMPA = r;
    stampaDocumento(this);
}

void Fatture::duplicato()
{
    if (m_codice.isEmpty())
        return;
    RichiestaStampa r;
    r.documento = RichiestaStampa::Documento::Fattura;
    r.id = m_codice;
    r.duplicato = true;
    r.dati = datiInStampa();
    state().RICHIESTA_STAMPA = r;
    stampaDocumento(this);
}

std::shared_ptr<const DocumentoInStampa> Fatture::datiInStampa() const
{
    auto d = std::make_shared<DocumentoInStampa>();
    d->snapshot = istantanea();
    d->document = documentoMostrato();
    d->totals = draft().totals();
    return d;
}

void Fatture::indietro()
{
    const bool perso = differita() ? draft().rowCount() > 0
                                   : draft().hasTotals() && draft().totals().ok() && draft().totals().total > Decimal(0)
                                         && inModifica();
    if (perso && !msg().askDestructive(QStringLiteral("Il documento andrà perso, continuo?")))
        return;
    // The window starts afresh.
    dimenticaDocumento();
    m_daPreventivo = false;
    m_nomePreventivo.clear();
    m_sceltoDaElenco.clear();
    svuotaRighe();
    svuotaCliente();
    statoModifica(false);
    mostraDocumento(false);
    mostraElenco(Elenco::Nessuno);
}

void Fatture::note()
{
    alternaNote(ui->bnote, ui->cnote, ui->note);
}

// ------------------------------------------------------------------ rows

SalesFamily Fatture::famiglia() const
{
    // The deferred-invoice window lists, opens and deletes delivery notes.
    return trasporto() ? SalesFamily::DeliveryNotes : SalesFamily::Invoices;
}

QString Fatture::testoQuantita(const DocumentRow& row) const
{
    return trasporto() ? deliveryQuantityText(row.quantity) : row.quantityText();
}

std::optional<Decimal> Fatture::aliquotaNuovaRiga(const DocumentRow& row) const
{
    const auto chosen = draft().chosenRate();
    return chosen ? chosen : row.rate;
}

void Fatture::articoloAggiunto(int row)
{
    Database* db = archive();
    if (!db || ddt() || row < 0 || row >= draft().rowCount())
        return;
    const DocumentRow& r = draft().rows()[size_t(row)];
    if (const auto warning = zeroStockWarning(r.description, presentQuantity(*db, r.code))) {
        msg().warning(*warning);
        parts().grid->makeCurrent(row);
        cancellaRiga();
    }
}

QString Fatture::testoCella(int row, RowColumn column, const QString& text)
{
    Database* db = archive();
    if (column != RowColumn::Qt || !db || ddt() || row < 0 || row >= draft().rowCount())
        return text;
    const DocumentRow& r = draft().rows()[size_t(row)];
    const SoldQuantity q = checkSoldQuantity(text, r.description, presentQuantity(*db, r.code));
    if (q.warning)
        msg().warning(*q.warning);
    return q.text;
}

void Fatture::rowsChanged()
{
    if (!inModifica() || differita())
        return;
    ui->sav->setEnabled(draft().totals().ok());
    // What is on screen is no longer what is stored.
    ui->STP->setEnabled(false);
}

void Fatture::totalsShown()
{
    state().RIGHE_DOCUMENTO = draft().rowCount();
}

// ------------------------------------------------------------------ activation and closing

void Fatture::riprendiNuovoCliente()
{
    const auto c = customers::ritiraNuovoCliente(ddt() ? customers::RequestOrigin::Ddt : customers::RequestOrigin::Fatture);
    if (!c)
        return;
    Database* db = archive();
    customers::PickedCustomer p =
        db ? customers::pickedByCode(*db, c->codice).value_or(customers::PickedCustomer{}) : customers::PickedCustomer{};
    p.codice = c->codice;
    p.cognome = c->cognome;
    p.nome = c->nome;
    p.indirizzo = c->indirizzo;
    mostraCliente(p);
    rowsChanged();
}

void Fatture::onActivated()
{
    caricaCataloghi();
    CARICA_COLONNE(this);
    if (ddt())
        state().TIPO_DOCUMENTO = QStringLiteral("T");
    else if (differita())
        state().TIPO_DOCUMENTO = QStringLiteral("D");
    if (m_variante == Variante::Fattura) {
        if (auto job = take(state().FATTURA_DA_LAVORAZIONE)) {
            componiDaLavorazione(*job);
            return;
        }
    }
    riprendiNuovoCliente();
    if (state().STAMPA_ESEGUITA) {
        state().STAMPA_ESEGUITA = false;
        dopoLaStampa();
    }
    if (m_documentoAperto)
        return;   // an open document keeps its date, slot and hourly rate
    ui->DATA_EMISSIONE->setDate(QDate::currentDate());
    ui->DATA_INI_TR->setDate(QDate::currentDate());
    draft().chooseSlot(0);
    ui->totaliIva->setChosenSlot(0);
    ui->stato_doc->setText(QString::fromUtf8(kStatoNonEmesso));
    if (!parameters().texts.tariffaOraria.trimmed().isEmpty())
        ui->tarif_ora->setText(parameters().texts.tariffaOraria);
}

void Fatture::dopoLaStampa()
{
    Database* db = archive();
    if (!db || m_codice.isEmpty())
        return;
    if (differita()) {
        // The deferred invoice is stored now: the window is ready for the next note.
        dimenticaDocumento();
        svuotaRighe();
        statoModifica(false);
        mostraDocumento(false);
        return;
    }
    const std::optional<SalesSummary> s = SalesStore(*db).summary(famiglia(), m_codice);
    if (!s)
        return;
    m_stato = s->state;
    statoMostrato();
}

bool Fatture::queryClose()
{
    return chiusuraConfermata();
}

} // namespace qv
