// Times issuing a 200-row invoice on a large archive:
//   bench_issue [--invoices 20000] [--articles 40000] [--history 200000] [--rows 200] [--runs 20] [--work FILE]
// The archive (made here with openArchive) holds --invoices issued invoices of 8 rows, --articles
// stock records, --history lines of article history, and unissued invoices of --rows rows whose
// every row sells a different article in stock. Timed:
// - prepare and commit of one invoice (checks, pending number, 200 stock records unloaded with
//   their history lines, number, state, date, payment, counter) inside a transaction rolled back
//   after the timing, beside raw SQLite running the same statements (recorded with
//   sqlite3_trace_v2, values written in, prepared and stepped on the same connection);
// - the same with its commit under synchronous=FULL, a new invoice each run (what "Stampa" waits
//   for once the copies are out), without a baseline;
// - its pages composed alone (one copy): on a recording (what the preview shows and "Salva PDF"
//   writes) and on a PDF surface (the painter back-end that the printer shares, drawing straight
//   into a file), and the recording written as a PDF file (writePdf);
// - the issue as "Stampa" runs it: prepare, the copies composed, commit (rolled back), once on
//   recordings and once on the printer's painter back-end (each copy its own PDF file), beside
//   the same raw SQLite baseline, and once with its commit.

#include "documents/counters.h"
#include "documents/salesstore.h"
#include "documents/snapshot.h"
#include "documents/totals.h"
#include "frame/schema/archive.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/drawing/pdffile.h"
#include "platform/drawing/pdfsurface.h"
#include "platform/drawing/recordingsurface.h"
#include "printing/documentpages.h"
#include "printing/issue.h"
#include "printing/layouts.h"
#include "support/benchfolder.h"
#include "support/statementtrace.h"
#include "support/timing.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

using namespace qv;
using namespace qv::bench;

namespace {

const SlotRates kSlots{Decimal(22), Decimal(10), Decimal(4), Decimal(0)};

QString articleCode(int i)
{
    return QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0'));
}

SalesDocument benchInvoice(const QString& code, int rows, int firstArticle)
{
    static const int rates[] = {22, 22, 10, 4, 22, 0};
    SalesDocument d;
    d.doc.kind = DocumentKind::Fattura;
    d.doc.name = code;
    d.doc.date = QDate(2026, 1, 15);
    d.doc.customerCode = QStringLiteral("CL000042");
    d.doc.customerName = QStringLiteral("Giulia");
    d.doc.customerSurname = QStringLiteral("Ferrari");
    d.doc.customerAddress = QStringLiteral("Via Garibaldi 12");
    d.companyName = QStringLiteral("Ferrari Termoidraulica");
    for (int i = 0; i < rows; ++i) {
        DocumentRow r;
        r.quantity = Decimal(1 + i % 4);
        r.code = articleCode(firstArticle + i);
        r.description = QStringLiteral("Ricambio numero %1 per riparazione").arg(i);
        r.unitPrice = Decimal::fromParts(1000 + (i * 7919) % 50000, 2);
        r.rate = Decimal(rates[i % 6]);
        d.doc.rows.push_back(r);
    }
    return d;
}

Totals totalsOf(const SalesDocument& d)
{
    TotalsInput in;
    in.rows = d.doc.rows;
    in.slotRates = kSlots;
    in.options = TotalsOptions::invoice();
    return computeTotals(in);
}

void fill(Database& db, int invoices, int articles, int history)
{
    Transaction tx(db);
    Statement* inv = db.cached(QStringLiteral(
        "INSERT INTO ID_FATTURA (ID, ID_CLIENTE, cogn_cli, DATA_EMISSIONE, TIPO_DOC, stato_doc, TOTALE_LIRE, "
        "TOTALE_NUMERICO, num_fat, PAGAMENTO, SCAD1) VALUES (?, ?, 'Rossi', '2025-05-04', 'Fattura', 'Emesso', "
        "'1.234,50', '1.234,50', ?, '30 gg da f', '2025-06-04')"));
    Statement* row = db.cached(QStringLiteral(
        "INSERT INTO FATTURE (id, qt, COD_ART, articolo, unitario, TOT_UNITARIO, IMPOSTA, TOTALE, PERCENT_IVA, RIGA) "
        "VALUES (?, '1', ?, 'Ricambio', '10,00', '10,00', '2,20', '12,20', '22', ?)"));
    for (int n = 0; n < invoices; ++n) {
        const QString id = QStringLiteral("F%1/2025").arg(n, 5, 10, QLatin1Char('0'));
        inv->reset();
        inv->bind(QVariantList{id, QStringLiteral("CL%1").arg(n % 50000, 6, 10, QLatin1Char('0')), n + 1});
        inv->step();
        for (int i = 0; i < 8; ++i) {
            row->reset();
            row->bind(QVariantList{id, articleCode((n * 8 + i) % articles), i + 1});
            row->step();
        }
    }
    Statement* art = db.cached(QStringLiteral(
        "INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, DESCR_ESTESA, CODICE_FORNITORE, UBICAZIONE, QT_PRESENTE, "
        "TOT_QT_CARICATA, TOT_QT_SCARICATA, QT_MINIMA, TOTALE_IVATO, PREZZO_VENDITA, VAL_QT_INIZIALE, QT_INIZIALE) "
        "VALUES (?, 'Ricambio', 'Ricambio per caldaia', 'FOR01', 'Scaffale 3', '100000', '10', '1', '2', '12,50', "
        "'20,00', '1.250.000,00', '10')"));
    for (int i = 0; i < articles; ++i) {
        art->reset();
        // half of the codes padded to 10 characters, as older archives hold them
        art->bind(QVariantList{i % 2 ? articleCode(i) : articleCode(i).leftJustified(10)});
        art->step();
    }
    Statement* hist = db.cached(QStringLiteral(
        "INSERT INTO STORICO_MAG_EURO (CODICE, DESCRIZIONE, CAUSALE_MOV, DATA_ULTIMO_MOV, QT_PRESENTE, TOT_QT_SCARICATA) "
        "VALUES (?, 'Ricambio', 'Scarico per vendita Fatt. n.ro  1', '2025-05-04', '10', '1')"));
    for (int i = 0; i < history; ++i) {
        hist->reset();
        hist->bind(QVariantList{articleCode(i % articles)});
        hist->step();
    }
    inv->reset();
    row->reset();
    art->reset();
    hist->reset();
    if (!tx.commit())
        die(db.lastError());
}

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK)
        die(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(err)));
}

PrintRequest requestFor(const QString& code)
{
    PrintRequest r;
    r.kind = DocumentKind::Fattura;
    r.code = code;
    r.copies = QStringLiteral("2");
    r.date = QDate(2026, 1, 15);
    r.payment = instalmentPayment(3, Decimal(1000), r.date);
    return r;
}

// The workshop of the printed pages, with a logo, as the company window stores it.
void storeCompany(Database& db)
{
    QImage logo(400, 400, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    exec(db.handle(), "DELETE FROM DITTA");
    if (!db.exec(QStringLiteral("INSERT INTO DITTA (DENOMINAZIONE, INDIRIZZO, LOCALITA, PROV, CAP, PARTITA_IVA, "
                                "COD_FISCALE, TEL1, LOGO) VALUES ('Officina Rossi', 'Via Emilia 5', 'Parma', 'PR', "
                                "'43100', '01234567890', 'RSSMRA70A01G337X', '0521 111', ?)"),
                 {png}))
        die(db.lastError());
}

// What the invoice window hands to the print: the document as it shows it.
DocumentSnapshot snapshotOf(const SalesDocument& d)
{
    CustomerBlock c;
    c.code = d.doc.customerCode;
    c.name = d.doc.customerName;
    c.surname = d.doc.customerSurname;
    c.companyName = d.companyName;
    c.address = d.doc.customerAddress;
    c.postalCode = QStringLiteral("43100");
    c.town = QStringLiteral("Parma");
    c.province = QStringLiteral("PR");
    return makeSnapshot(d, c, totalsOf(d), kSlots);
}

} // namespace

int main(int argc, char** argv)
{
    // Pages measure their texts with the print fonts: without a display they do it offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--invoices", "--articles", "--history", "--rows", "--runs", "--work"}).isEmpty()) {
        std::fprintf(stderr, "uso: bench_issue [--invoices 20000] [--articles 40000] [--history 200000] [--rows 200] "
                             "[--runs 20] [--work FILE]\n");
        return 2;
    }
    const int invoices = int(opt.number(QStringLiteral("--invoices"), 20000));
    const int articles = int(std::max(400LL, opt.number(QStringLiteral("--articles"), 40000)));
    const int history = int(opt.number(QStringLiteral("--history"), 200000));
    const int rows = int(std::min<long long>(articles / 2, opt.number(QStringLiteral("--rows"), 200)));
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 20)));
    const QString path = opt.text(QStringLiteral("--work"), QStringLiteral("/tmp/bench_issue.db"));
    BenchArchive archive(path, true);
    Database& db = archive.db();
    Stopwatch fillTime;
    fill(db, invoices, articles, history);
    sqlite3* h = db.handle();
    if (!Counters(db).set({{CounterKind::Fattura, invoices}, {CounterKind::Ricevuta, 0}, {CounterKind::Ddt, 0}}).ok)
        die(QStringLiteral("counters"));
    exec(h, "DELETE FROM PREFERENZE_EURO");
    exec(h, "INSERT INTO PREFERENZE_EURO (FLAG_SCARICO) VALUES (1)");

    // One invoice for the rolled-back runs, and one per committed run (and its warm-ups), for both
    // committed figures.
    SalesStore store(db);
    std::vector<QString> codes;
    for (int i = 0; i <= 2 * runs + 3; ++i) {
        const SalesDocument d = benchInvoice(QStringLiteral("Bench %1/2026").arg(i), rows, (i * rows) % (articles - rows));
        if (const SalesWrite w = store.storeNew(d, totalsOf(d)); !w.ok())
            die(w.message);
        codes.push_back(d.doc.name);
    }
    exec(h, "ANALYZE");

    std::printf("archive %s: %d issued invoices of 8 rows, %d stock records, %d history lines "
                "(filled in %.0f ms); invoice of %d rows, each unloading its own article; SQLite %s, Qt %s\n",
                path.toUtf8().constData(), invoices, articles, history, fillTime.ms(), rows, sqlite3_libversion(),
                qVersion());
    printLoadAverage();
    std::printf("%d timed runs per figure after one warm-up run\n", runs);
    printHeader();

    IssueService issuing(db);
    Recorder rec(h);
    std::vector<std::string> statements;
    auto program = [&]() {
        const bool recording = statements.empty();
        exec(h, "BEGIN");
        if (recording)
            rec.start();
        Stopwatch w;
        const IssueStep step = issuing.prepare(requestFor(codes[0]));
        if (!step.ready())
            die(step.message);
        const IssueResult done = issuing.commit(step.prepared);
        if (!done.ok() || !done.notices.empty())
            die(done.message);
        const double ms = w.ms();
        if (recording)
            statements = rec.stop();
        exec(h, "ROLLBACK");
        return ms;
    };
    auto raw = [&]() { return timedReplay(h, statements, true); };
    program();
    const auto r = interleaved(runs, {program, raw});
    printFigure(QStringLiteral("prepare + commit, %1 rows (rolled back)").arg(rows), r[0], r[1]);
    printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(statements.size()), r[1]);
    printPlans(h, rec.templates(), QStringLiteral("issue"));

    int next = 1;
    const auto committed = interleaved(runs, {[&] {
                                           Stopwatch w;
                                           const IssueStep step = issuing.prepare(requestFor(codes[next++]));
                                           if (!step.ready())
                                               die(step.message);
                                           const IssueResult done = issuing.commit(step.prepared);
                                           if (!done.ok())
                                               die(done.message);
                                           return w.ms();
                                       }});
    printFigure(QStringLiteral("issue with its commit (synchronous=FULL), %1 rows").arg(rows), committed[0]);

    // The pages. The invoice of the rolled-back runs, as its window shows it, on the default
    // layout with the logo; the number and the payment as the print window gives them.
    storeCompany(db);
    const DocumentSnapshot snapshot =
        snapshotOf(benchInvoice(codes[0], rows, 0));
    const PrintLayout layout = defaultLayout(LayoutKind::Fiscal);
    const DocumentPrintCompany company = loadDocumentPrintCompany(db);
    if (!company.present || company.logo.isNull())
        die(QStringLiteral("company"));
    const PrintRequest pageRequest = requestFor(codes[0]);
    PageOptions options;
    options.number = invoices + 1;
    options.logo = true;
    options.payment = pageRequest.payment;
    QTemporaryDir pdfDir;
    const QString pdfFile = pdfDir.filePath(QStringLiteral("fattura.pdf"));
    int pageCount = 0;
    qint64 pdfBytes = 0;

    const auto record = [&](RecordingSurface& recording) {
        composeDocument(recording, snapshot, layout, company, options);
        pageCount = int(recording.pages().size());
    };
    const auto toPdf = [&](int copy) {
        const QString error = writePdfFile(pdfDir.filePath(QStringLiteral("copia%1.pdf").arg(copy)), [&](QIODevice& out) {
            PdfSurface pdf(out, QStringLiteral("copia"));
            composeDocument(pdf, snapshot, layout, company, options);
            return pdf.failed() ? PdfWrite::Failed : PdfWrite::Written;
        });
        if (!error.isEmpty())
            die(QStringLiteral("PDF"));
    };
    RecordingSurface recorded;
    record(recorded);
    const auto pages = interleaved(runs, {[&] {
                                              Stopwatch w;
                                              RecordingSurface recording;
                                              record(recording);
                                              return w.ms();
                                          },
                                          [&] {
                                              Stopwatch w;
                                              toPdf(0);
                                              return w.ms();
                                          },
                                          [&] {
                                              Stopwatch w;
                                              if (!writePdf(recorded.pages(), pdfFile))
                                                  die(QStringLiteral("writePdf"));
                                              const double ms = w.ms();
                                              pdfBytes = QFileInfo(pdfFile).size();
                                              return ms;
                                          }});
    std::printf("\n");
    printFigure(QStringLiteral("compose one copy (%1 pages), recording").arg(pageCount), pages[0]);
    printFigure(QStringLiteral("compose one copy on a PDF surface (printer back-end)"), pages[1]);
    printFigure(QStringLiteral("write the recorded copy as PDF (writePdf, %1 KB)").arg(pdfBytes / 1024), pages[2]);

    // The issue as "Stampa" runs it: prepare, every copy composed, commit.
    const auto issueWith = [&](const QString& code, bool rollBack, const std::function<void(int)>& copy) {
        if (rollBack)
            exec(h, "BEGIN");
        Stopwatch w;
        const IssueStep step = issuing.prepare(requestFor(code));
        if (!step.ready())
            die(step.message);
        for (int c = 0; c < step.prepared.copies; ++c)
            copy(c);
        const IssueResult done = issuing.commit(step.prepared);
        if (!done.ok() || !done.notices.empty())
            die(done.message);
        const double ms = w.ms();
        if (rollBack)
            exec(h, "ROLLBACK");
        return ms;
    };
    const auto recordCopy = [&](int) {
        RecordingSurface recording;
        record(recording);
    };
    const auto withPages = interleaved(runs, {[&] { return issueWith(codes[0], true, recordCopy); },
                                              [&] { return issueWith(codes[0], true, toPdf); }, raw});
    printFigure(QStringLiteral("issue incl. %1 copies composed, recording (rolled back)").arg(pageRequest.copies),
                withPages[0], withPages[2]);
    printFigure(QStringLiteral("issue incl. %1 copies composed, PDF surface (rolled back)").arg(pageRequest.copies),
                withPages[1], withPages[2]);
    const auto committedPages = interleaved(runs, {[&] { return issueWith(codes[next++], false, recordCopy); }});
    printFigure(QStringLiteral("issue incl. copies composed, with its commit"), committedPages[0]);

    std::printf("\nissue a %d-row invoice: median %.3f ms rolled back (%.2fx raw), %.3f ms committed "
                "(target < 200 ms: %s)\n",
                rows, r[0].median, r[0].median / r[1].median, committed[0].median,
                committed[0].median < 200 ? "met" : "MISSED");
    const double issueWorst = std::max({withPages[0].median, withPages[1].median, committedPages[0].median});
    std::printf("issue incl. its pages: median %.3f ms on recordings, %.3f ms on the PDF surface (%.2fx raw), "
                "%.3f ms committed (target < 200 ms: %s)\n",
                withPages[0].median, withPages[1].median, withPages[1].median / withPages[2].median,
                committedPages[0].median, issueWorst < 200 ? "met" : "MISSED");
    std::printf("its PDF (%d pages): median %.3f ms from the recording, %.3f ms composed straight into the file "
                "(target < 300 ms: %s)\n",
                pageCount, pages[2].median, pages[1].median,
                std::max(pages[2].median, pages[1].median) < 300 ? "met" : "MISSED");
    g_sink += next;
    return 0;
}
