/*
 * Drives the deferred-invoice window: it opens a stored delivery note through the SalesWindow
 * steps, turns it into an invoice draft, prices its rows from the list, and lets further issued
 * notes of the same customer join that draft. m_note holds the notes being billed, with the opened
 * one first. mostraAperto refills it, aggiungiDdt grows it, and mostraComandi empties it when the
 * commands are hidden. completaDocumento copies m_note into the document handed to printing, and
 * dopoEmissione clears the window once the invoice is issued.
 */
#include "documents/ui/differite.h"

#include "ui_fatture.h"

#include "documents/deferred.h"
#include "platform/database.h"
#include "platform/messages.h"

#include <QPushButton>

#include <algorithm>

namespace qv {

namespace {

// Setup handed to SalesWindow: the kind is fixed to the deferred invoice and flagged as already
// chosen, and customers are requested with the invoices' origin.
SalesWindowSetup deferredInvoiceSetup()
{
    SalesWindowSetup s;
    s.objectName = QStringLiteral("differite");
    s.title = QStringLiteral("Fatt.Differite");
    s.heading = QStringLiteral("Fattura differita");
    s.kind = DocumentKind::FatturaDifferita;
    s.kindChosen = true;
    // The window lists, opens and deletes delivery notes.
    s.family = SalesFamily::DeliveryNotes;
    s.documentListCaption = QStringLiteral("Elenco Documenti ddt");
    s.codeQuestion = QStringLiteral("Codice Fattura");
    s.customerOrigin = customers::RequestOrigin::Fatture;
    s.marksArticleRates = true;
    return s;
}

} // namespace

// Hides the parts used to compose rows by hand and adds an "Aggiungi DdT" button, placed right
// after af in the list commands and next in the tab order.
Differite::Differite(QWidget* parent)
    : SalesWindow(deferredInvoiceSetup(), parent)
{
    Ui::Fatture* f = form();
    // The rows come from the delivery note: no catalogues, no row commands, no store.
    for (QWidget* x : std::initializer_list<QWidget*>{
             f->NF, f->fp, f->lblArticoli, f->TR_ARTICOLI, f->Grid_articoli, f->l1, f->l2, f->l3, f->l4,
             f->l5, f->lblOperazioni, f->DBGridlav, f->aggiungi, f->menoriga, f->manopera, f->lblTarif,
             f->tarif_ora, f->TIPO_DOC, f->Option1, f->Option2, f->ncli, f->clientx, f->duplo})
        x->setVisible(false);
    f->af->setText(QStringLiteral("Componi da DdT"));
    f->lblStato->setText(QStringLiteral("Il Ddt è:"));
    f->lblDataIni->setText(QStringLiteral("Data documento"));
    f->la_valuta->setText(QStringLiteral("Euro"));
    // Built in code rather than in the form, with the window as its parent.
    m_aggiungiDdt = new QPushButton(QStringLiteral("Aggiungi DdT"), this);
    m_aggiungiDdt->setObjectName(QStringLiteral("aggiungiDdt"));
    f->listCmdLayout->insertWidget(f->listCmdLayout->indexOf(f->af) + 1, m_aggiungiDdt);
    QWidget::setTabOrder(f->af, m_aggiungiDdt);
    connect(m_aggiungiDdt, &QPushButton::clicked, this, &Differite::aggiungiDdt);
    mostraFinestraVuota();
}

void Differite::mostraComandi(bool visible)
{
    Ui::Fatture* f = form();
    f->tv->setVisible(visible);
    for (QPushButton* b : {f->agg, f->STP, f->numdoc})
        b->setVisible(visible);
    // New, save and cancel stay hidden in either case, because this invoice is stored only when
    // issued.
    for (QPushButton* b : {f->nw, f->sav, f->anl})
        b->hide();
    // Hiding the commands ends the composition: the billed notes are forgotten, which also
    // disables Aggiungi DdT below.
    if (!visible)
        m_note.clear();
    // Further issued notes join an invoice being composed from an issued note, until it is issued.
    const bool open = visible && !m_note.empty();
    // Enabled only when the commands are shown, a note is held and that first note is issued; for
    // example, a just-opened note that is not issued leaves the button disabled with the first
    // tool tip.
    m_aggiungiDdt->setEnabled(open && m_note.front().issued());
    // No tool tip while enabled; otherwise the text names the condition that failed: an open note
    // that is not issued, or no note open.
    m_aggiungiDdt->setToolTip(
        m_aggiungiDdt->isEnabled() ? QString()
        : open ? QStringLiteral("Il DdT aperto non è emesso: si fatturano insieme solo DdT emessi.")
               : QStringLiteral("Aprire prima un DdT emesso con «Componi da DdT»: vi si aggiungono altri DdT emessi "
                                "dello stesso cliente."));
}

// With no archive there is no question and the note opens. Otherwise, a returned question is asked
// and only Yes lets the note open.
bool Differite::aperturaConsentita(const QString& code)
{
    // A delivery note already invoiced is invoiced again only when the user says so.
    Database* db = archive();
    const auto q = db ? SalesStore(*db).alreadyInvoicedQuestion(code) : std::nullopt;
    return !q || msg().ask(*q) == MsgAnswer::Yes;
}

void Differite::mostraAperto(const SalesDocument& note)
{
    // Opening resets the billed notes to this one alone, dropping any that were added before.
    m_note = {note};
    // The draft gets the note converted to an invoice; the first pricing then sets list prices and
    // the first slot rate.
    draft().load(deferredFromDeliveryNote(note).doc);
    prezziDaListino(true);
    mostraDocumentoAperto(true);
    statoModifica(false);
    // The note's own state: an issued note is printed after "Mod./Completa".
    impostaModoAggiorna(false);
    form()->stato_doc->setText(statoDocumento());
    form()->agg->setEnabled(true);
    // Printing starts disabled for an issued note; modifica enables it again.
    form()->STP->setEnabled(!isIssuedState(statoDocumento()));
    form()->cnote->setEnabled(true);
    aggiornaSuggerimenti();
}

// "Mod./Completa": enters editing and re-enables printing, which mostraAperto disabled for an
// issued note.
void Differite::modifica()
{
    statoModifica(true);
    form()->STP->setEnabled(true);
    aggiornaSuggerimenti();
}

// The issued-note reason comes before the base reasons, matching the STP state set in
// mostraAperto.
QString Differite::motivoStampaDisabilitata() const
{
    if (isIssuedState(statoDocumento()))
        return QStringLiteral("Il DdT è già emesso: premere prima «Mod./Completa».");
    return SalesWindow::motivoStampaDisabilitata();
}

// The draft's name moves to deliveryNoteCode and is cleared; every billed note is listed with
// code, number and date, and the first note's number becomes deliveryNoteNumber.
void Differite::completaDocumento(SalesDocument& d) const
{
    d.transport = trasportoMostrato();
    d.deliveryNoteCode = d.doc.name;
    d.doc.name.clear();
    // Cleared first, so a second call does not list the notes twice.
    d.deliveryNotes.clear();
    for (const SalesDocument& n : m_note)
        d.deliveryNotes.push_back({salesCode(n.doc.name), n.number, n.doc.date});
    if (!m_note.empty())
        d.deliveryNoteNumber = m_note.front().number;
}

// Returns an empty list when there is no archive or no opened note.
std::vector<SalesSummary> Differite::ddtAggiungibili()
{
    std::vector<SalesSummary> out;
    Database* db = archive();
    if (!db || m_note.empty())
        return out;
    SalesStore store(*db);
    // The opened note's customer, trimmed; the comparison below ignores case, so a note with "c01
    // " matches a listed "C01".
    const QString customer = m_note.front().doc.customerCode.trimmed();
    for (const SalesSummary& s : store.deliveryNoteList()) {
        const bool billedHere = std::any_of(m_note.begin(), m_note.end(), [&](const SalesDocument& n) {
            return salesCode(n.doc.name).compare(s.code, Qt::CaseInsensitive) == 0;
        });
        // A candidate must be issued, not already in m_note, of the same customer, and have no
        // stored invoice.
        if (s.issued() && !billedHere && s.customerCode.compare(customer, Qt::CaseInsensitive) == 0
            && store.invoicesOfDeliveryNote(s.code).empty())
            out.push_back(s);
    }
    return out;
}

void Differite::aggiungiDdt()
{
    Database* db = archive();
    if (!db || m_note.empty())
        return;
    const std::vector<SalesSummary> candidates = ddtAggiungibili();
    if (candidates.empty()) {
        msg().info(QStringLiteral("Non ci sono altri DdT emessi e non ancora fatturati di questo cliente."),
                   QStringLiteral("Aggiungi DdT"));
        return;
    }
    QStringList lines;
    for (const SalesSummary& s : candidates)
        lines << QStringLiteral("%1   DdT %2").arg(s.code, deliveryNoteReference({s.code, s.number, s.date}));
    // The typed code defaults to the first candidate; it is not matched against the list, only
    // checked by the already-invoiced question and by loading.
    const auto typed = msg().input(QStringLiteral("DdT emessi di questo cliente non ancora fatturati:\n%1\n\n"
                                                  "Codice del DdT da aggiungere:")
                                       .arg(lines.join(QLatin1Char('\n'))),
                                   QStringLiteral("Aggiungi DdT"), candidates.front().code);
    // Cancel, or a code that salesCode turns empty, stops here.
    if (!typed || salesCode(*typed).isEmpty())
        return;
    const QString code = salesCode(*typed);
    SalesStore store(*db);
    if (const auto q = store.alreadyInvoicedQuestion(code); q && msg().ask(*q) != MsgAnswer::Yes)
        return;
    const auto note = store.load(SalesFamily::DeliveryNotes, code);
    if (!note) {
        msg().warning(QString::fromUtf8(kMsgDocumentoNonTrovato), QStringLiteral("Aggiungi DdT"));
        return;
    }
    // Combined on a copy: m_note changes only once the invoice is built, so a failure leaves the
    // notes and the draft as they were.
    std::vector<SalesDocument> notes = m_note;
    notes.push_back(*note);
    const DeferredFromNotes made = deferredFromDeliveryNotes(notes);
    if (!made.invoice) {
        msg().warning(made.error, QStringLiteral("Aggiungi DdT"));
        return;
    }
    // The rows of the notes already billed keep the prices and rates the user gave them; with
    // the second note, the first one's rows move under their group's heading.
    const std::vector<DocumentRow> before = draft().rows();
    // For example, with one note of rows A and B the new rows are [heading 1, A, B, heading 2, …],
    // so before[0] lands on index 1. With two or more notes the headings are already there and the
    // offset is 0.
    const size_t shift = m_note.size() == 1 ? 1 : 0;
    m_note = std::move(notes);
    // Only the rows are replaced; the rest of the draft's document stays.
    Document d = draft().document();
    d.rows = made.invoice->doc.rows;
    draft().load(d);
    // The first pricing resets every row, including the new note's; the loop then restores the
    // earlier rows' price, rate and discount.
    prezziDaListino(true);
    d = draft().document();
    // Stops at whichever ends first: the old rows or the shifted new rows.
    for (size_t i = 0; i < before.size() && i + shift < d.rows.size(); ++i) {
        DocumentRow& r = d.rows[i + shift];
        r.unitPrice = before[i].unitPrice;
        r.rate = before[i].rate;
        r.discount = before[i].discount;
    }
    draft().load(d);
    DocumentWindow::mostraDocumento();
}

void Differite::prezziDaListino(bool firstPricing)
{
    Database* db = archive();
    if (!db)
        return;
    const std::vector<DocumentRow>& rows = draft().rows();
    // A first pricing passes the first slot's rate; a later one passes none.
    const DeferredPricing p =
        priceFromList(rows, listPrices(*db, rows), firstPricing ? draft().slotRates()[0] : std::optional<Decimal>());
    Document d = draft().document();
    d.rows = p.rows;
    // Only on the first pricing and with the aliquotaArticolo parameter: an article with its own
    // rate gets the rate aliquotaProposta returns for it, and a row whose article has none keeps
    // the rate from the list pricing.
    if (firstPricing && parameters().aliquotaArticolo) {
        for (DocumentRow& r : d.rows) {
            DocumentRow own = r;
            own.rate = aliquotaArticolo(r.code);
            if (own.rate)
                r.rate = aliquotaProposta(own);
        }
    }
    draft().load(d);
    DocumentWindow::mostraDocumento();
}

// A rate chosen on a row reprices every row from the list, without the first slot's rate and
// without the per-article pass.
void Differite::aliquotaRigaScelta(int)
{
    prezziDaListino(false);
}

QString Differite::testoQuantita(const DocumentRow& row) const
{
    // the row naming a note in an invoice of several notes has no quantity
    if (row.code.trimmed().isEmpty() && row.quantity == Decimal(0))
        return {};
    return deliveryQuantityText(row.quantity);
}

// Only the quantity column goes through quantitaControllata; other cells pass unchanged.
QString Differite::testoCella(int row, RowColumn column, const QString& text)
{
    return column == RowColumn::Qt ? quantitaControllata(row, text) : text;
}

void Differite::dopoEmissione()
{
    // The deferred invoice is stored now: the window is ready for the next note.
    dimenticaDocumento();
    svuotaRighe();
    statoModifica(false);
    mostraDocumentoAperto(false);
}

} // namespace qv
