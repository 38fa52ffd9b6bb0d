// Times the document core on an archive with 20 000 stored quotes:
//   bench_documents [--quotes 20000] [--rows 200] [--runs 20] [--work FILE]
// - the totals (computeTotals) of a quote of --rows rows, mixed rates, discounts and a row of
//   no slot;
// - storing a new quote of --rows rows (QuoteStore::storeNew) and reopening it
//   (QuoteStore::load), each beside raw SQLite running the same statements: the statements the
//   step ran, recorded with sqlite3_trace_v2 during the warm-up (values written in), prepared and
//   stepped on the same connection with every column read as text. The store runs inside a
//   transaction rolled back after the timing, on both sides, so each run starts from the same
//   archive; a last figure times the store with its commit (the wait the user has, sync
//   included), each run under a new name.
// The archive is made here (openArchive, then the quote store's upgrade) in --work, filled with
// --quotes quotes of 5 rows each, half of the names padded to 20 characters as older archives
// hold them.

#include "documents/quotestore.h"
#include "documents/totals.h"
#include "documents/ui/preventivi.h"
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

// Runs one SQL text straight on the raw connection, outside the Database wrapper, and ends the
// bench with the statement and SQLite's message on failure. The store figures use it for the BEGIN
// and ROLLBACK around each write run.
void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK)
        die(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(err)));
}

// Builds the i-th row from its index alone, so the same i always gives the same row. For i = 5:
// quantity 1 + 5 % 4 = 2, code CON00005, price parts 1000 + 39595 % 50000 = 40595 at scale 2, no
// discount since 5 % 3 = 2, and rate 7.
DocumentRow benchRow(int i)
{
    // Cycles over six entries, so half the rows are at 22; the 7 of every row with i % 6 == 5
    // matches none of the slot rates set in totalsInput.
    static const int rates[] = {22, 22, 10, 4, 22, 7};
    DocumentRow r;
    r.quantity = Decimal(1 + i % 4);
    r.code = QStringLiteral("CON%1").arg(i, 5, 10, QLatin1Char('0'));
    r.description = QStringLiteral("Ricambio numero %1 per riparazione").arg(i);
    r.unitPrice = Decimal::fromParts(1000 + (i * 7919) % 50000, 2);
    r.discount = Decimal(i % 3 == 0 ? 10 : 0);
    r.rate = Decimal(rates[i % 6]);
    return r;
}

// One quote with a fixed header and rows benchRow(0) to benchRow(rows - 1); its name is the key
// the later load looks it up by.
Document benchQuote(const QString& name, int rows)
{
    Document d;
    d.name = name;
    d.date = QDate(2026, 1, 15);
    d.deliveryDate = QDate(2026, 1, 30);
    d.customerCode = QStringLiteral("CL000042");
    d.customerName = QStringLiteral("Giulia");
    d.customerSurname = QStringLiteral("Ferrari");
    d.customerAddress = QStringLiteral("Via Garibaldi 12");
    d.notes = QStringLiteral("Riparazione caldaia e sostituzione scheda");
    d.hourlyRate = QStringLiteral("35,00");
    for (int i = 0; i < rows; ++i)
        d.rows.push_back(benchRow(i));
    return d;
}

// Takes the quote's rows and the four slot rates 22, 10, 4 and 0; a row whose rate is not among
// them, such as benchRow's 7, is the row of no slot.
TotalsInput totalsInput(const Document& d)
{
    TotalsInput in;
    in.rows = d.rows;
    in.slotRates = {Decimal(22), Decimal(10), Decimal(4), Decimal(0)};
    return in;
}

// Writes the quotes in one transaction with two cached statements, each reset, bound and stepped
// per head or row. For q = 3 the name is P2018-00003 (year 2015 + 3 % 10, number padded to 5
// digits); for q = 4 it is P2019-00004 padded with spaces to 20 characters, as for every even q.
void fill(Database& db, int quotes)
{
    Transaction tx(db);
    Statement* head = db.cached(QStringLiteral(
        "INSERT INTO ID_PREV (ID, ID_CLIENTE, nome_cli, cogn_cli, indirizzo, data_prev, TOTALE_LIRE) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    Statement* row = db.cached(QStringLiteral(
        "INSERT INTO PREVENTIVI (ID, qt, COD_ART, articolo, unitario, TOT_UNITARIO, IMPOSTA, TOTALE, PERCENT_IVA, "
        "SCONTO_RIGA, RIGA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int q = 0; q < quotes; ++q) {
        QString id = QStringLiteral("P%1-%2").arg(2015 + q % 10).arg(q, 5, 10, QLatin1Char('0'));
        if (q % 2 == 0)
            id = id.leftJustified(20);
        head->reset();
        head->bind(QVariantList{id, QStringLiteral("CL%1").arg(q % 50000, 6, 10, QLatin1Char('0')), QStringLiteral("Mario"),
                                QStringLiteral("Rossi"), QStringLiteral("Via Roma 1"), QStringLiteral("2020-05-04"),
                                QStringLiteral("1.234,50")});
        head->step();
        // Each head gets five rows, benchRow(q) to benchRow(q + 4), numbered 1 to 5 in RIGA, with
        // the same three totals texts on every row.
        for (int i = 0; i < 5; ++i) {
            const DocumentRow r = benchRow(q + i);
            row->reset();
            row->bind(QVariantList{id, r.quantityText(), r.code, r.description, r.unitPriceText(), QStringLiteral("10,00"),
                                   QStringLiteral("2,20"), QStringLiteral("12,20"), r.rateText(), r.discountText(), i + 1});
            row->step();
        }
    }
    // Both statements are reset before the commit, so neither is left mid-step inside the
    // transaction being closed.
    head->reset();
    row->reset();
    if (!tx.commit())
        die(db.lastError());
}

} // namespace

int main(int argc, char** argv)
{
    // The quote window is timed too: without a display it draws offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--quotes", "--rows", "--runs", "--work"}).isEmpty()) {
        std::fprintf(stderr, "uso: bench_documents [--quotes 20000] [--rows 200] [--runs 20] [--work FILE]\n");
        return 2;
    }
    const int quotes = int(opt.number(QStringLiteral("--quotes"), 20000));
    const int rows = int(opt.number(QStringLiteral("--rows"), 200));
    // At least one timed run, even when --runs is 0 or negative.
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 20)));
    const QString path = opt.text(QStringLiteral("--work"), QStringLiteral("/tmp/bench_documents.db"));
    BenchArchive archive(path, true);
    Database& db = archive.db();
    // The quote store's upgrade runs before the fill, so the quotes are written into the tables as
    // the upgrade has left them.
    const QuoteStoreUpgrade up = upgradeQuoteStore(db);
    if (!up.ok)
        die(up.error);
    Stopwatch fillTime;
    fill(db, quotes);
    // The recorder, exec and the raw replays all use this same connection, so both sides of each
    // figure share its cache and its transactions.
    sqlite3* h = db.handle();

    std::printf("archive %s: %d quotes of 5 rows (filled in %.0f ms); quote of %d rows; SQLite %s, Qt %s\n",
                path.toUtf8().constData(), quotes, fillTime.ms(), rows, sqlite3_libversion(), qVersion());
    printLoadAverage();
    std::printf("%d timed runs per figure after one warm-up run\n", runs);
    printHeader();

    QStringList verdicts;
    // Adds one line to the final summary: met when the median is under the target and, with a raw
    // baseline, the ratio of the medians, e.g. 12 ms against 4 ms raw gives "3.00x raw".
    auto verdict = [&](const QString& what, const Stats& s, double target, const Stats* raw) {
        QString v = QStringLiteral("%1: median %2 ms (target < %3 ms: %4)")
                        .arg(what, QString::number(s.median, 'f', 3), QString::number(target),
                             s.median < target ? QStringLiteral("met") : QStringLiteral("MISSED"));
        if (raw)
            v += QStringLiteral(", %1x raw").arg(QString::number(s.median / raw->median, 'f', 2));
        verdicts << v;
    };

    // ---- the totals ----
    const Document doc = benchQuote(QStringLiteral("Bench quote"), rows);
    const TotalsInput in = totalsInput(doc);
    // Each timed lambda adds something it computed to this sum, which ends in g_sink, so the
    // results are used.
    long long sink = 0;
    const auto totals = interleaved(runs, {[&] {
                                        Stopwatch w;
                                        const Totals t = computeTotals(in);
                                        const double ms = w.ms();
                                        sink += t.rows.size();
                                        return ms;
                                    }});
    printFigure(QStringLiteral("computeTotals, %1 rows").arg(rows), totals[0]);
    verdict(QStringLiteral("totals of a %1-row quote").arg(rows), totals[0], 5, nullptr);
    // Computed once, outside every timing, and passed to each storeNew below.
    const Totals computed = computeTotals(in);
    {
        // the cells as the grid shows them, beside the computation
        const auto cells = interleaved(runs, {[&] {
                                           Stopwatch w;
                                           const Totals t = computeTotals(in);
                                           for (const RowTotals& r : t.rows)
                                               sink += r.cells()[6].size();
                                           sink += t.totalText().size();
                                           return w.ms();
                                       }});
        printFigure(QStringLiteral("computeTotals and every cell's text, %1 rows").arg(rows), cells[0]);
    }

    // ---- store and reopen ----
    QuoteStore store(db);
    Recorder rec(h);
    // Times one step against raw SQLite. The first call of program, the untimed warm-up, finds
    // statements empty and records what the step runs; later calls only time it. A write step runs
    // between BEGIN and ROLLBACK, with BEGIN sent before the recorder starts, so only the step's
    // own statements are replayed and each run leaves the archive as it found it. A step that runs
    // no statement leaves the list empty, and every run records again.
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
        // The raw side replays the recording on the same connection with the same write flag.
        auto raw = [&]() { return timedReplay(h, statements, write); };
        program();
        // The two sides run interleaved; r[0] holds the step's stats and r[1] the replay's.
        const auto r = interleaved(runs, {program, raw});
        printFigure(label, r[0], r[1]);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(statements.size()), r[1]);
        printPlans(h, rec.templates(), label);
        return r;
    };

    // The same quote name is stored on every run without a clash, because each run is rolled back.
    const auto stored = measure(QStringLiteral("storeNew, %1 rows").arg(rows), true, [&] {
        const QuoteWrite w = store.storeNew(doc, computed);
        if (!w.ok())
            die(w.message);
    });
    verdict(QStringLiteral("store a %1-row quote").arg(rows), stored[0], 50, &stored[1]);

    // This store is committed, outside the timing, so the load below finds the quote by its name.
    if (!store.storeNew(doc, computed).ok())
        die(QStringLiteral("store"));
    const auto opened = measure(QStringLiteral("load, %1 rows").arg(rows), false, [&] {
        const auto d = store.load(doc.name);
        // A missing quote or a wrong row count stops the bench, so no figure is taken of a partial
        // load.
        if (!d || int(d->rows.size()) != rows)
            die(QStringLiteral("load"));
        sink += d->rows.size();
    });
    verdict(QStringLiteral("reopen a %1-row quote").arg(rows), opened[0], 50, &opened[1]);

    // The reopened rows are totalled again with the slot rates of in, both steps inside one
    // timing.
    const auto openedAndComputed = interleaved(runs, {[&] {
                                                   Stopwatch w;
                                                   const auto d = store.load(doc.name);
                                                   TotalsInput again = in;
                                                   again.rows = d->rows;
                                                   sink += computeTotals(again).rows.size();
                                                   return w.ms();
                                               }});
    printFigure(QStringLiteral("load and computeTotals, %1 rows").arg(rows), openedAndComputed[0]);

    // These stores are committed and stay in the archive, so each run takes a new name: Commit 1,
    // Commit 2 and so on.
    int n = 0;
    const auto committed = interleaved(runs, {[&] {
                                           Document d = doc;
                                           d.name = QStringLiteral("Commit %1").arg(++n);
                                           // Started after the copy of doc, so only storeNew and
                                           // its commit are timed.
                                           Stopwatch w;
                                           if (!store.storeNew(d, computed).ok())
                                               die(QStringLiteral("store"));
                                           return w.ms();
                                       }});
    printFigure(QStringLiteral("storeNew with its commit (synchronous=FULL), %1 rows").arg(rows), committed[0]);
    verdict(QStringLiteral("store with commit"), committed[0], 50, nullptr);

    // ---- the quote window: what the user waits for after "Apri preventivo" and the double-click
    {
        // The window reads the archive through the program state, so the pointer is set before the
        // window is built and cleared once its figures are taken.
        state().DB_PRINCIPALE = &db;
        Preventivi window;
        // Finds the list by its object name and hands over the quote's name, the run count and
        // three actions: list the quotes, open a line, go back.
        const ListAndOpen t = timeListAndOpen(
            window, window.findChild<QListWidget*>(QStringLiteral("Listaprev")), doc.name, runs,
            {[&] { window.apriPreventivo(); }, [&](int line) { window.preventivoAperto(line); },
             [&] { window.indietro(); }});
        printFigure(QStringLiteral("quote window: \"Apri preventivo\" lists %1 quotes").arg(t.lines), t.listed);
        verdict(QStringLiteral("list of the quotes in the window"), t.listed, 300, nullptr);
        printFigure(QStringLiteral("quote window: a double-click opens the %1-row quote").arg(rows), t.opened);
        verdict(QStringLiteral("open a %1-row quote in the window").arg(rows), t.opened, 100, nullptr);
        state().DB_PRINCIPALE = nullptr;
    }

    std::printf("\n");
    for (const QString& v : verdicts)
        std::printf("%s\n", v.toUtf8().constData());
    g_sink += sink;
    return 0;
}
