// Times the sales-document store on an archive holding 200 000 document rows:
//   bench_sales [--invoices 20000] [--notes 8000] [--rows 200] [--runs 20] [--work FILE]
// The archive (made here with openArchive, which brings up the sales tables) holds --invoices
// invoices and tax receipts of 8 rows and --notes delivery notes of 5 rows, half of the codes
// padded to 20 characters as older archives hold them, and one invoice of --rows rows. Timed, each
// beside raw SQLite running the same statements (recorded with sqlite3_trace_v2, values written
// in, prepared and stepped on the same connection, every column read as text):
// - the invoice window's document list (invoiceList);
// - opening the stored invoice of --rows rows (SalesStore::load);
// - rewriting it with its rows reversed (SalesStore::rewrite), inside a transaction rolled back
//   after the timing on both sides, so each run starts from the same archive;
// and, without a baseline: load followed by computeTotals (what "Apri documento" waits for), and
// the rewrite with its commit under synchronous=FULL (what "Salva" waits for).

#include "documents/salesstore.h"
#include "documents/totals.h"
#include "documents/ui/fatture.h"
#include "frame/programstate.h"
#include "frame/schema/archive.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "support/benchfolder.h"
#include "support/windowtiming.h"
#include "support/statementtrace.h"
#include "support/timing.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

using namespace qv;
using namespace qv::bench;

namespace {

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK)
        die(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(err)));
}

const SlotRates kSlots{Decimal(22), Decimal(10), Decimal(4), Decimal(0)};

DocumentRow benchRow(int i)
{
    static const int rates[] = {22, 22, 10, 4, 22, 0};
    DocumentRow r;
    r.quantity = Decimal(1 + i % 4);
    r.code = QStringLiteral("ART%1").arg(i % 40000, 5, 10, QLatin1Char('0'));
    r.description = QStringLiteral("Ricambio numero %1 per riparazione").arg(i);
    r.unitPrice = Decimal::fromParts(1000 + (i * 7919) % 50000, 2);
    r.discount = Decimal(i % 3 == 0 ? 10 : 0);
    r.rate = Decimal(rates[i % 6]);
    return r;
}

SalesDocument benchInvoice(const QString& code, int rows)
{
    SalesDocument d;
    d.doc.kind = DocumentKind::Fattura;
    d.doc.name = code;
    d.doc.date = QDate(2026, 1, 15);
    d.doc.customerCode = QStringLiteral("CL000042");
    d.doc.customerName = QStringLiteral("Giulia");
    d.doc.customerSurname = QStringLiteral("Ferrari");
    d.doc.customerAddress = QStringLiteral("Via Garibaldi 12");
    d.doc.notes = QStringLiteral("Riparazione caldaia e sostituzione scheda");
    d.doc.hourlyRate = QStringLiteral("35,00");
    d.companyName = QStringLiteral("Ferrari Termoidraulica");
    d.vatNumber = QStringLiteral("01234567890");
    for (int i = 0; i < rows; ++i)
        d.doc.rows.push_back(benchRow(i));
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

// Fills the archive straight through SQL, as an older archive would hold it (rows numbered).
qint64 fill(Database& db, int invoices, int notes)
{
    Transaction tx(db);
    Statement* inv = db.cached(QStringLiteral(
        "INSERT INTO ID_FATTURA (ID, ID_CLIENTE, nome_cli, cogn_cli, indirizzo, DATA_EMISSIONE, TIPO_DOC, stato_doc, "
        "TOTALE_LIRE, TOTALE_NUMERICO, num_fat) VALUES (?, ?, 'Mario', 'Rossi', 'Via Roma 1', ?, ?, ?, '1.234,50', "
        "'1.234,50', ?)"));
    Statement* ddt = db.cached(QStringLiteral(
        "INSERT INTO ID_DDT (ID, ID_CLIENTE, nome_cli, cogn_cli, indirizzo, DATA_EMISSIONE, TIPO_DOC, stato_doc, NUM_DDT) "
        "VALUES (?, ?, 'Luca', 'Bianchi', 'Via Po 3', ?, 'Ddt', 'Emesso', ?)"));
    Statement* row = db.cached(QStringLiteral(
        "INSERT INTO FATTURE (id, qt, COD_ART, articolo, unitario, TOT_UNITARIO, IMPOSTA, TOTALE, PERCENT_IVA, "
        "SCONTO_RIGA, RIGA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 rows = 0;
    auto addRows = [&](const QString& id, int count, int seed) {
        for (int i = 0; i < count; ++i) {
            const DocumentRow r = benchRow(seed + i);
            row->reset();
            row->bind(QVariantList{id, r.quantityText(), r.code, r.description, r.unitPriceText(), QStringLiteral("10,00"),
                                   QStringLiteral("2,20"), QStringLiteral("12,20"), r.rateText(), r.discountText(), i + 1});
            row->step();
            ++rows;
        }
    };
    for (int n = 0; n < invoices; ++n) {
        QString id = QStringLiteral("F%1/%2").arg(n, 5, 10, QLatin1Char('0')).arg(2015 + n % 10);
        if (n % 2 == 0)
            id = id.leftJustified(20);
        const bool issued = n % 4 != 0;
        inv->reset();
        inv->bind(QVariantList{id, QStringLiteral("CL%1").arg(n % 50000, 6, 10, QLatin1Char('0')),
                               QStringLiteral("20%1-05-04").arg(15 + n % 10), n % 3 == 0 ? "RF" : "Fattura",
                               issued ? "Emesso" : "Non emesso", issued ? n : 0});
        inv->step();
        addRows(id, 8, n);
    }
    for (int n = 0; n < notes; ++n) {
        QString id = QStringLiteral("D%1").arg(n, 6, 10, QLatin1Char('0'));
        if (n % 2 == 0)
            id = id.leftJustified(20);
        ddt->reset();
        ddt->bind(QVariantList{id, QStringLiteral("CL%1").arg(n % 50000, 6, 10, QLatin1Char('0')),
                               QStringLiteral("2024-02-0%1").arg(1 + n % 9), n});
        ddt->step();
        addRows(id, 5, n);
    }
    inv->reset();
    ddt->reset();
    row->reset();
    if (!tx.commit())
        die(db.lastError());
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    // The invoice window is timed too: without a display it draws offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--invoices", "--notes", "--rows", "--runs", "--work"}).isEmpty()) {
        std::fprintf(stderr, "uso: bench_sales [--invoices 20000] [--notes 8000] [--rows 200] [--runs 20] [--work FILE]\n");
        return 2;
    }
    const int invoices = int(opt.number(QStringLiteral("--invoices"), 20000));
    const int notes = int(opt.number(QStringLiteral("--notes"), 8000));
    const int rows = int(opt.number(QStringLiteral("--rows"), 200));
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 20)));
    const QString path = opt.text(QStringLiteral("--work"), QStringLiteral("/tmp/bench_sales.db"));
    BenchArchive archive(path, true);
    Database& db = archive.db();
    Stopwatch fillTime;
    const qint64 stored = fill(db, invoices, notes);
    sqlite3* h = db.handle();

    SalesStore store(db);
    const SalesDocument doc = benchInvoice(QStringLiteral("Bench 2026/1"), rows);
    const Totals computed = totalsOf(doc);
    if (const SalesWrite w = store.storeNew(doc, computed); !w.ok())
        die(w.message);
    exec(h, "ANALYZE");

    std::printf("archive %s: %d invoices of 8 rows, %d delivery notes of 5 rows, %lld document rows "
                "(filled in %.0f ms); invoice of %d rows; SQLite %s, Qt %s\n",
                path.toUtf8().constData(), invoices, notes, stored + rows, fillTime.ms(), rows, sqlite3_libversion(),
                qVersion());
    printLoadAverage();
    std::printf("%d timed runs per figure after one warm-up run\n", runs);
    printHeader();

    QStringList verdicts;
    auto verdict = [&](const QString& what, const Stats& s, double target, const Stats* raw) {
        QString v = QStringLiteral("%1: median %2 ms (target < %3 ms: %4)")
                        .arg(what, QString::number(s.median, 'f', 3), QString::number(target),
                             s.median < target ? QStringLiteral("met") : QStringLiteral("MISSED"));
        if (raw)
            v += QStringLiteral(", %1x raw (target within 3x: %2)")
                     .arg(QString::number(s.median / raw->median, 'f', 2),
                          s.median <= 3 * raw->median ? QStringLiteral("met") : QStringLiteral("MISSED"));
        verdicts << v;
    };

    long long sink = 0;
    Recorder rec(h);
    auto measure = [&](const QString& label, bool write, const std::function<void()>& step) {
        std::vector<std::string> statements;
        auto program = [&]() {
            const bool recording = statements.empty();
            if (write)
                exec(h, "BEGIN");
            if (recording)
                rec.start();
            Stopwatch w;
            step();
            const double ms = w.ms();
            if (recording)
                statements = rec.stop();
            if (write)
                exec(h, "ROLLBACK");
            return ms;
        };
        auto raw = [&]() { return timedReplay(h, statements, write); };
        program();
        const auto r = interleaved(runs, {program, raw});
        printFigure(label, r[0], r[1]);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(statements.size()), r[1]);
        printPlans(h, rec.templates(), label);
        return r;
    };

    const auto listed = measure(QStringLiteral("invoiceList (%1 heads)").arg(invoices + 1), false, [&] {
        const auto l = store.invoiceList();
        if (int(l.size()) != invoices + 1)
            die(QStringLiteral("list"));
        for (const SalesSummary& s : l)
            sink += salesListLine(s).size();
    });
    verdict(QStringLiteral("the invoice window's document list"), listed[0], 100, &listed[1]);

    const auto opened = measure(QStringLiteral("load, %1 rows").arg(rows), false, [&] {
        const auto d = store.load(SalesFamily::Invoices, doc.doc.name);
        if (!d || int(d->doc.rows.size()) != rows)
            die(QStringLiteral("load"));
        sink += d->doc.rows.size();
    });
    verdict(QStringLiteral("open a %1-row invoice").arg(rows), opened[0], 100, &opened[1]);

    SalesDocument reversed = doc;
    std::reverse(reversed.doc.rows.begin(), reversed.doc.rows.end());
    reversed.doc.notes = QStringLiteral("Riscritta");
    const Totals reversedTotals = totalsOf(reversed);
    const auto rewritten = measure(QStringLiteral("rewrite, %1 rows").arg(rows), true, [&] {
        const SalesWrite w = store.rewrite(doc.doc.name, reversed, reversedTotals);
        if (!w.ok())
            die(w.message);
    });
    verdict(QStringLiteral("rewrite a %1-row invoice").arg(rows), rewritten[0], 100, &rewritten[1]);

    const auto openedAndComputed = interleaved(runs, {[&] {
                                                   Stopwatch w;
                                                   const auto d = store.load(SalesFamily::Invoices, doc.doc.name);
                                                   sink += totalsOf(*d).rows.size();
                                                   return w.ms();
                                               }});
    printFigure(QStringLiteral("load and computeTotals, %1 rows").arg(rows), openedAndComputed[0]);
    verdict(QStringLiteral("open and compute a %1-row invoice").arg(rows), openedAndComputed[0], 100, nullptr);

    int n = 0;
    const auto committed = interleaved(runs, {[&] {
                                           const SalesDocument& d = (++n % 2) ? reversed : doc;
                                           const Totals& t = (n % 2) ? reversedTotals : computed;
                                           Stopwatch w;
                                           if (!store.rewrite(doc.doc.name, d, t).ok())
                                               die(QStringLiteral("rewrite"));
                                           return w.ms();
                                       }});
    printFigure(QStringLiteral("rewrite with its commit (synchronous=FULL), %1 rows").arg(rows), committed[0]);
    verdict(QStringLiteral("rewrite with commit"), committed[0], 100, nullptr);

    // ---- the invoice window: "Apri documento", then the double-click on the 200-row invoice
    {
        state().DB_PRINCIPALE = &db;
        Fatture window;
        const ListAndOpen t = timeListAndOpen(
            window, window.findChild<QListWidget*>(QStringLiteral("ListAFATT")), doc.doc.name, runs,
            {[&] { window.apriDocumento(); }, [&](int line) { window.documentoAperto(line); },
             [&] { window.indietro(); }});
        printFigure(QStringLiteral("invoice window: \"Apri documento\" lists %1 documents").arg(t.lines), t.listed);
        verdict(QStringLiteral("document list in the window"), t.listed, 100, nullptr);
        printFigure(QStringLiteral("invoice window: a double-click opens the %1-row invoice").arg(rows), t.opened);
        verdict(QStringLiteral("open a %1-row invoice in the window").arg(rows), t.opened, 100, nullptr);
        state().DB_PRINCIPALE = nullptr;
    }

    std::printf("\n");
    for (const QString& v : verdicts)
        std::printf("%s\n", v.toUtf8().constData());
    g_sink += sink;
    return 0;
}
