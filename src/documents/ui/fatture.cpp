/*
 * Specialises the shared sales window for invoices and tax receipts. invoiceSetup fills the
 * settings the base constructor needs, and the overrides answer the base window's hooks for the
 * customer list, the opened document, the command bar and the row grid. The customer list gains a
 * leading line that composes an anonymous receipt, and the two radio buttons switch the kind
 * between Fattura and Ricevuta. componiDaLavorazione builds a draft either from a stored quote or
 * from one visit row, then enters the editing state. duplicato reprints a stored document with the
 * duplicate flag set.
 */
#include "documents/ui/fatture.h"

#include "documents/printrequest.h"

#include "ui_fatture.h"

#include "documents/rowsources.h"
#include "documents/ui/documentprint.h"
#include "documents/ui/recordlists.h"
#include "documents/ui/rowgrid.h"
#include "frame/programstate.h"
#include "masterdata/customers/customerstore.h"
#include "platform/database.h"
#include "platform/messages.h"

#include <QListWidgetItem>

namespace qv {

namespace {

const char* const kRigaRicevutaAnonima = "(nessun cliente: ricevuta fiscale anonima)";

// Built before the base constructor runs, so it only fills plain values and cannot reach the form;
// the window starts on the Fattura kind.
SalesWindowSetup invoiceSetup()
{
    SalesWindowSetup s;
    s.objectName = QStringLiteral("fatture");
    s.title = QStringLiteral("Fatture");
    s.heading = QStringLiteral("Composizione fatture");
    s.kind = DocumentKind::Fattura;
    s.kindChosen = false;
    s.family = SalesFamily::Invoices;
    s.documentListCaption = QStringLiteral("Elenco Documenti fatt/ddt");
    s.codeQuestion = QStringLiteral("Codice Fattura");
    s.customerOrigin = customers::RequestOrigin::Fatture;
    s.marksArticleRates = true;
    s.duplicates = true;
    return s;
}

} // namespace

Fatture::Fatture(QWidget* parent)
    : SalesWindow(invoiceSetup(), parent)
{
    Ui::Fatture* f = form();
    f->trasporto->hide();
    connect(f->duplo, &QPushButton::clicked, this, &Fatture::duplicato);
    connect(f->Option1, &QRadioButton::clicked, this, [this] { scegliTipo(DocumentKind::Fattura); });
    connect(f->Option2, &QRadioButton::clicked, this, [this] { scegliTipo(DocumentKind::Ricevuta); });
    // Called last, after every signal is connected, so the window opens empty.
    mostraFinestraVuota();
}

void Fatture::mostraComandi(bool visible)
{
    SalesWindow::mostraComandi(visible);
    form()->tv->setVisible(visible);
}

void Fatture::elencoClientiRiempito()
{
    // A tax receipt may be made out to nobody: the first line composes one.
    auto* anonymous = new QListWidgetItem(QString::fromUtf8(kRigaRicevutaAnonima));
    // The -1 record index marks this line as holding no customer record.
    anonymous->setData(kRoleRecordIndex, -1);
    // Inserted at row 0 after the base class has filled the list, so it comes first above every
    // customer.
    form()->ListACLI->insertItem(0, anonymous);
}

void Fatture::rigaSenzaClienteScelta()
{
    // The radio button is set by hand because setChecked does not emit clicked, so scegliTipo does
    // not run a second time.
    impostaTipo(DocumentKind::Ricevuta, true);
    form()->Option2->setChecked(true);
}

void Fatture::tipoAperto(const SalesDocument& d)
{
    // A deferred invoice keeps its kind; "Nuovo" after it asks for a type.
    const bool daDifferita = d.doc.kind == DocumentKind::FatturaDifferita;
    // FatturaDifferita and Ricevuta keep their kind, and any other stored kind shows as Fattura.
    // For a deferred invoice the second argument is false, and neither radio button ends up
    // checked.
    const DocumentKind kind =
        daDifferita || d.doc.kind == DocumentKind::Ricevuta ? d.doc.kind : DocumentKind::Fattura;
    impostaTipo(kind, !daDifferita);
    form()->Option1->setChecked(kind == DocumentKind::Fattura);
    form()->Option2->setChecked(kind == DocumentKind::Ricevuta);
}

void Fatture::componiDaLavorazione(const FatturaDaLavorazione& job)
{
    Database* db = archive();
    if (!db)
        return;
    dimenticaDocumento();
    impostaDaPreventivo(false);
    svuotaRighe();
    // An empty quote name means the job is a maintenance visit, not a quote to invoice.
    if (!job.PREVENTIVO_DA_FATTURARE.isEmpty()) {
        const std::optional<Document> quote = QuoteStore(*db).load(job.PREVENTIVO_DA_FATTURARE);
        if (!quote) {
            msg().error(QString::fromUtf8(kMsgPreventivoNonTrovato));
            return;
        }
        // The customer record, if found, supplies the other fields; the quote's own code, names
        // and address then override it, so a missing record still shows the quote's customer.
        customers::PickedCustomer c =
            customers::pickedByCode(*db, quote->customerCode).value_or(customers::PickedCustomer{});
        c.codice = quote->customerCode;
        c.nome = quote->customerName;
        c.cognome = quote->customerSurname;
        c.indirizzo = quote->customerAddress;
        mostraCliente(c);
        // The rows are rebuilt for the kind chosen at this moment and dated today.
        const SalesDocument fromQuote = salesFromQuote(*quote, tipo(), QDate::currentDate());
        draft().load(fromQuote.doc);
        // A blank rate on the quote leaves the rate already on screen.
        if (!fromQuote.doc.hourlyRate.trimmed().isEmpty())
            form()->tarif_ora->setText(fromQuote.doc.hourlyRate);
    } else {
        // A maintenance visit: one row with the visit's note and amount at the first rate.
        customers::PickedCustomer c =
            customers::pickedByCode(*db, job.CLIENTE_IMPEGNO).value_or(customers::PickedCustomer{});
        c.codice = job.CLIENTE_IMPEGNO;
        mostraCliente(c);
        Document d;
        d.kind = tipo();
        // The visit is billed as an operation without a code: its note at its amount.
        d.rows.push_back(operationRow(QString(), job.NOTE_IMPEGNO, job.IMPORTO_IMPEGNO, draft().slotRates()[0]));
        draft().load(d);
    }
    // The new draft is shown as an open, modified document, with save enabled, so it can be stored
    // at once.
    mostraDocumentoAperto(true);
    statoModifica(true);
    DocumentWindow::mostraDocumento();
    form()->sav->setEnabled(true);
    aggiornaSuggerimenti();
}

void Fatture::scegliTipo(DocumentKind kind)
{
    impostaTipo(kind, true);
    // The change of kind is handled like a row edit, so the base window reacts to it.
    rowsChanged();
}

void Fatture::duplicato()
{
    // Only a stored document is reprinted; the request is the normal print request with the
    // duplicate flag added.
    if (!memorizzato())
        return;
    RichiestaStampa r = richiestaStampa();
    r.duplicato = true;
    chiediStampa(r);
}

void Fatture::articoloAggiunto(int row)
{
    controllaGiacenza(row);
}

QString Fatture::testoCella(int row, RowColumn column, const QString& text)
{
    // Only quantity text goes through quantitaControllata; every other column's text is returned
    // unchanged.
    return column == RowColumn::Qt ? quantitaControllata(row, text) : text;
}

} // namespace qv
