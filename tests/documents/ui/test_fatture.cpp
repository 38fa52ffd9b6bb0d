// The invoice window driven as a user does: an invoice composed from a stored quote, stored
// under a code already taken and then a free one, reopened from the document list, rewritten
// and deleted; the cancelled code question keeping the draft; "Stampa" only for a stored,
// unchanged, unissued document; the issued-document question; a visit handed over by the jobs
// window; the quantity capped at the stock present.

#include "documents/ui/documentdriver.h"
#include "documents/printrequest.h"
#include "printing/documentpages.h"
#include "printing/issue.h"
#include "documents/quotestore.h"
#include "documents/salesstore.h"
#include "documents/ui/fatture.h"
#include "documents/ui/rowgrid.h"
#include "frame/editing/operation.h"
#include "frame/programstate.h"
#include "frame/ui/clicklabel.h"
#include "frame/ui/mainwindow.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace qv {
void registerDocumentWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

void seed(Fixture& f)
{
    QVERIFY(f.db().exec(QStringLiteral("DELETE FROM PREFERENZE_EURO")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO PREFERENZE_EURO (TARIFFA_ORARIA, ALIQUOTA_IVA, IVA2, IVA3, IVA4, CODICE_MANODOPERA)"
        " VALUES ('30,50', '22', '10', '4', '0', 'MAN')")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO CLIENTI (CODICE, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PROV) VALUES"
        " ('C001', 'D''Amico', 'Lucia', 'Via Roma 12', '70100', 'Bari', 'BA')")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ARTICOLI_EURO (CODICE, DESCR_ESTESA, ALIQUOTA_IVA, IMPONIBILE) VALUES ('ART1', 'Display', '10', '45,00')")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO MAGAZZINO_EURO (CODICE, DESCR_ESTESA, QT_PRESENTE) VALUES ('ART1', 'Display', '3')")));

    // A stored quote of two rows with the customer's discount.
    Document q;
    q.name = QStringLiteral("Riparazione");
    q.customerCode = QStringLiteral("C001");
    q.customerName = QStringLiteral("Lucia");
    q.customerSurname = QStringLiteral("D'Amico");
    q.customerAddress = QStringLiteral("Via Roma 12");
    for (const auto& [price, rate] : {std::pair{10, 22}, std::pair{20, 22}}) {
        DocumentRow r;
        r.quantity = Decimal(1);
        r.unitPrice = Decimal(price);
        r.rate = Decimal(rate);
        r.description = QStringLiteral("riga %1").arg(price);
        q.rows.push_back(r);
    }
    TotalsInput in;
    in.rows = q.rows;
    in.slotRates = {Decimal(22), Decimal(10), Decimal(4), Decimal(0)};
    QVERIFY(QuoteStore(f.db()).storeNew(q, computeTotals(in)).ok());
}

Fatture* openInvoices()
{
    return static_cast<Fatture*>(open(QStringLiteral("fatture"), QSize(1250, 850)).data());
}





} // namespace

class TestFatture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerDocumentWindows();
        MainWindow::setPrinterCountOverride(1);
    }
    void fromQuoteStoreReopenRewriteDelete();
    void cancelledCodeAndPrintEnablement();
    void visitFromJobsAndStock();
    void deliveryNote();
    void deferredInvoice();
    void deferredInvoiceOfTwoNotes();
    void hoursRatesAndCommands();
    void articleRateParameter();
};

void TestFatture::fromQuoteStoreReopenRewriteDelete()
{
    Fixture f;
    seed(f);
    Fatture* w = openInvoices();
    QCOMPARE(w->windowTitle(), QStringLiteral("Fatture"));

    QVERIFY(click(w, "fp"));
    doubleClickLine(w, "Listaprev", 0);
    QCOMPARE(label(w, "cli_cognome"), QStringLiteral("D'Amico"));
    QCOMPARE(label(w, "citta"), QStringLiteral("Bari"));
    QCOMPARE(gridRow(w, 1), (QStringList{"1", "", "riga 20", "20,00", "20,00", "4,40", "24,40", "22", "0"}));
    QVERIFY(!enabled(w, "sav") && enabled(w, "agg") && !enabled(w, "STP"));
    QVERIFY(!child<QRadioButton>(w, "Option1")->isEnabled());   // the type is chosen while editing

    // "Mod./Completa" starts a new document from the quote's rows.
    QVERIFY(click(w, "agg"));
    QVERIFY(operazioneInCorso(w));
    // Without a type, "Salva" says so.
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().shown.last().text, QStringLiteral("Attenzione: selezionare il tipo documento!"));
    QVERIFY(click(w, "Option1"));
    QCOMPARE(label(w, "TIPO_DOC"), QStringLiteral("Fattura"));
    // A row's own discount is kept; a typed cell takes the chosen rate.
    child<ClickLabel>(w, "iv2")->click();
    editCell(w, 0, RowColumn::Sconto, QStringLiteral("10"));
    QCOMPARE(gridRow(w, 0).mid(4, 5), (QStringList{"9,00", ",90", "9,90", "10", "10"}));

    // A code held by a delivery note is refused without regard to case, then a free one is taken.
    SalesDocument ddt;
    ddt.doc.kind = DocumentKind::Ddt;
    ddt.doc.name = QStringLiteral("a1");
    QVERIFY(SalesStore(f.db()).storeNew(ddt).ok());
    f.messages().answerInput(QStringLiteral("A1"));
    f.messages().answerInput(QStringLiteral(" A2 "));
    QVERIFY(click(w, "sav"));
    const auto& shown = f.messages().shown;
    QCOMPARE(shown.at(shown.size() - 2).text, QString::fromUtf8(kMsgCodiceGiaInArchivio));
    QCOMPARE(w->documentoInCorso(), QStringLiteral("A2"));
    QVERIFY(!operazioneInCorso(w));
    QVERIFY(enabled(w, "STP") && enabled(w, "agg") && !enabled(w, "sav"));

    // Reopened from the document list: the same rows and totals; rewritten in place.
    QVERIFY(click(w, "DDIETRO"));
    QVERIFY(click(w, "af"));
    auto* list = child<QListWidget>(w, "ListAFATT");
    QCOMPARE(list->count(), 1);
    doubleClickLine(w, "ListAFATT", 0);
    QCOMPARE(gridRow(w, 0).mid(4, 5), (QStringList{"9,00", ",90", "9,90", "10", "10"}));
    QCOMPARE(label(w, "t_documento"), QStringLiteral("34,30"));
    QVERIFY(click(w, "agg"));
    editCell(w, 1, RowColumn::Qt, QStringLiteral("2"));
    const int asked = int(f.messages().shown.size());
    QVERIFY(click(w, "sav"));
    QCOMPARE(int(f.messages().shown.size()), asked);   // no code asked
    const auto stored = SalesStore(f.db()).load(SalesFamily::Invoices, QStringLiteral("a2"));
    QVERIFY(stored);
    QCOMPARE(stored->doc.rows.size(), size_t(2));
    QCOMPARE(stored->doc.rows[1].quantity, Decimal(2));
    QCOMPARE(QuoteStore(f.db()).load(QStringLiteral("Riparazione"))->rows[1].quantity, Decimal(1));

    // Deleted from the list; the delivery note "a1" and its rows stay.
    QVERIFY(click(w, "DDIETRO"));
    QVERIFY(click(w, "af"));
    emit list->itemClicked(list->item(0));
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "cancell"));
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(list->count(), 0);
    QVERIFY(SalesStore(f.db()).codeTaken(QStringLiteral("A1")));
    delete w;
}

void TestFatture::cancelledCodeAndPrintEnablement()
{
    Fixture f;
    seed(f);
    Fatture* w = openInvoices();
    QVERIFY(click(w, "NF"));
    doubleClickLine(w, "ListACLI", 1);
    QCOMPARE(label(w, "cli_cognome"), QStringLiteral("D'Amico"));
    QVERIFY(enabled(w, "nw") && !enabled(w, "STP"));
    f.messages().answer(MsgAnswer::Ok);   // "Selezionare il tipo Documento: Fatt. R.F."
    QVERIFY(click(w, "nw"));
    QCOMPARE(f.messages().shown.last().text, QStringLiteral("Selezionare il tipo Documento: Fatt. R.F."));
    QVERIFY(click(w, "Option2"));
    QVERIFY(click(w, "aggiungi"));
    QVERIFY(!enabled(w, "STP"));

    // The code question cancelled: nothing stored, the draft and the editing stay.
    f.messages().answerInput(std::nullopt);
    QVERIFY(click(w, "sav"));
    QVERIFY(operazioneInCorso(w));
    QCOMPARE(gridRow(w, 0).at(2), QStringLiteral("Inserire la descrizione !"));
    QVERIFY(SalesStore(f.db()).invoiceList().empty());

    // A store the archive refuses: its cause first, the draft still in editing.
    QVERIFY(f.db().exec(QStringLiteral("PRAGMA query_only = 1")));
    f.messages().answerInput(QStringLiteral("R1"));
    QVERIFY(click(w, "sav"));
    QVERIFY(f.messages().shown.last().text.startsWith(QStringLiteral("Archivio in sola lettura")));
    QVERIFY(operazioneInCorso(w) && !enabled(w, "STP"));
    QVERIFY(f.db().exec(QStringLiteral("PRAGMA query_only = 0")));

    f.messages().answerInput(QStringLiteral("R1"));
    QVERIFY(click(w, "sav"));
    QVERIFY(enabled(w, "STP"));   // stored and unchanged
    QVERIFY(click(w, "agg"));
    QVERIFY(!enabled(w, "STP"));  // being changed
    editCell(w, 0, RowColumn::Articolo, QStringLiteral("Trasporto"));
    QVERIFY(click(w, "sav"));
    QVERIFY(enabled(w, "STP"));

    // Issued: only "Duplicato"; deleting asks twice, both defaulting to No.
    QVERIFY(f.db().exec(QStringLiteral("UPDATE ID_FATTURA SET stato_doc = 'EMESSO', num_rf = 7")));
    QVERIFY(click(w, "DDIETRO"));
    QVERIFY(click(w, "af"));
    doubleClickLine(w, "ListAFATT", 0);
    QVERIFY(enabled(w, "duplo") && !enabled(w, "STP") && !enabled(w, "agg"));
    QVERIFY(click(w, "DDIETRO"));
    QVERIFY(click(w, "af"));
    emit child<QListWidget>(w, "ListAFATT")->itemClicked(child<QListWidget>(w, "ListAFATT")->item(0));
    f.messages().answer(MsgAnswer::Yes);
    f.messages().answer(MsgAnswer::No);
    QVERIFY(click(w, "cancell"));
    QCOMPARE(f.messages().shown.last().text,
             QStringLiteral("Il documento è stato emesso con il numero 7: eliminarlo comunque?"));
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(SalesStore(f.db()).invoiceList().size(), size_t(1));
    delete w;
}

void TestFatture::visitFromJobsAndStock()
{
    Fixture f;
    seed(f);
    Fatture* w = openInvoices();
    w->componiDaLavorazione(
        FatturaDaLavorazione{QString(), QStringLiteral("C001"), QStringLiteral("55,00"), QStringLiteral("Manutenzione caldaia")});
    QVERIFY(operazioneInCorso(w));
    QCOMPARE(label(w, "cli_cognome"), QStringLiteral("D'Amico"));
    QCOMPARE(gridRow(w, 0), (QStringList{"1", "", "Manutenzione caldaia", "55,00", "55,00", "12,10", "67,10", "22", "0"}));

    // An article with 3 in stock: 5 typed becomes 3, with the warning.
    auto* articles = child<QTableView>(w, "Grid_articoli");
    emit articles->doubleClicked(articles->model()->index(0, 0));
    settle();
    QCOMPARE(gridRow(w, 1).at(7), QStringLiteral("22"));   // the chosen rate, not the article's 10
    editCell(w, 1, RowColumn::Qt, QStringLiteral("5"));
    QVERIFY(f.messages().shown.last().text.startsWith(QStringLiteral("Attenzione: l'articolo Display si trova attualmente disponibile in Qt. 3")));
    QCOMPARE(gridRow(w, 1).at(0), QStringLiteral("3"));
    delete w;

    // A tax receipt for nobody, from the first line of the customer list.
    Fatture* r = openInvoices();
    QVERIFY(click(r, "NF"));
    doubleClickLine(r, "ListACLI", 0);
    QCOMPARE(label(r, "TIPO_DOC"), QStringLiteral("RF"));
    QVERIFY(click(r, "nw"));
    QVERIFY(click(r, "aggiungi"));
    f.messages().answerInput(QStringLiteral("RF1"));
    QVERIFY(click(r, "sav"));
    const auto receipt = SalesStore(f.db()).load(SalesFamily::Invoices, QStringLiteral("RF1"));
    QVERIFY(receipt);
    QCOMPARE(receipt->doc.kind, DocumentKind::Ricevuta);
    QCOMPARE(receipt->doc.customerCode, QString());
    delete r;
}

void TestFatture::deliveryNote()
{
    Fixture f;
    seed(f);
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO LAVORAZIONI_EURO (CODICE, OPERAZIONE, COSTO) VALUES ('OP1', 'Pulizia interna', '15,00')")));
    auto* w = static_cast<SalesWindow*>(open(QStringLiteral("ddt"), QSize(1250, 850)).data());
    QCOMPARE(w->windowTitle(), QStringLiteral("DdT"));
    QVERIFY(click(w, "NF"));
    doubleClickLine(w, "ListACLI", 0);
    QVERIFY(click(w, "nw"));
    QVERIFY(child<RowGrid>(w, "FISCALE")->isColumnHidden(int(RowColumn::Unitario)));
    QVERIFY(!child<QWidget>(w, "tv")->isVisible());

    // An operation is added by a single click; a quantity of 3 is written 03.
    auto* ops = child<QTableView>(w, "DBGridlav");
    emit ops->clicked(ops->model()->index(0, 0));
    settle();
    QCOMPARE(gridRow(w, 0).mid(0, 3), (QStringList{"01", "OP1", "Pulizia interna"}));
    editCell(w, 0, RowColumn::Qt, QStringLiteral("3"));
    QCOMPARE(gridRow(w, 0).at(0), QStringLiteral("03"));
    type(w, "VETTORE", QStringLiteral("Corriere Rapido"));
    type(w, "COLLI", QStringLiteral("2"));
    child<QDateEdit>(w, "DATA_EMISSIONE")->setDate(QDate(2026, 11, 30));
    f.messages().answerInput(QStringLiteral("D1"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().shown.last().text, QStringLiteral("Codice DdT"));
    QVERIFY(enabled(w, "STP"));

    // Reopened: its own date, transport data and rows.
    QVERIFY(click(w, "DDIETRO"));
    QVERIFY(click(w, "af"));
    doubleClickLine(w, "ListAFATT", 0);
    QCOMPARE(child<QDateEdit>(w, "DATA_EMISSIONE")->date(), QDate(2026, 11, 30));
    QCOMPARE(text(w, "VETTORE"), QStringLiteral("Corriere Rapido"));
    QCOMPARE(gridRow(w, 0).at(0), QStringLiteral("03"));
    const auto stored = SalesStore(f.db()).load(SalesFamily::DeliveryNotes, QStringLiteral("D1"));
    QVERIFY(stored);
    QCOMPARE(stored->transport.packages, QStringLiteral("2"));

    // "Nuovo" answered No keeps the rows shown, stored as a new note under a new code.
    f.messages().answer(MsgAnswer::No);
    QVERIFY(click(w, "nw"));
    QCOMPARE(gridRow(w, 0).at(2), QStringLiteral("Pulizia interna"));
    f.messages().answerInput(QStringLiteral("D2"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(SalesStore(f.db()).deliveryNoteList().size(), size_t(2));
    QCOMPARE(SalesStore(f.db()).load(SalesFamily::DeliveryNotes, QStringLiteral("D2"))->doc.rows.size(), size_t(1));
    delete w;
}

void TestFatture::deferredInvoice()
{
    Fixture f;
    seed(f);
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ARTICOLI_EURO (CODICE, DESCR_ESTESA, ALIQUOTA_IVA, IMPONIBILE) VALUES ('ART2', 'Cavo', '10', '20,00')")));
    QVERIFY(f.db().exec(QStringLiteral("UPDATE ARTICOLI_EURO SET IMPONIBILE = '10,00' WHERE CODICE = 'ART1'")));
    SalesDocument note;
    note.doc.kind = DocumentKind::Ddt;
    note.doc.name = QStringLiteral("D7");
    note.doc.customerCode = QStringLiteral("C001");
    note.doc.date = QDate(2026, 11, 30);
    for (const auto& [q, code] : {std::pair{1, "ART1"}, std::pair{3, "ART2"}}) {
        DocumentRow r;
        r.quantity = Decimal(q);
        r.code = QString::fromLatin1(code);
        r.description = QString::fromLatin1(code);
        note.doc.rows.push_back(r);
    }
    QVERIFY(SalesStore(f.db()).storeNew(note).ok());

    auto* w = static_cast<SalesWindow*>(open(QStringLiteral("differite"), QSize(1250, 850)).data());
    QCOMPARE(w->windowTitle(), QStringLiteral("Fatt.Differite"));
    QVERIFY(click(w, "af"));
    QCOMPARE(label(w, "ELENCO"), QStringLiteral("Elenco Documenti ddt"));
    doubleClickLine(w, "ListAFATT", 0);
    // Priced from the list at the first rate: 10,00 and 60,00, 70,00 + 15,40 = 85,40.
    QCOMPARE(gridRow(w, 0).mid(0, 8), (QStringList{"01", "ART1", "ART1", "10,00", "10,00", "2,20", "12,20", "22"}));
    QCOMPARE(gridRow(w, 1).mid(3, 2), (QStringList{"20,00", "60,00"}));
    QCOMPARE(label(w, "totalimpo"), QStringLiteral("70,00"));
    QCOMPARE(label(w, "impostatotale"), QStringLiteral("15,40"));
    QCOMPARE(label(w, "t_documento"), QStringLiteral("85,40"));
    QCOMPARE(child<QDateEdit>(w, "DATA_EMISSIONE")->date(), QDate(2026, 11, 30));
    QVERIFY(enabled(w, "STP"));

    // A typed price is followed; a rate chosen for a row prices every row from the list again.
    // Its rows are marked where the first slot's rate is not the article's.
    QCOMPARE(label(w, "avvisoRiga"), QStringLiteral("Aliquota diversa da quella dell'articolo: 10 %"));
    QVERIFY(click(w, "agg"));
    editCell(w, 1, RowColumn::Unitario, QStringLiteral("25"));
    QCOMPARE(label(w, "totalimpo"), QStringLiteral("85,00"));
    QVERIFY(!child<RowGrid>(w, "FISCALE")->editCell(0, int(RowColumn::IvaPerc)));
    child<ClickLabel>(w, "iv2")->click();
    QCOMPARE(gridRow(w, 0).at(7), QStringLiteral("10"));
    QCOMPARE(gridRow(w, 1).at(3), QStringLiteral("20,00"));
    const DocumentSnapshot s = w->istantanea();
    QCOMPARE(s.kind, DocumentKind::FatturaDifferita);
    QCOMPARE(s.deliveryNoteCode, QStringLiteral("D7"));
    // Only issued notes are billed together.
    QVERIFY(!enabled(w, "aggiungiDdt"));
    QVERIFY(child<QWidget>(w, "aggiungiDdt")->toolTip().contains(QStringLiteral("non è emesso")));

    // An issued note: "Stampa" is grey and says that "Mod./Completa" comes first.
    QVERIFY(f.db().exec(QStringLiteral("UPDATE ID_DDT SET stato_doc = 'Emesso'")));
    QVERIFY(click(w, "DDIETRO"));
    f.messages().answer(MsgAnswer::Yes);   // the rows shown are dropped
    QVERIFY(click(w, "af"));
    doubleClickLine(w, "ListAFATT", 0);
    QVERIFY(!enabled(w, "STP"));
    QVERIFY(child<QWidget>(w, "STP")->toolTip().contains(QStringLiteral("«Mod./Completa»")));
    QVERIFY(enabled(w, "aggiungiDdt"));
    QVERIFY(click(w, "agg"));
    QVERIFY(enabled(w, "STP"));
    QVERIFY(child<QWidget>(w, "STP")->toolTip().isEmpty());
    delete w;
}

void TestFatture::deferredInvoiceOfTwoNotes()
{
    Fixture f;
    seed(f);
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME) VALUES ('C002', 'Rossi')")));
    // Three issued notes: two of Lucia D'Amico, one of another customer.
    const auto storeNote = [&](const char* code, const char* customer, int number, const QDate& date, int qt) {
        SalesDocument note;
        note.doc.kind = DocumentKind::Ddt;
        note.doc.name = QString::fromLatin1(code);
        note.doc.customerCode = QString::fromLatin1(customer);
        note.doc.date = date;
        DocumentRow r;
        r.quantity = Decimal(qt);
        r.code = QStringLiteral("ART1");
        r.description = QStringLiteral("Display");
        note.doc.rows = {r};
        QVERIFY(SalesStore(f.db()).storeNew(note).ok());
        QVERIFY(f.db().exec(QStringLiteral("UPDATE ID_DDT SET stato_doc = 'Emesso', NUM_DDT = ? WHERE ID = ?"),
                            {number, note.doc.name}));
    };
    storeNote("D7", "C001", 12, QDate(2026, 12, 3), 1);
    storeNote("D8", "C002", 14, QDate(2026, 12, 5), 1);
    storeNote("D9", "C001", 15, QDate(2026, 12, 10), 2);

    auto* w = static_cast<SalesWindow*>(open(QStringLiteral("differite"), QSize(1250, 850)).data());
    QVERIFY(!enabled(w, "aggiungiDdt") && !child<QWidget>(w, "aggiungiDdt")->toolTip().isEmpty());
    QVERIFY(click(w, "af"));
    doubleClickLine(w, "ListAFATT", 0);
    QVERIFY(enabled(w, "aggiungiDdt"));

    // Only the customer's other issued note is offered; it joins under its own heading row.
    f.messages().answerInput(QStringLiteral("d9"));
    QVERIFY(click(w, "aggiungiDdt"));
    const QString offered = f.messages().lastText();
    QVERIFY2(offered.contains(QStringLiteral("D9   DdT n. 15 del 10/12/2026")) && !offered.contains(QStringLiteral("D8")),
             qPrintable(offered));
    QCOMPARE(gridRow(w, 0).mid(0, 4), (QStringList{"", "", "DdT n. 12 del 03/12/2026", "0,00"}));
    QCOMPARE(gridRow(w, 1).mid(0, 4), (QStringList{"01", "ART1", "Display", "45,00"}));
    QCOMPARE(gridRow(w, 2).at(2), QStringLiteral("DdT n. 15 del 10/12/2026"));
    QCOMPARE(gridRow(w, 3).mid(0, 5), (QStringList{"02", "ART1", "Display", "45,00", "90,00"}));
    QCOMPARE(label(w, "totalimpo"), QStringLiteral("135,00"));
    // Nothing more to add: said, and the rows stay.
    QVERIFY(click(w, "aggiungiDdt"));
    QCOMPARE(f.messages().lastText(), QStringLiteral("Non ci sono altri DdT emessi e non ancora fatturati di questo cliente."));
    QCOMPARE(child<RowGrid>(w, "FISCALE")->rowCount(), 4);

    // Issued as the print issues it: one number, both notes linked, the rows grouped.
    QVERIFY(click(w, "agg"));
    QVERIFY(enabled(w, "STP"));
    const auto dati = w->datiInStampa();
    QVERIFY(dati);
    QCOMPARE(printedDocumentType(DocumentKind::FatturaDifferita, PageUse::Issue, dati->snapshot),
             QStringLiteral("Fattura differita, DdT n. 12 del 03/12/2026, n. 15 del 10/12/2026"));
    PrintRequest r;
    r.kind = DocumentKind::FatturaDifferita;
    r.copies = QStringLiteral("1");
    r.date = QDate(2026, 12, 31);
    r.deferred = dati->document;
    r.deferredTotals = dati->totals;
    r.payment = optionPayment(PaymentOption::Contanti, r.date, r.date);
    IssueService issuing(f.db());
    const IssueStep step = issuing.prepare(r);
    QVERIFY2(step.ready(), qPrintable(step.message));
    const IssueResult done = issuing.commit(step.prepared);
    QVERIFY2(done.ok(), qPrintable(done.message));
    const auto stored = SalesStore(f.db()).load(SalesFamily::Invoices, done.code);
    QVERIFY(stored);
    QCOMPARE(stored->deliveryNotes, (std::vector<DeliveryNoteRef>{{"D7", 12, QDate(2026, 12, 3)},
                                                                  {"D9", 15, QDate(2026, 12, 10)}}));
    QCOMPARE(stored->doc.rows.size(), size_t(4));
    QCOMPARE(stored->doc.rows[2].description, QStringLiteral("DdT n. 15 del 10/12/2026"));
    QCOMPARE(stored->doc.totalText, QStringLiteral("164,70"));
    for (const char* note : {"D7", "D9"})
        QCOMPARE(SalesStore(f.db()).invoicesOfDeliveryNote(QString::fromLatin1(note)).size(), size_t(1));
    delete w;
}

void TestFatture::hoursRatesAndCommands()
{
    Fixture f;
    seed(f);
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO CLIENTI (CODICE, RAG_SOC, INDIRIZZO) VALUES ('C002', 'Officine Rossi srl', 'Via Po 3')")));
    Fatture* w = openInvoices();
    QVERIFY(click(w, "NF"));
    // A company is listed by its company name (the first line is the anonymous receipt).
    QVERIFY(child<QListWidget>(w, "ListACLI")->item(2)->text().contains(QStringLiteral("Officine Rossi srl")));
    doubleClickLine(w, "ListACLI", 1);

    // Before "Nuovo" the type buttons are grey and say why; while editing they work.
    auto* type1 = child<QRadioButton>(w, "Option1");
    QVERIFY(!type1->isEnabled() && !type1->toolTip().isEmpty());
    f.messages().answer(MsgAnswer::Ok);
    QVERIFY(click(w, "nw"));
    QVERIFY(type1->isEnabled() && type1->toolTip().isEmpty());
    QVERIFY(click(w, "Option1"));

    // "1.250" hours at 30,50 an hour are one hour and a quarter, not 1 250 hours.
    QVERIFY(click(w, "manopera"));
    type(w, "ore", QStringLiteral("1.250"));
    QCOMPARE(text(w, "ore"), QStringLiteral("1,250"));
    QCOMPARE(gridRow(w, 0).at(3), QStringLiteral("38,12"));

    // A 10 % article in a 22 % invoice keeps the chosen rate, marked and named; given its own
    // rate, the mark goes.
    doubleClickGrid(w, "Grid_articoli", 0);
    auto* grid = child<RowGrid>(w, "FISCALE");
    QCOMPARE(gridRow(w, 1).at(7), QStringLiteral("22"));
    QCOMPARE(label(w, "avvisoRiga"), QStringLiteral("Aliquota diversa da quella dell'articolo: 10 %"));
    QVERIFY(grid->item(1, int(RowColumn::IvaPerc))->background() != QBrush());
    QCOMPARE(grid->item(0, int(RowColumn::IvaPerc))->background(), QBrush());   // labour: no article
    QVERIFY(!grid->editCell(1, int(RowColumn::IvaPerc)));
    child<ClickLabel>(w, "iv2")->click();
    QCOMPARE(gridRow(w, 1).at(7), QStringLiteral("10"));
    QCOMPARE(label(w, "avvisoRiga"), QString());
    QCOMPARE(grid->item(1, int(RowColumn::IvaPerc))->background(), QBrush());

    // Stored and unchanged, nothing is lost: "Nuovo" asks nothing and starts empty.
    f.messages().answerInput(QStringLiteral("F9"));
    QVERIFY(click(w, "sav"));
    QVERIFY(!enabled(w, "sav") && !child<QWidget>(w, "sav")->toolTip().isEmpty());
    const qsizetype shown = f.messages().shown.size();
    QVERIFY(click(w, "nw"));
    QCOMPARE(f.messages().shown.size(), shown);
    QCOMPARE(grid->rowCount(), 0);
    delete w;
}

void TestFatture::articleRateParameter()
{
    Fixture f;
    seed(f);
    QVERIFY(f.db().exec(QStringLiteral("UPDATE PREFERENZE_EURO SET ALIQUOTA_ARTICOLO = 1")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ARTICOLI_EURO (CODICE, DESCR_ESTESA, ALIQUOTA_IVA, IMPONIBILE) VALUES ('ART5', 'Kit', '5', '8,00')")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO MAGAZZINO_EURO (CODICE, DESCR_ESTESA, QT_PRESENTE) VALUES ('ART5', 'Kit', '3')")));
    Fatture* w = openInvoices();
    QVERIFY(click(w, "NF"));
    doubleClickLine(w, "ListACLI", 1);
    f.messages().answer(MsgAnswer::Ok);
    QVERIFY(click(w, "nw"));
    // The article's own 10 % is one of the slots: the row takes it, unmarked.
    doubleClickGrid(w, "Grid_articoli", 0);
    QCOMPARE(gridRow(w, 0).at(7), QStringLiteral("10"));
    QCOMPARE(label(w, "avvisoRiga"), QString());
    // 5 % is no slot: the chosen 22 %, marked. (The last row's slot is the one chosen, so 22 is
    // clicked first.)
    child<ClickLabel>(w, "iv1")->click();
    doubleClickGrid(w, "Grid_articoli", 1);
    QCOMPARE(gridRow(w, 1).at(7), QStringLiteral("22"));
    QCOMPARE(label(w, "avvisoRiga"), QStringLiteral("Aliquota diversa da quella dell'articolo: 5 %"));
    delete w;
}

QTEST_MAIN(TestFatture)
#include "test_fatture.moc"
