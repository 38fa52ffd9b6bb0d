// Supplier orders on the large archive: what opening the order window reads (the supplier list
// and the warehouse list) and the to-order list of the supplier with the most articles, each
// beside the same statements stepped raw on SQLite.
//
//   bench_orders --archive /tmp/large.db [--runs 5] [--articles 2000]
//
// The generated archive spreads its articles over many suppliers; so that one supplier holds
// as many articles as a busy workshop's main supplier, the benchmark first gives every
// fifteenth stock record (up to --articles of them) to supplier "BENCH-F". This writes to the
// archive given: run it on a copy.

#include "frame/programstate.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "purchasing/orders.h"
#include "support/benchfolder.h"
#include "support/statementtrace.h"
#include "support/timing.h"

#include <QApplication>
#include <QFileInfo>
#include <sqlite3.h>

#include <cstdio>

using namespace qv;
using namespace qv::bench;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--archive", "--runs", "--articles"}).isEmpty() || opt.text(QStringLiteral("--archive")).isEmpty()) {
        std::fprintf(stderr, "uso: bench_orders --archive FILE [--runs N] [--articles N]\n");
        return 2;
    }
    const QString path = opt.text(QStringLiteral("--archive"));
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 5)));
    if (!QFileInfo::exists(path))
        die(QStringLiteral("Archivio inesistente: %1 (crearlo con bench_generate_archive)").arg(path));

    bench::BenchArchive archive(path, false);
    Database& db = archive.db();
    state().DB_PRINCIPALE = &db;
    ScriptedMessages messages;
    Messages::setInstance(&messages);
    sqlite3* h = db.handle();

    const qint64 articles = std::max(1LL, opt.number(QStringLiteral("--articles"), 2000));
    if (!db.exec(QStringLiteral("UPDATE MAGAZZINO_EURO SET CODICE_FORNITORE = 'BENCH-F' WHERE rowid IN"
                                " (SELECT rowid FROM MAGAZZINO_EURO WHERE rowid % 15 = 0 ORDER BY rowid LIMIT ?)"),
                 {articles}))
        die(db.lastError());
    const SqlRows top = db.query(QStringLiteral("SELECT CODICE_FORNITORE, count(*) FROM MAGAZZINO_EURO"
                                                " GROUP BY CODICE_FORNITORE ORDER BY 2 DESC LIMIT 1"));
    if (!top.ok || top.rows.empty())
        die(QStringLiteral("Nessun articolo in archivio"));
    const QString supplier = top.rows.front().at(0).toString();
    const qint64 stock = db.scalar(QStringLiteral("SELECT count(*) FROM MAGAZZINO_EURO")).toLongLong();
    std::printf("archive %s: %lld stock records; supplier '%s' has %lld of them; SQLite %s, Qt %s\n",
                path.toUtf8().constData(), stock, supplier.toUtf8().constData(), top.rows.front().at(1).toLongLong(),
                sqlite3_libversion(), qVersion());
    printLoadAverage();
    std::printf("%d timed runs per figure after one warm-up run\n", runs);
    printHeader();

    Recorder rec(h);
    auto recorded = [&](const std::function<void()>& job, std::vector<std::string>& statements) {
        const bool recording = statements.empty();
        if (recording)
            rec.start();
        Stopwatch w;
        job();
        const double ms = w.ms();
        if (recording)
            statements = rec.stop();
        return ms;
    };

    std::vector<std::string> openStatements;
    std::vector<std::string> toOrderStatements;
    qsizetype lines = 0;
    size_t proposed = 0;
    auto opening = [&]() {
        return recorded([&]() { lines = supplierLines(db).size() + warehouseLines(db).size(); }, openStatements);
    };
    auto toOrder = [&]() {
        return recorded([&]() { proposed = toOrderList(db, supplier).items.size(); }, toOrderStatements);
    };
    opening();
    toOrder();
    const auto v = interleaved(runs, {opening, [&]() { return timedReplay(h, openStatements, false); }, toOrder,
                                      [&]() { return timedReplay(h, toOrderStatements, false); }});
    printFigure(QStringLiteral("opening: supplier and warehouse lists (%1 lines)").arg(lines), v[0], v[1]);
    printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(openStatements.size()), v[1]);
    printFigure(QStringLiteral("to-order list of one supplier (%1 proposed)").arg(proposed), v[2], v[3]);
    printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(toOrderStatements.size()), v[3]);
    return 0;
}
