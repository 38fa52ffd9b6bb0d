// The inventory on the large archive: the valuation on the cost basis (what "Aggiorna al Costo"
// reads and sums) beside the same statements stepped raw on SQLite and beside SQLite doing the
// sums itself; the listing laid out on the recording; the window's whole build; the history grid
// of "movintario" filled in table order and by code.
//
//   bench_inventory --archive /tmp/large.db [--runs 5] [--pictures DIR]
//
// With --pictures the two windows are also saved as PNG files into DIR (the listing, the chart,
// the history sorted by code), to look at them on any archive.

#include "frame/programstate.h"
#include "frame/schema/archive.h"
#include "support/benchfolder.h"
#include "platform/datafolder.h"
#include "platform/database.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/messages.h"
#include "support/statementtrace.h"
#include "support/timing.h"
#include "warehouse/inventory.h"
#include "warehouse/ui/inventario.h"
#include "warehouse/ui/movintario.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

using namespace qv;
using namespace qv::bench;

namespace {

QString fmt(double v)
{
    return QString::number(v, 'f', 2);
}

// SQLite sums the same figures itself: per article, the sum of price x loaded quantity and the
// sum of the loaded quantities (in floating point, through the registered Italian reader), and
// the stock records in table order.
double sqlSums(sqlite3* h)
{
    Stopwatch w;
    for (const char* sql : {"SELECT TRIM(CODICE) COLLATE NOCASE, SUM(val(TOTALE_IVATO) * val(MOLTIPLICO)), "
                            "SUM(val(MOLTIPLICO)) FROM STORICO_MAG_EURO WHERE MOLTIPLICO IS NOT NULL AND "
                            "TRIM(MOLTIPLICO) NOT IN ('', '0') GROUP BY 1",
                            "SELECT CODICE, DESCRIZIONE, DESCR_ESTESA, QT_PRESENTE, TOTALE_IVATO, PREZZO_VENDITA "
                            "FROM MAGAZZINO_EURO ORDER BY rowid"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
            die(QString::fromUtf8(sqlite3_errmsg(h)));
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < n; ++i)
                g_sink += (long long)(sqlite3_column_bytes(st, i)) + (sqlite3_column_text(st, i) ? 1 : 0);
        sqlite3_finalize(st);
    }
    return w.ms();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--archive", "--runs", "--pictures"}).isEmpty() || opt.text(QStringLiteral("--archive")).isEmpty()) {
        std::fprintf(stderr, "uso: bench_inventory --archive FILE [--runs N] [--pictures DIR]\n");
        return 2;
    }
    const QString path = opt.text(QStringLiteral("--archive"));
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 5)));
    if (!QFileInfo::exists(path))
        die(QStringLiteral("Archivio inesistente: %1 (crearlo con bench_generate_archive)").arg(path));

    // The large archive opened as the program opens it, in a data folder of its own.
    bench::BenchArchive archive(path, false);
    Database& db = archive.db();
    state().DB_PRINCIPALE = &db;
    ScriptedMessages messages;
    Messages::setInstance(&messages);
    sqlite3* h = db.handle();

    const qint64 stock = db.scalar(QStringLiteral("SELECT count(*) FROM MAGAZZINO_EURO")).toLongLong();
    const qint64 lines = db.scalar(QStringLiteral("SELECT count(*) FROM STORICO_MAG_EURO")).toLongLong();
    std::printf("archive %s: %.1f MiB, %lld stock records, %lld history lines; SQLite %s, Qt %s\n",
                path.toUtf8().constData(), double(QFileInfo(path).size()) / (1024.0 * 1024.0), stock, lines,
                sqlite3_libversion(), qVersion());
    printLoadAverage();
    std::printf("%d timed runs per figure after one warm-up run\n", runs);
    printHeader();

    // The valuation, with the statements it runs recorded on the first run.
    Recorder rec(h);
    std::vector<std::string> statements;
    Inventory last;
    auto valuation = [&]() {
        const bool recording = statements.empty();
        if (recording)
            rec.start();
        Stopwatch w;
        last = readInventory(db, InventoryBasis::Cost);
        const double ms = w.ms();
        if (recording)
            statements = rec.stop();
        return ms;
    };
    valuation();
    if (!last.ok)
        die(last.error);
    auto raw = [&]() { return timedReplay(h, statements, false); };
    auto sums = [&]() { return sqlSums(h); };
    const auto v = interleaved(runs, {valuation, raw, sums});
    printFigure(QStringLiteral("valuation on the cost basis (%1 rows)").arg(last.rows.size()), v[0], v[1]);
    printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(statements.size()), v[1]);
    printFigure(QStringLiteral("valuation against SQLite doing the sums"), v[0], v[2]);
    printFigure(QStringLiteral("baseline: SQLite's own sums (floating point)"), v[2]);
    printPlans(h, rec.templates(), QStringLiteral("valuation"));

    // The listing laid out on the recording, as the window shows it.
    const QList<ListingLine> listing = inventoryListing(last, QDate::currentDate());
    int pages = 0;
    auto layout = [&]() {
        Stopwatch w;
        RecordingSurface s(inventoryPageSize());
        drawInventoryListing(s, listing);
        pages = int(s.pages().size());
        return w.ms();
    };
    const auto l = interleaved(runs, {layout});
    printFigure(QStringLiteral("listing laid out (%1 pages)").arg(pages), l[0]);

    // The window's whole "Aggiorna al Costo": valuation, listing, sheets on screen.
    Inventario window;
    window.resize(1150, 720);
    window.show();
    auto build = [&]() {
        Stopwatch w;
        window.aggiorna(InventoryBasis::Cost);
        QCoreApplication::processEvents();
        return w.ms();
    };
    const auto b = interleaved(runs, {build});
    printFigure(QStringLiteral("\"Aggiorna al Costo\" in the window"), b[0]);
    // "Grafico" after a build: the chart of every stock record drawn and shown.
    auto* grafico = window.findChild<QPushButton*>(QStringLiteral("SSCommand1"));
    auto* nascondi = window.findChild<QPushButton*>(QStringLiteral("nascondi"));
    auto chart = [&]() {
        window.aggiorna(InventoryBasis::Cost);
        QCoreApplication::processEvents();
        Stopwatch w;
        grafico->click();
        window.repaint();
        QCoreApplication::processEvents();
        const double ms = w.ms();
        nascondi->click();
        return ms;
    };
    const auto c = interleaved(runs, {chart});
    printFigure(QStringLiteral("\"Grafico\" shown (%1 bars)").arg(last.rows.size()), c[0]);
    const QString pictures = opt.text(QStringLiteral("--pictures"));
    if (!pictures.isEmpty()) {
        window.grab().save(pictures + QStringLiteral("/inventario.png"));
        grafico->click();
        QCoreApplication::processEvents();
        window.grab().save(pictures + QStringLiteral("/inventario-grafico.png"));
    }

    // The history grid.
    Movintario grid;
    grid.resize(1150, 720);
    grid.show();
    auto table = [&]() {
        Stopwatch w;
        grid.riempi(HistoryOrder::Table);
        QCoreApplication::processEvents();
        return w.ms();
    };
    auto byCode = [&]() {
        Stopwatch w;
        grid.riempi(HistoryOrder::ByCode);
        QCoreApplication::processEvents();
        return w.ms();
    };
    const auto g = interleaved(runs, {table, byCode});
    printFigure(QStringLiteral("movintario filled in table order"), g[0]);
    printFigure(QStringLiteral("movintario \"Ordina per Codice\""), g[1]);
    if (!pictures.isEmpty())
        grid.grab().save(pictures + QStringLiteral("/movintario.png"));

    std::printf("\nvaluation: median %s ms (target < 1000 ms: %s), %sx its raw statements, %sx SQLite's sums "
                "(target <= 2x: %s)\n",
                fmt(v[0].median).toUtf8().constData(), v[0].median < 1000 ? "met" : "MISSED",
                fmt(v[0].median / v[1].median).toUtf8().constData(), fmt(v[0].median / v[2].median).toUtf8().constData(),
                v[0].median <= 2 * v[2].median && v[0].median <= 2 * v[1].median ? "met" : "MISSED");
    return 0;
}
