// The print window driven as a user does, from the document windows: an invoice issued in two
// copies with a 30-day payment (one number on both copies, stock unloaded once, the invoice
// window showing it issued), then saved as PDF as a duplicate; a PDF that issues a document on
// its own; everything refused or cancelled before a copy came out taking nothing; an archive that
// refuses the issue after the copies (locked by another program, or its disk full) leaving no PDF
// and saying that paper copies are void; the preview and the duplicate window writing nothing;
// the quote printed with its delivery date.

#include "documents/counters.h"
#include "documents/printrequest.h"
#include "documents/quotestore.h"
#include "documents/salesstore.h"
#include "documents/ui/documentdriver.h"
#include "documents/ui/documentprint.h"
#include "documents/ui/fatture.h"
#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "platform/drawing/recordingsurface.h"
#include "printing/layouts.h"
#include "printing/ui/anteprima.h"
#include "printing/ui/stampadocumenti.h"
#include "printing/ui/printdestination.h"
#include "platform/datafolder.h"
#include "support/fullfolder.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

const SlotRates kSlots{Decimal(22), Decimal(10), Decimal(4), Decimal(0)};

void exec(Fixture& f, const QString& sql, const QVariantList& params = {})
{
    QVERIFY2(f.db().exec(sql, params), qPrintable(sql));
}

// An archive with FATT 41, automatic unloading, the company, a customer, an article with 5 in
// stock and a stored invoice "F1" selling 2 of it (total 24,40).
void seed(Fixture& f)
{
    exec(f, QStringLiteral("DELETE FROM PREFERENZE_EURO"));
    exec(f, QStringLiteral("INSERT INTO PREFERENZE_EURO (TARIFFA_ORARIA, ALIQUOTA_IVA, IVA2, IVA3, IVA4, FLAG_SCARICO)"
                           " VALUES ('30,50', '22', '10', '4', '0', 1)"));
    exec(f, QStringLiteral("INSERT INTO DITTA (DENOMINAZIONE, INDIRIZZO, CAP, LOCALITA, PROV, PARTITA_IVA, COD_FISCALE, TEL1,"
                           " C_DEN) VALUES ('Officina Sud', 'Via Po 1', '70100', 'Bari', 'BA', '01234567890', 'XX', '080123', 1)"));
    exec(f, QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PROV) VALUES"
                           " ('C001', 'D''Amico', 'Lucia', 'Via Roma 12', '70100', 'Bari', 'BA')"));
    exec(f, QStringLiteral("INSERT INTO MAGAZZINO_EURO (CODICE, DESCR_ESTESA, QT_PRESENTE) VALUES ('ART1', 'Display', '5')"));
    QVERIFY(Counters(f.db()).set({{CounterKind::Fattura, 41}, {CounterKind::Ricevuta, 7}, {CounterKind::Ddt, 3}}).ok);

    SalesDocument d;
    d.doc.kind = DocumentKind::Fattura;
    d.doc.name = QStringLiteral("F1");
    d.doc.date = QDate(2026, 3, 14);
    d.doc.customerCode = QStringLiteral("C001");
    d.doc.customerSurname = QStringLiteral("D'Amico");
    d.doc.customerName = QStringLiteral("Lucia");
    DocumentRow r;
    r.quantity = Decimal(2);
    r.code = QStringLiteral("ART1");
    r.description = QStringLiteral("Display");
    r.unitPrice = Decimal(10);
    r.rate = Decimal(22);
    d.doc.rows.push_back(r);
    TotalsInput in;
    in.rows = d.doc.rows;
    in.slotRates = kSlots;
    in.options = TotalsOptions::invoice();
    QVERIFY(SalesStore(f.db()).storeNew(d, computeTotals(in)).ok());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QVariant head(Fixture& f, const char* field)
{
    return f.db().scalar(QStringLiteral("SELECT %1 FROM ID_FATTURA WHERE ID = 'F1'").arg(QString::fromLatin1(field)));
}

QString stock(Fixture& f)
{
    return f.db().scalar(QStringLiteral("SELECT QT_PRESENTE FROM MAGAZZINO_EURO WHERE CODICE = 'ART1'")).toString();
}

qint64 invoiceCounter(Fixture& f)
{
    return *Counters(f.db()).read().at(CounterKind::Fattura).last;
}

// F1 still as stored: no number taken, not issued, its articles in stock.
void nothingTaken(Fixture& f, const StampaDocumenti* w)
{
    QCOMPARE(invoiceCounter(f), qint64(41));
    QCOMPARE(head(f, "stato_doc").toString(), QStringLiteral("Non emesso"));
    QCOMPARE(stock(f), QStringLiteral("5"));
    QVERIFY(!w->emesso());
}

// Every text of the recorded pages, in drawing order.
QStringList texts(const QList<RecordedPage>& pages)
{
    QStringList out;
    for (const RecordedPage& p : pages)
        out += p.texts();
    return out;
}

bool anyContains(const QStringList& list, const QString& part)
{
    return std::any_of(list.begin(), list.end(), [&](const QString& t) { return t.contains(part); });
}

// The invoice window with F1 opened from its list, and the print window it asks for.
struct Printing {
    MainWindow main;
    Fatture* invoices = nullptr;
    StampaDocumenti* print = nullptr;
    QList<QList<RecordedPage>> printed;   // one entry per copy sent to the printer

    explicit Printing(const QString& window = QStringLiteral("fatture"))
    {
        main.setPausesEnabled(false);
        main.resize(1280, 900);
        main.show();
        settle();
        setPrinterHandler([this](const QList<RecordedPage>& pages) {
            printed << pages;
            return true;
        });
        invoices = qobject_cast<Fatture*>(main.openWindow(window));
        settle();
    }
    ~Printing()
    {
        setPrinterHandler({});
        setPdfChooser({});
    }

    void openF1()
    {
        QVERIFY(click(invoices, "af"));
        doubleClickLine(invoices, "ListAFATT", 0);
        QVERIFY(enabled(invoices, "STP"));
    }

    // F1 asked for printing, paid in cash: ready to be issued.
    StampaDocumenti* readyToIssue()
    {
        openF1();
        askPrint();
        if (print)
            QTest::qVerify(click(print, "Option1"), "Option1", "", __FILE__, __LINE__);
        return print;
    }

    // "Stampa" of the document window: the print window comes to the front with the request.
    void askPrint(const char* button = "STP")
    {
        QVERIFY(click(invoices, button));
        settle();
        print = qobject_cast<StampaDocumenti*>(main.activeWorkWindow());
        QVERIFY(print);
        QVERIFY(print->haRichiesta());
    }
};

} // namespace

class TestStampaDocumenti : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The PDF files are offered in a documents folder of the test's own.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        registerAllWindows();
        MainWindow::setPrinterCountOverride(1);
    }
    void invoiceIssuedInTwoCopiesThenDuplicatedAsPdf();
    void nothingTakenBeforeACopyComesOut();
    void fullPdfFolderTakesNothing();
    void commitRefusedAfterTheCopies_data();
    void commitRefusedAfterTheCopies();
    void pdfIssuesAndPreviewAndDuplicateWriteNothing();
    void quotePrintedWithItsDeliveryDate();

private:
    QTemporaryDir m_home;
};

void TestStampaDocumenti::invoiceIssuedInTwoCopiesThenDuplicatedAsPdf()
{
    Fixture f;
    seed(f);
    Printing p;
    p.openF1();
    p.askPrint();
    StampaDocumenti* w = p.print;
    QCOMPARE(w->objectName(), QStringLiteral("reports"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Stampa documenti"));
    // The layout in use is chosen already; the payment panel is shown for an invoice.
    QCOMPARE(child<QListWidget>(w, "List1")->currentItem()->text(), QStringLiteral("Predefinito"));
    QVERIFY(child<QWidget>(w, "PICTura")->isVisibleTo(w));
    QCOMPARE(text(w, "importo"), QStringLiteral("24,40"));

    QVERIFY(click(w, "Option4"));   // 30 gg da Fattura
    f.messages().answerInput(QStringLiteral("2"));
    QVERIFY(click(w, "allastampa"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Numero copie")});   // nothing else asked

    // Two copies, both numbered 42 with the payment line; one number taken, stock unloaded once.
    QCOMPARE(p.printed.size(), 2);
    for (const auto& copy : p.printed) {
        QVERIFY(texts(copy).contains(QStringLiteral("Num. Progres. 42")));
        QVERIFY(texts(copy).contains(QStringLiteral("Pagamento 30 gg da fattura al 14/04/2026")));
    }
    QCOMPARE(invoiceCounter(f), qint64(42));
    QCOMPARE(head(f, "num_fat").toLongLong(), qint64(42));
    QCOMPARE(head(f, "stato_doc").toString(), QStringLiteral("Emesso"));
    QCOMPARE(head(f, "PAGAMENTO").toString(), QStringLiteral("30 gg da f"));
    QCOMPARE(head(f, "SCAD1").toString(), QStringLiteral("2026-04-14"));
    QCOMPARE(stock(f), QStringLiteral("3"));
    QVERIFY(w->emesso());

    // The same document is not printed again from here.
    QVERIFY(!enabled(w, "allastampa"));
    w->stampa();
    QCOMPARE(f.messages().lastText(), QString::fromUtf8(kMsgGiaEmesso));
    QCOMPARE(p.printed.size(), 2);
    QCOMPARE(invoiceCounter(f), qint64(42));

    // "Salva PDF" on the issued invoice writes a duplicate with the stored number.
    const QString pdf = f.dir() + QStringLiteral("/copia.pdf");
    QString suggested;
    setPdfChooser([&](QWidget*, const QString& s) {
        suggested = s;
        return pdf;
    });
    QVERIFY(click(w, "salvapdf"));
    // Under a name of its own: the copy never takes the place of the original's file.
    QVERIFY2(suggested.endsWith(QStringLiteral("/Duplicato Fattura 42 del 14-03-2026.pdf")), qPrintable(suggested));
    QVERIFY(!suggested.startsWith(f.dir()));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished());
    const QString out = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("Duplicato Fattura")) && out.contains(QStringLiteral("42"))
                 && out.contains(QStringLiteral("24,40")),
             qPrintable(out));
    QCOMPARE(invoiceCounter(f), qint64(42));
    QCOMPARE(stock(f), QStringLiteral("3"));

    // Back in the invoice window, the document shows issued, with its duplicate button.
    QVERIFY(click(w, "ditro"));
    settle();
    QCOMPARE(p.main.activeWorkWindow(), p.invoices);
    QCOMPARE(text(p.invoices, "stato_doc"), QStringLiteral("Emesso"));
    QVERIFY(!enabled(p.invoices, "STP"));
    QVERIFY(enabled(p.invoices, "duplo"));
}

void TestStampaDocumenti::nothingTakenBeforeACopyComesOut()
{
    Fixture f;
    seed(f);
    Printing p;
    p.openF1();
    p.askPrint();
    StampaDocumenti* w = p.print;
    const auto untouched = [&] { nothingTaken(f, w); };

    // No payment chosen: said before the copies question.
    QVERIFY(click(w, "allastampa"));
    QCOMPARE(f.messages().lastText(), QString::fromUtf8(kMsgPagamentoMancante));
    untouched();

    // Copies that are not a whole number from 1 to 99 cancel quietly.
    QVERIFY(click(w, "Option1"));
    for (const char* copies : {"-1", "0,5", "abc", "0", "100"}) {
        f.messages().clear();
        f.messages().answerInput(QString::fromLatin1(copies));
        QVERIFY(click(w, "allastampa"));
        QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Numero copie")});
        untouched();
    }
    QVERIFY(p.printed.isEmpty());

    // The printer refusing the first copy: told, nothing taken.
    setPrinterHandler([](const QList<RecordedPage>&) { return false; });
    f.messages().answerInput(QStringLiteral("1"));
    QVERIFY(click(w, "allastampa"));
    QVERIFY(f.messages().lastText().contains(QStringLiteral("non è stato emesso")));
    untouched();

    // The PDF file cancelled or not writable: nothing taken, the cause said first.
    setPdfChooser([](QWidget*, const QString&) { return QString(); });
    QVERIFY(click(w, "salvapdf"));
    untouched();
    setPdfChooser([&](QWidget*, const QString&) { return f.dir() + QStringLiteral("/manca/x.pdf"); });
    QVERIFY(click(w, "salvapdf"));
    QVERIFY(f.messages().lastText().startsWith(QStringLiteral("Cartella inesistente: impossibile salvare il file PDF.")));
    untouched();

    // The layout gone after it was chosen: told before the copies question.
    exec(f, QStringLiteral("DELETE FROM MODULO_FATT"));
    f.messages().clear();
    QVERIFY(click(w, "allastampa"));
    QCOMPARE(f.messages().shown.size(), 1);
    QVERIFY(f.messages().lastText().contains(QStringLiteral("Predefinito")));
    untouched();
}

// "Salva PDF" into a folder whose disk is full: the cause first, the older file whole, no
// temporary file, nothing issued.
void TestStampaDocumenti::fullPdfFolderTakesNothing()
{
    FullFolder disk;
    if (!disk.ok())
        QSKIP(qPrintable(disk.why()));
    Fixture f;
    seed(f);
    Printing p;
    StampaDocumenti* w = p.readyToIssue();
    const QString file = disk.file(QStringLiteral("Fattura 42 del 14-03-2026.pdf"));
    writeFile(file, "older PDF");
    QVERIFY(disk.leaveFree(8 * 1024));
    setPdfChooser([&](QWidget*, const QString&) { return file; });
    QVERIFY(click(w, "salvapdf"));
    QVERIFY2(f.messages().lastText().startsWith(QStringLiteral("Disco pieno: impossibile salvare il file PDF.")),
             qPrintable(f.messages().lastText()));
    QCOMPARE(readAll(file), QByteArray("older PDF"));
    QCOMPARE(disk.files(), QStringList{QFileInfo(file).fileName()});
    nothingTaken(f, w);
}

void TestStampaDocumenti::commitRefusedAfterTheCopies_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<bool>("fullDisk");
    // The program holds its archive for itself, so no other program can lock it while it runs:
    // the other way the archive refuses an issue is a write it does not accept.
    QTest::newRow("PDF, write refused") << true << false;
    QTest::newRow("PDF, archive's disk full") << true << true;
    QTest::newRow("paper, write refused") << false << false;
    QTest::newRow("paper, archive's disk full") << false << true;
}

// The copies came out but the archive refuses the issue: the PDF never takes its name (no file
// says 42 while the archive has not issued it), paper copies are declared void, nothing is taken,
// and once the archive is free the same request issues 42.
void TestStampaDocumenti::commitRefusedAfterTheCopies()
{
    QFETCH(bool, pdf);
    QFETCH(bool, fullDisk);
    QTemporaryDir pdfFolder;
    std::optional<FullFolder> disk;
    const QByteArray tmp = qgetenv("TMPDIR");
    if (fullDisk) {
        disk.emplace(16 * 1024 * 1024);
        if (!disk->ok())
            QSKIP(qPrintable(disk->why()));
        qputenv("TMPDIR", QFile::encodeName(disk->path()));   // the archive of the fixture goes there
    }
    Fixture f;
    qputenv("TMPDIR", tmp);
    seed(f);
    Printing p;
    StampaDocumenti* w = p.readyToIssue();
    const QString file = pdfFolder.filePath(QStringLiteral("Fattura 42 del 14-03-2026.pdf"));
    writeFile(file, "older PDF");
    setPdfChooser([&](QWidget*, const QString&) { return file; });

    if (fullDisk) {
        QVERIFY(disk->leaveFree(0));
    } else {
        QVERIFY(f.db().exec(QStringLiteral("CREATE TEMP TRIGGER rifiuta BEFORE UPDATE ON NUMERI "
                                           "BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END")));
    }
    const auto issue = [&] {
        if (pdf) {
            QVERIFY(click(w, "salvapdf"));
        } else {
            f.messages().answerInput(QStringLiteral("2"));
            QVERIFY(click(w, "allastampa"));
        }
    };
    issue();
    const QString said = f.messages().lastText();
    QVERIFY2(said.startsWith(fullDisk ? QStringLiteral("Disco pieno") : QStringLiteral("Dati non accettati dall'archivio")),
             qPrintable(said));
    QVERIFY2(said.contains(pdf ? QStringLiteral("il file PDF non è stato salvato")
                               : QStringLiteral("le copie appena stampate non sono valide e vanno distrutte")),
             qPrintable(said));
    QCOMPARE(p.printed.size(), pdf ? 0 : 2);
    QCOMPARE(readAll(file), QByteArray("older PDF"));
    QCOMPARE(QDir(pdfFolder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});
    nothingTaken(f, w);

    if (!fullDisk)
        QVERIFY(f.db().exec(QStringLiteral("DROP TRIGGER temp.rifiuta")));
    if (disk)
        QVERIFY(disk->leaveFree(1024 * 1024));
    issue();
    QVERIFY(w->emesso());
    QCOMPARE(w->numeroEmesso(), qint64(42));
    QCOMPARE(head(f, "stato_doc").toString(), QStringLiteral("Emesso"));
    if (pdf)
        QVERIFY(readAll(file).startsWith("%PDF-"));
}

void TestStampaDocumenti::pdfIssuesAndPreviewAndDuplicateWriteNothing()
{
    Fixture f;
    seed(f);
    Printing p;
    StampaDocumenti* w = p.readyToIssue();

    // The preview shows the number the invoice would take, and takes nothing.
    QVERIFY(click(w, "alvideo"));
    settle();
    auto* preview = qobject_cast<AnteprimaStampa*>(p.main.activeWorkWindow());
    QVERIFY(preview);
    QCOMPARE(preview->objectName(), QStringLiteral("video"));
    QVERIFY(click(preview, "chiudi"));
    settle();
    QCOMPARE(invoiceCounter(f), qint64(41));

    // A workshop without a printer issues by saving the PDF.
    MainWindow::setPrinterCountOverride(0);
    const QString pdf = f.dir() + QStringLiteral("/fattura.pdf");
    setPdfChooser([&](QWidget*, const QString&) { return pdf; });
    QVERIFY(click(w, "salvapdf"));
    MainWindow::setPrinterCountOverride(1);
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(invoiceCounter(f), qint64(42));
    QCOMPARE(head(f, "stato_doc").toString(), QStringLiteral("Emesso"));
    QCOMPARE(head(f, "PAGAMENTO").toString(), QStringLiteral("CONTANTI"));
    QCOMPARE(stock(f), QStringLiteral("3"));
    QVERIFY(p.printed.isEmpty());
    QVERIFY(click(w, "ditro"));
    settle();

    // The duplicate window reprints the stored number any number of times and writes nothing.
    p.askPrint("duplo");
    StampaDocumenti* dup = p.print;
    QCOMPARE(dup->objectName(), QStringLiteral("duplicazione"));
    QVERIFY(!child<QWidget>(dup, "postoPagamento")->isVisibleTo(dup));
    QVERIFY(click(dup, "allastampa"));
    QVERIFY(click(dup, "allastampa"));
    QCOMPARE(p.printed.size(), 2);
    QVERIFY(texts(p.printed[1]).contains(QStringLiteral("Duplicato Fattura")));
    QVERIFY(texts(p.printed[1]).contains(QStringLiteral("Num. Progres. 42")));
    QCOMPARE(invoiceCounter(f), qint64(42));
    QCOMPARE(stock(f), QStringLiteral("3"));
    QCOMPARE(dup->windowTitle(), QStringLiteral("Duplicato documenti"));
    QCOMPARE(child<QLabel>(dup, "titolo")->text(), QStringLiteral("Duplicato documenti"));
    QVERIFY(click(dup, "alvideo"));
    settle();
    QCOMPARE(p.main.activeWorkWindow()->objectName(), QStringLiteral("ante_duplicati"));
}

void TestStampaDocumenti::quotePrintedWithItsDeliveryDate()
{
    Fixture f;
    seed(f);
    Document q;
    q.name = QStringLiteral("Caldaia");
    q.customerCode = QStringLiteral("C001");
    q.customerSurname = QStringLiteral("D'Amico");
    DocumentRow r;
    r.quantity = Decimal(1);
    r.description = QStringLiteral("Sostituzione");
    r.unitPrice = Decimal(100);
    r.rate = Decimal(22);
    q.rows.push_back(r);
    TotalsInput in;
    in.rows = q.rows;
    in.slotRates = kSlots;
    QVERIFY(QuoteStore(f.db()).storeNew(q, computeTotals(in)).ok());

    Printing p(QStringLiteral("PREVENTIVI"));
    // The quote window's own tests drive it; here the print gets the request it hands over.
    RichiestaStampa req;
    req.id = QStringLiteral("Caldaia");
    auto dati = std::make_shared<DocumentoInStampa>();
    SalesDocument sd;
    sd.doc = *QuoteStore(f.db()).load(QStringLiteral("Caldaia"));
    dati->totals = computeTotals(in);
    dati->snapshot = makeSnapshot(sd, CustomerBlock{QStringLiteral("C001"), QStringLiteral("Lucia"), QStringLiteral("D'Amico"),
                                                    {}, {}, {}, {}, {}, {}, {}},
                                  dati->totals, kSlots);
    dati->deliveryDate = QDate(2026, 12, 24);
    req.dati = dati;
    stampaDocumento(p.invoices, req);
    settle();
    auto* w = qobject_cast<StampaDocumenti*>(p.main.activeWorkWindow());
    QVERIFY(w);
    QVERIFY(!child<QWidget>(w, "postoPagamento")->isVisibleTo(w));
    auto* list = child<QListWidget>(w, "List1");
    QCOMPARE(list->count(), 2);

    f.messages().answer(MsgAnswer::Yes);   // "OK per la stampa?"
    QVERIFY(click(w, "allastampa"));
    QCOMPARE(f.messages().lastText(), QStringLiteral("OK per la stampa?"));
    QCOMPARE(p.printed.size(), 1);
    QVERIFY(anyContains(texts(p.printed[0]), QStringLiteral("consegnato il 24/12/2026")));
    QVERIFY(texts(p.printed[0]).contains(QStringLiteral("Officina Sud")));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT data_consegna FROM ID_PREV WHERE ID = 'Caldaia'")).toString(),
             QStringLiteral("2026-12-24"));

    // Without heading: the company is left out; the quote can be printed again at once.
    list->setCurrentRow(list->row(list->findItems(QStringLiteral("Preventivo senza intestazione"), Qt::MatchExactly).value(0)));
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "allastampa"));
    QCOMPARE(p.printed.size(), 2);
    QVERIFY(!texts(p.printed[1]).contains(QStringLiteral("Officina Sud")));
}

QTEST_MAIN(TestStampaDocumenti)
#include "test_stampadocumenti.moc"
