#include "documents/ui/differite.h"

#include "ui_fatture.h"

#include "documents/deferred.h"
#include "platform/database.h"
#include "platform/messages.h"

namespace qv {

namespace {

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
    mostraFinestraVuota();
}

void Differite::mostraComandi(bool visible)
{
    Ui::Fatture* f = form();
    f->tv->setVisible(visible);
    for (QPushButton* b : {f->agg, f->STP, f->numdoc})
        b->setVisible(visible);
    for (QPushButton* b : {f->nw, f->sav, f->anl})
        b->hide();
}

bool Differite::aperturaConsentita(const QString& code)
{
    // A delivery note already invoiced is invoiced again only when the user says so.
    Database* db = archive();
    const auto q = db ? SalesStore(*db).alreadyInvoicedQuestion(code) : std::nullopt;
    return !q || msg().ask(*q) == MsgAnswer::Yes;
}

void Differite::mostraAperto(const SalesDocument& note)
{
    draft().load(deferredFromDeliveryNote(note).doc);
    prezziDaListino(true);
    mostraDocumentoAperto(true);
    statoModifica(false);
    // The note's own state: an issued note is printed after "Mod./Completa".
    impostaModoAggiorna(false);
    form()->stato_doc->setText(statoDocumento());
    form()->agg->setEnabled(true);
    form()->STP->setEnabled(!isIssuedState(statoDocumento()));
    form()->cnote->setEnabled(true);
    aggiornaSuggerimenti();
}

void Differite::modifica()
{
    statoModifica(true);
    form()->STP->setEnabled(true);
    aggiornaSuggerimenti();
}

QString Differite::motivoStampaDisabilitata() const
{
    if (isIssuedState(statoDocumento()))
        return QStringLiteral("Il DdT è già emesso: premere prima «Mod./Completa».");
    return SalesWindow::motivoStampaDisabilitata();
}

void Differite::completaDocumento(SalesDocument& d) const
{
    d.transport = trasportoMostrato();
    d.deliveryNoteCode = d.doc.name;
    d.doc.name.clear();
}

void Differite::prezziDaListino(bool firstPricing)
{
    Database* db = archive();
    if (!db)
        return;
    const std::vector<DocumentRow>& rows = draft().rows();
    const DeferredPricing p =
        priceFromList(rows, listPrices(*db, rows), firstPricing ? draft().slotRates()[0] : std::optional<Decimal>());
    Document d = draft().document();
    d.rows = p.rows;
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

void Differite::aliquotaRigaScelta(int)
{
    prezziDaListino(false);
}

QString Differite::testoQuantita(const DocumentRow& row) const
{
    return deliveryQuantityText(row.quantity);
}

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
