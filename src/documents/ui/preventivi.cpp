/*
 * Drives the quote window as a step machine over Passo. From Inizio, a new quote goes through Data
 * and Cliente to Composizione, an opened quote goes through ElencoPreventivi, and a quote without
 * addressee jumps straight in. mostraPasso is the one place that shows and hides widgets for each
 * step, while composizione, statoSalvato and statoAnnullato set which record commands are enabled
 * inside composition. Rows and totals live in the DocumentWindow draft; this code fills its head,
 * reads it back through documentoMostrato and writes it through QuoteStore. m_salvataggio and
 * m_nomeSalvato together decide between storing under a new name and rewriting the stored quote.
 */
#include "documents/ui/preventivi.h"

#include "ui_preventivi.h"

#include "documents/printrequest.h"
#include "masterdata/customers/customerstore.h"

#include "documents/ui/documentprint.h"
#include "documents/ui/recordlists.h"
#include "documents/ui/rowgrid.h"
#include "documents/ui/totalspanel.h"
#include "frame/editing/operation.h"
#include "frame/programstate.h"
#include "frame/ui/clicklabel.h"
#include "frame/ui/columnlayout_ui.h"
#include "frame/ui/mainwindow.h"
#include "masterdata/customers/customerstore.h"
#include "masterdata/customers/newcustomerrequest.h"
#include "masterdata/ui/cli_lista.h"
#include "platform/database.h"
#include "platform/messages.h"

#include <QListWidgetItem>

namespace qv {

namespace {

// The main database may be null, and every caller in this file returns early when it is.
Database* archive()
{
    return state().DB_PRINCIPALE;
}

QString dateText(const QDate& d)
{
    // An invalid date gives empty text; the pattern must match the one documentoMostrato parses
    // back.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

Preventivi::Preventivi(QWidget* parent)
    : DocumentWindow(TotalsOptions::quote(), parent)
    , ui(std::make_unique<Ui::Preventivi>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("PREVENTIVI"));
    setWindowTitle(QStringLiteral("Preventivo"));
    // The window registers itself as the current form in the shared program state.
    state().FORM_CORRENTE = this;

    DocumentParts p;
    p.grid = ui->FISCALE;
    p.totals = ui->totaliIva;
    p.articles = ui->Grid_articoli_prev;
    p.articleSearch = ui->TR_ARTICOLI;
    p.priceLists = {ui->l1, ui->l2, ui->l3, ui->l4, ui->l5};
    p.operations = ui->DBGridlav_prev;
    p.addRow = ui->aggiungi;
    p.removeRow = ui->menoriga;
    p.labour = ui->manopera;
    p.hours = ui->ore;
    p.hoursCaption = ui->lblOre;
    p.hourlyRateShown = ui->t_oraria;
    p.hourlyRate = ui->tarif_ora;
    p.discount = ui->sconto_tot;
    // Hands the composition widgets to the base window, which drives rows, totals and catalogues
    // from here on.
    setupComposition(p);

    for (QListWidget* l : {ui->ListA, ui->Listaprev})
        prepareRecordList(l);
    // The five price-list buttons are labelled L1 to L5; k indexes the same array given to
    // setupComposition.
    for (int k = 0; k < 5; ++k)
        p.priceLists[size_t(k)]->setText(QStringLiteral("L%1").arg(k + 1));
    ui->TR_ARTICOLI->setPlaceholderText(
        QStringLiteral("  Digitare parte del codice o della descrizione per trovare l'Articolo"));
    ui->note->setTabChangesFocus(true);

    connect(ui->np, &QPushButton::clicked, this, &Preventivi::nuovoPreventivo);
    connect(ui->ap, &QPushButton::clicked, this, &Preventivi::apriPreventivo);
    connect(ui->senza_cli, &QPushButton::clicked, this, &Preventivi::nuovoSenzaIntestatario);
    connect(ui->ritorno, &QPushButton::clicked, this, &Preventivi::indietro);
    connect(ui->calendario, &QCalendarWidget::clicked, this, &Preventivi::giornoScelto);
    connect(ui->ListA, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { clienteScelto(ui->ListA->row(it)); });
    connect(ui->Listaprev, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { preventivoScelto(ui->Listaprev->row(it)); });
    connect(ui->Listaprev, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { preventivoAperto(ui->Listaprev->row(it)); });
    connect(ui->ncli, &QPushButton::clicked, this, &Preventivi::nuovoCliente);
    connect(ui->clientx, &QPushButton::clicked, this, &Preventivi::elencoClienti);
    connect(ui->nw, &QPushButton::clicked, this, &Preventivi::nuovo);
    connect(ui->sav, &QPushButton::clicked, this, &Preventivi::salva);
    connect(ui->agg, &QPushButton::clicked, this, &Preventivi::modifica);
    connect(ui->anl, &QPushButton::clicked, this, &Preventivi::annulla);
    connect(ui->cancell, &QPushButton::clicked, this, &Preventivi::elimina);
    connect(ui->stp, &QPushButton::clicked, this, &Preventivi::stampa);
    connect(ui->cnote, &QPushButton::clicked, this, &Preventivi::note);
    // Only the user's typing counts: setPlainText while loading or choosing a quote runs without
    // focus on the note, so it does not disable print.
    connect(ui->note, &QPlainTextEdit::textChanged, this, [this] {
        if (ui->note->hasFocus())
            rowsChanged();
    });

    // No record command holds the focus by default: Enter never deletes or drops anything.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    const QLocale italian(QLocale::Italian, QLocale::Italy);
    ui->calendario->setLocale(italian);
    ui->calend->setLocale(italian);
    ui->calend->setDate(QDate::currentDate());
    ui->calendario->setSelectedDate(QDate::currentDate());
    // Starts on Inizio, where only the three start buttons are shown and the lists, composition
    // and record commands are hidden.
    mostraPasso(Passo::Inizio);
}

Preventivi::~Preventivi() = default;

// ------------------------------------------------------------------ steps

void Preventivi::mostraPasso(Passo p)
{
    // m_passo is set first because giornoScelto, indietro and rowsChanged read it to ignore calls
    // made outside their step.
    m_passo = p;
    const bool inizio = p == Passo::Inizio;
    const bool comp = p == Passo::Composizione;
    ui->np->setVisible(inizio);
    ui->ap->setVisible(inizio);
    ui->senza_cli->setVisible(inizio);
    ui->senza_cli->setEnabled(inizio);
    ui->ritorno->setVisible(!inizio);
    ui->trovacoll->setVisible(p == Passo::Data || p == Passo::Cliente || p == Passo::ElencoPreventivi);
    if (p == Passo::Data)
        ui->trovacoll->setText(QStringLiteral("Seleziona la data"));
    else if (p == Passo::Cliente)
        ui->trovacoll->setText(QStringLiteral("Seleziona Cliente (doppio click)"));
    else if (p == Passo::ElencoPreventivi)
        ui->trovacoll->setText(QStringLiteral("Seleziona il preventivo (doppio click)"));
    ui->calendario->setVisible(p == Passo::Data || p == Passo::Cliente);
    ui->elenco->setVisible(p == Passo::Cliente);
    ui->ListA->setVisible(p == Passo::Cliente);
    ui->Listaprev->setVisible(p == Passo::ElencoPreventivi);
    // In the list, the totals panel shows only once a quote has been chosen.
    ui->BASE_TOTALI->setVisible(p == Passo::ElencoPreventivi && !m_nomeScelto.isEmpty());

    ui->bloccoCliente->setVisible(p == Passo::Cliente || comp);
    ui->ncli->setVisible(p == Passo::Cliente);
    for (QWidget* w : {static_cast<QWidget*>(ui->lblCliente), static_cast<QWidget*>(ui->cli_cognome),
                       static_cast<QWidget*>(ui->cli_nome), static_cast<QWidget*>(ui->indir_cli),
                       static_cast<QWidget*>(ui->clientx)})
        w->setVisible(comp);
    ui->composizione->setVisible(comp);
    ui->tv->setVisible(comp);
    // The notes are hidden on leaving composition but not shown on entering it; note() toggles
    // them.
    if (!comp)
        ui->bnote->hide();
    for (QPushButton* b : {ui->nw, ui->sav, ui->agg, ui->anl, ui->stp})
        b->setVisible(comp);
    ui->cancell->setVisible(p == Passo::ElencoPreventivi);
    // Delete also needs a chosen quote; preventivoScelto enables it later.
    ui->cancell->setEnabled(p == Passo::ElencoPreventivi && !m_nomeScelto.isEmpty());
}

void Preventivi::nuovoPreventivo()
{
    m_intestato = true;
    dimenticaPreventivo();
    m_daElenco = false;
    svuotaRighe();
    mostraPasso(Passo::Data);
    ui->calendario->setFocus();
}

void Preventivi::giornoScelto(const QDate& day)
{
    // Calendar clicks count only while picking a date or a customer; in the Cliente step a new day
    // replaces the date and reloads the list.
    if (m_passo != Passo::Data && m_passo != Passo::Cliente)
        return;
    ui->DataPREV->setText(dateText(day));
    ui->elenco->setText(QStringLiteral("Elenco Clienti"));
    m_daElenco = false;
    riempiElencoClienti();
    mostraPasso(Passo::Cliente);
}

void Preventivi::riempiElencoClienti()
{
    ui->ListA->clear();
    m_clienti.clear();
    Database* db = archive();
    if (!db)
        return;
    // A failed query shows its error and leaves both the list and m_clienti empty.
    const SqlRows rows = customers::pickerRows(*db, customers::PickerOrder::Table);
    if (!rows.ok) {
        msg().error(rows.error);
        return;
    }
    m_clienti.reserve(rows.rows.size());
    for (const QVariantList& r : rows.rows)
        m_clienti.push_back(customers::pickedFromRow(r));
    // m_clienti and the list lines are filled from the same vector, so recordOfLine can map a
    // clicked line back to its record.
    fillRecordList(ui->ListA, m_clienti, [](const customers::PickedCustomer& c) {
        return quoteCustomerLine(c.codice, c.cognome, c.nome, c.indirizzo, c.ragioneSociale);
    });
}

void Preventivi::clienteScelto(int line)
{
    const customers::PickedCustomer* picked = recordOfLine(ui->ListA, line, m_clienti);
    if (!picked)
        return;
    const customers::PickedCustomer c = *picked;
    applicaCliente(c.codice, c.cognome, c.nome, c.indirizzo);

    // The customer's preset discount, and whether to keep it.
    customers::DocumentCustomerBoxes boxes;
    // copyCustomer yields the customer's preset discount and may return a question; answering no
    // clears the discount, so both the box and the draft get empty text.
    const customers::PickResult r =
        customers::copyCustomer(c, boxes, true, customers::presetDiscounts(parameters()));
    QString discount = r.boxes.sconto_tot;
    if (!r.discountQuestion.isEmpty() && !msg().askYesNo(r.discountQuestion))
        discount.clear();
    ui->sconto_tot->setText(discount);
    draft().setCustomerDiscount(discount);

    // A customer picked here always starts a new quote, so the first save asks for a name.
    m_salvataggio = Salvataggio::Nuovo;
    m_daElenco = false;
    mostraPasso(Passo::Composizione);
    composizione();
}

void Preventivi::applicaCliente(const QString& code, const QString& surname, const QString& name,
                                const QString& address)
{
    Document& h = draft().head();
    // The values are trimmed once and the same trimmed text goes to the draft head and to the
    // screen.
    h.customerCode = code.trimmed();
    h.customerSurname = surname.trimmed();
    h.customerName = name.trimmed();
    h.customerAddress = address.trimmed();
    ui->cli_cognome->setText(h.customerSurname);
    ui->cli_nome->setText(h.customerName);
    ui->indir_cli->setText(h.customerAddress);
}

void Preventivi::nuovoSenzaIntestatario()
{
    m_intestato = false;
    dimenticaPreventivo();
    m_daElenco = false;
    svuotaRighe();
    // A quote without addressee has no customer: nothing of the previous quote's stays.
    applicaCliente(QString(), QString(), QString(), QString());
    ui->sconto_tot->clear();
    draft().setCustomerDiscount(QString());
    // Dated today, since this path skips the calendar step.
    ui->DataPREV->setText(dateText(QDate::currentDate()));
    mostraPasso(Passo::Composizione);
    composizione();
}

void Preventivi::apriPreventivo()
{
    m_intestato = true;
    // Nothing is chosen yet, so mostraPasso keeps delete disabled and the totals panel hidden.
    m_preventivoAperto = false;
    m_nomeScelto.clear();
    svuotaRighe();
    riempiElencoPreventivi();
    mostraPasso(Passo::ElencoPreventivi);
    ui->Listaprev->setFocus();
}

void Preventivi::riempiElencoPreventivi()
{
    ui->Listaprev->clear();
    m_preventivi.clear();
    Database* db = archive();
    if (!db)
        return;
    m_preventivi = QuoteStore(*db).list();
    fillRecordList(ui->Listaprev, m_preventivi, [](const QuoteSummary& q) { return quoteListLine(q); });
}

void Preventivi::preventivoScelto(int line)
{
    const QuoteSummary* chosen = recordOfLine(ui->Listaprev, line, m_preventivi);
    if (!chosen)
        return;
    const QuoteSummary& q = *chosen;
    // A single click only previews: it marks the quote for delete or open without loading its rows
    // into the draft.
    m_nomeScelto = q.name;
    m_salvataggio = Salvataggio::Riscrivi;
    showQuoteSummary(this, q);
    ui->note->setPlainText(q.notes);
    ui->sconto_tot->setText(q.customerDiscount);
    ui->BASE_TOTALI->show();
    ui->cancell->setEnabled(true);
}

void Preventivi::preventivoAperto(int line)
{
    // Reuses the single-click path to set m_nomeScelto; a quote gone from the store shows an error
    // and reloads the list.
    preventivoScelto(line);
    Database* db = archive();
    if (!db || m_nomeScelto.isEmpty())
        return;
    const std::optional<Document> doc = QuoteStore(*db).load(m_nomeScelto);
    if (!doc) {
        msg().error(QString::fromUtf8(kMsgPreventivoNonTrovato));
        riempiElencoPreventivi();
        return;
    }
    m_preventivoAperto = true;
    m_daElenco = true;
    m_salvataggio = Salvataggio::Riscrivi;
    m_nomeSalvato = doc->name;
    draft().load(*doc);
    mostraTesta(*doc);
    mostraPasso(Passo::Composizione);
    composizione();
    ui->anl->setEnabled(false);
    // A stored quote just opened is printed as it is stored.
    ui->stp->setEnabled(true);
    // Save is enabled at once here, while composizione leaves it to rowsChanged.
    ui->sav->setEnabled(true);
}

void Preventivi::mostraTesta(const Document& d)
{
    applicaCliente(d.customerCode, d.customerSurname, d.customerName, d.customerAddress);
    ui->DataPREV->setText(dateText(d.date));
    // An invalid delivery date leaves the calendar on the date it already shows.
    if (d.deliveryDate.isValid())
        ui->calend->setDate(d.deliveryDate);
    ui->tarif_ora->setText(d.hourlyRate);
    // The same rate fills both the editable box and the shown rate.
    ui->t_oraria->setText(d.hourlyRate);
    ui->sconto_tot->setText(d.customerDiscount);
    ui->note->setPlainText(d.notes);
    mostraDocumento();
}

void Preventivi::indietro()
{
    ui->FISCALE->hideEditor();
    if (m_passo == Passo::Composizione) {
        // Leaving composition drops what is on screen: an opened quote, or rows not stored yet.
        const bool lavoro = operazioneInCorso(this) && (m_preventivoAperto || draft().rowCount() > 0);
        if (lavoro && !msg().askDestructive(QStringLiteral("Annullo il preventivo corrente?")))
            return;
        svuotaRighe();
        impostaModifica(false);
        dimenticaPreventivo();
        ui->bnote->hide();
        ui->cnote->setText(QStringLiteral("Note"));
        // Goes back to the step that led here: the refreshed quote list for an opened quote,
        // otherwise the date step.
        if (m_daElenco) {
            m_nomeScelto.clear();
            riempiElencoPreventivi();
            mostraPasso(Passo::ElencoPreventivi);
        } else {
            mostraPasso(Passo::Data);
        }
        return;
    }
    // Cliente goes back to Data; from Data or the quote list the window returns to Inizio,
    // dropping any chosen quote.
    if (m_passo == Passo::Cliente) {
        mostraPasso(Passo::Data);
        return;
    }
    m_nomeScelto.clear();
    mostraPasso(Passo::Inizio);
}

void Preventivi::nuovoCliente()
{
    // The request carries this window's origin, so riprendiNuovoCliente, on a later activation,
    // collects only a customer created for quotes.
    customers::chiediNuovoCliente(customers::RequestOrigin::Preventivi);
    ui->ncli->hide();
    if (MainWindow* mw = MainWindow::instance())
        mw->openWindow(QStringLiteral("Clienti"));
}

void Preventivi::riprendiNuovoCliente()
{
    // With nothing pending it returns at once; otherwise the new customer's quote starts
    // composing, dated today if no date was picked.
    const auto c = customers::ritiraNuovoCliente(customers::RequestOrigin::Preventivi);
    if (!c)
        return;
    applicaCliente(c->codice, c->cognome, c->nome, c->indirizzo);
    ui->trovacoll->clear();
    m_salvataggio = Salvataggio::Nuovo;
    m_daElenco = false;
    if (ui->DataPREV->text().isEmpty())
        ui->DataPREV->setText(dateText(QDate::currentDate()));
    mostraPasso(Passo::Composizione);
    composizione();
}

void Preventivi::elencoClienti()
{
    CliLista picker(this);
    // The lambda captures picker and locals by reference, which stay alive while exec runs the
    // dialog.
    connect(&picker, &CliLista::clienteScelto, this, [&](const customers::PickedCustomer& c) {
        applicaCliente(c.codice, c.cognome, c.nome, c.indirizzo);
        customers::DocumentCustomerBoxes boxes;
        customers::PickResult r = customers::copyCustomer(c, boxes, true, picker.sconti());
        if (!r.discountQuestion.isEmpty() && !msg().askYesNo(r.discountQuestion))
            r.boxes.sconto_tot.clear();
        ui->sconto_tot->setText(r.boxes.sconto_tot);
        draft().setCustomerDiscount(r.boxes.sconto_tot);
        mostraDocumento();
        rowsChanged();
    });
    // The old discount is cleared on screen before the dialog, so closing the picker without a
    // choice leaves the box empty.
    ui->sconto_tot->clear();
    picker.exec();
}

// ------------------------------------------------------------------ composition sub-states

void Preventivi::impostaModifica(bool editing)
{
    // Marks whether this window has an edit in progress, which indietro, nuovo and rowsChanged
    // check through operazioneInCorso.
    if (editing)
        iniziaOperazione(this);
    else
        terminaOperazione(this);
}

void Preventivi::bloccaCampi(bool locked)
{
    // Locks the head fields and the four VAT slot labels while the quote is stored and not being
    // edited.
    for (QLineEdit* b : {ui->tarif_ora, ui->sconto_tot, ui->ore})
        b->setReadOnly(locked);
    ui->note->setReadOnly(locked);
    ui->calend->setReadOnly(locked);
    for (ClickLabel* l : {ui->totaliIva->slotLabel(0), ui->totaliIva->slotLabel(1), ui->totaliIva->slotLabel(2),
                          ui->totaliIva->slotLabel(3)})
        l->setEnabled(!locked);
}

void Preventivi::composizione()
{
    impostaModifica(true);
    abilitaComposizione(true);
    bloccaCampi(false);
    ui->cnote->setEnabled(true);
    ui->nw->setEnabled(true);
    // Save and print start disabled; rowsChanged enables save once the totals compute.
    ui->sav->setEnabled(false);
    ui->agg->setEnabled(false);
    ui->anl->setEnabled(true);
    ui->stp->setEnabled(false);
    ui->clientx->setEnabled(true);
    mostraDocumento();
}

void Preventivi::statoSalvato()
{
    impostaModifica(false);
    abilitaComposizione(false);
    bloccaCampi(true);
    ui->bnote->hide();
    ui->cnote->setText(QStringLiteral("Note"));
    ui->cnote->setEnabled(false);
    ui->sav->setEnabled(false);
    ui->anl->setEnabled(false);
    ui->agg->setEnabled(true);
    ui->nw->setEnabled(true);
    ui->stp->setEnabled(true);
    ui->clientx->setEnabled(false);
    ui->agg->setFocus();
}

void Preventivi::statoAnnullato()
{
    impostaModifica(false);
    abilitaComposizione(false);
    bloccaCampi(true);
    ui->bnote->hide();
    ui->cnote->setText(QStringLiteral("Note"));
    ui->cnote->setEnabled(false);
    for (QPushButton* b : {ui->sav, ui->agg, ui->anl, ui->stp})
        b->setEnabled(false);
    ui->nw->setEnabled(true);
    ui->clientx->setEnabled(false);
    ui->nw->setFocus();
}

void Preventivi::dimenticaPreventivo()
{
    m_salvataggio = Salvataggio::Nuovo;
    m_preventivoAperto = false;
    m_nomeSalvato.clear();
}

void Preventivi::rowsChanged()
{
    // Ignored outside composition or with no edit in progress, as after statoSalvato has locked
    // the fields.
    if (m_passo != Passo::Composizione || !operazioneInCorso(this))
        return;
    ui->sav->setEnabled(draft().totals().ok());
    // What is on screen is no longer what is stored: it prints once it is stored again.
    ui->stp->setEnabled(false);
}

// ------------------------------------------------------------------ record commands

void Preventivi::nuovo()
{
    // Asks only when rows exist and an edit is in progress; an empty or stored quote is dropped
    // without a question.
    if (draft().rowCount() > 0 && operazioneInCorso(this)
        && !msg().askDestructive(QStringLiteral("L'attuale lavoro andrà perso, continuo?")))
        return;
    dimenticaPreventivo();
    svuotaRighe();
    composizione();
    ui->nw->setEnabled(false);
}

void Preventivi::annulla()
{
    // Asks for confirmation only when the draft has rows.
    if (draft().rowCount() > 0 && !msg().askDestructive(QStringLiteral("Annullo il documento?")))
        return;
    dimenticaPreventivo();
    svuotaRighe();
    statoAnnullato();
}

Document Preventivi::documentoMostrato() const
{
    // Rows come from the draft, but the head fields are read from the widgets, so the result
    // matches what is typed even before a store; unparsable date text gives an invalid QDate.
    Document d = draft().document();
    d.kind = DocumentKind::Preventivo;
    d.name = m_nomeSalvato;
    d.date = QDate::fromString(ui->DataPREV->text(), QStringLiteral("dd/MM/yyyy"));
    d.deliveryDate = ui->calend->date();
    d.notes = ui->note->toPlainText();
    d.customerDiscount = ui->sconto_tot->text();
    d.hourlyRate = ui->tarif_ora->text();
    // totalText stays empty when the draft has no totals or they failed.
    d.totalText = draft().hasTotals() && draft().totals().ok() ? draft().totals().totalText() : QString();
    return d;
}

bool Preventivi::registra()
{
    Database* db = archive();
    if (!db)
        return false;
    // The discount typed is the one stored: it is applied before the rows are written.
    if (const QString why = draft().setCustomerDiscount(ui->sconto_tot->text()); !why.isEmpty()) {
        msg().error(why);
        ui->sconto_tot->setFocus();
        return false;
    }
    // The totals are recomputed with the new discount before they are checked.
    mostraDocumento();
    const Totals& totals = draft().totals();
    if (!totals.ok()) {
        msg().error(totals.error);
        return false;
    }
    Document d = documentoMostrato();
    QuoteStore store(*db);
    QuoteWrite w;
    // Rewriting needs both the mode and a stored name; otherwise a name is asked for until one is
    // not taken.
    if (m_salvataggio == Salvataggio::Riscrivi && !m_nomeSalvato.isEmpty()) {
        w = store.rewrite(m_nomeSalvato, d, totals);
    } else {
        for (;;) {
            const std::optional<QString> answer =
                msg().input(QStringLiteral("Nome preventivo"), QStringLiteral("Nome preventivo"));
            // Cancelling the name dialog stores nothing.
            if (!answer)
                return false;
            d.name = *answer;
            w = store.storeNew(d, totals);
            // NameTaken shows its message and asks again; any other status ends the loop.
            if (w.status != QuoteWrite::Status::NameTaken)
                break;
            msg().show(w.message);
        }
        // EmptyName returns without the error shown for other failures.
        if (w.status == QuoteWrite::Status::EmptyName)
            return false;
    }
    if (!w.ok()) {
        msg().error(w.message);
        return false;
    }
    // The name returned becomes the one rewritten from now on, so the next save overwrites instead
    // of asking.
    m_nomeSalvato = w.name;
    m_salvataggio = Salvataggio::Riscrivi;
    return true;
}

void Preventivi::salva()
{
    ui->FISCALE->hideEditor();
    if (!registra())
        return;   // nothing stored: the window stays as it was, with everything typed
    statoSalvato();
}

void Preventivi::modifica()
{
    // modifica always rewrites the stored quote, and new and cancel stay off while editing it.
    m_salvataggio = Salvataggio::Riscrivi;
    composizione();
    ui->nw->setEnabled(false);
    ui->anl->setEnabled(false);
    ui->sav->setEnabled(true);
}

void Preventivi::elimina()
{
    Database* db = archive();
    if (!db || m_nomeScelto.isEmpty())
        return;
    QuoteStore store(*db);
    // The summary is read again so the question describes the quote as stored now; if it has
    // vanished, the list is refreshed instead.
    const auto summary = store.summary(m_nomeScelto);
    if (!summary) {
        msg().error(QString::fromUtf8(kMsgPreventivoNonTrovato));
        riempiElencoPreventivi();
        return;
    }
    if (!msg().askDestructive(quoteDeleteQuestion(*summary)))
        return;
    const QuoteWrite w = store.remove(m_nomeScelto);
    if (!w.ok()) {
        msg().error(w.message);
        return;
    }
    m_nomeScelto.clear();
    ui->BASE_TOTALI->hide();
    riempiElencoPreventivi();
    ui->cancell->setEnabled(false);
}

void Preventivi::stampa()
{
    // Without a printer the print window still saves the quote as PDF.
    if (m_nomeSalvato.isEmpty())
        return;
    // Prints only a stored quote, identified by its name, with its data as shown on screen.
    RichiestaStampa r;
    r.id = m_nomeSalvato;
    r.dati = datiInStampa();
    stampaDocumento(this, r);
}

std::shared_ptr<const DocumentoInStampa> Preventivi::datiInStampa() const
{
    auto d = std::make_shared<DocumentoInStampa>();
    SalesDocument q;
    q.doc = documentoMostrato();
    // The customer printed is the quote's own, read again from its record at every print.
    CustomerBlock c;
    c.code = q.doc.customerCode.trimmed();
    c.name = q.doc.customerName.trimmed();
    c.surname = q.doc.customerSurname.trimmed();
    c.address = q.doc.customerAddress.trimmed();
    // Without a database or a code, the names stored on the quote are printed; a found record
    // replaces them and adds company, town and tax fields.
    if (Database* db = archive(); db && !c.code.isEmpty()) {
        if (const auto r = customers::pickedByCode(*db, c.code)) {
            c.name = r->nome.trimmed();
            c.surname = r->cognome.trimmed();
            c.companyName = r->ragioneSociale.trimmed();
            c.address = r->indirizzo.trimmed();
            c.postalCode = r->cap.trimmed();
            c.town = r->citta.trimmed();
            c.province = r->prov.trimmed();
            c.fiscalCode = r->cf.trimmed();
            c.vatNumber = r->piva.trimmed();
        }
    }
    d->snapshot = makeSnapshot(q, c, draft().totals(), draft().slotRates());
    d->document = q;
    d->totals = draft().totals();
    d->quoteHeading = m_intestato;
    d->deliveryDate = ui->calend->date();
    return d;
}

void Preventivi::note()
{
    // Opening the notes enables save, since the notes can then be changed.
    if (!ui->bnote->isVisible())
        ui->sav->setEnabled(true);
    alternaNote(ui->bnote, ui->cnote, ui->note);
}

// ------------------------------------------------------------------ activation and closing

void Preventivi::onActivated()
{
    caricaCataloghi();
    CARICA_COLONNE(this);
    // Picks up a customer created in the Clienti window after nuovoCliente.
    riprendiNuovoCliente();
    if (m_passo == Passo::Composizione)
        return;   // an open quote keeps its delivery date, slot and hourly rate
    // Outside composition, the window resets to today, to VAT slot 0 and, when the parameter is
    // set, to its hourly rate in both the box and the draft head.
    ui->calend->setDate(QDate::currentDate());
    ui->calendario->setSelectedDate(QDate::currentDate());
    ui->nw->setEnabled(true);
    draft().chooseSlot(0);
    ui->totaliIva->setChosenSlot(0);
    if (!parameters().texts.tariffaOraria.trimmed().isEmpty()) {
        ui->tarif_ora->setText(parameters().texts.tariffaOraria);
        draft().head().hourlyRate = parameters().texts.tariffaOraria;
    }
}

bool Preventivi::queryClose()
{
    return chiusuraConfermata();
}

} // namespace qv
