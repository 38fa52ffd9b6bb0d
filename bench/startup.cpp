// Times what the user waits for at start-up and when a window opens a large record set, each
// beside the same work done straight on SQLite's C API:
//   bench_startup --archive FILE [--runs N] [--rows N] [--only a,b,c,filter,memory,options]
// (a) start-up up to the sign-in window's data: openArchive (open, pragmas, SQL functions, the
//     schema upgrade of an up-to-date file) and the read of the password record;
// (b) the schema upgrade alone on an up-to-date archive;
// (c) a RecordSet over STORICO_MAG_EURO that yields N (100 000) records: open it, move to the
//     last record and read every field of it; and two related sources for context.
// Every job runs once to warm up (file cache, page cache), then the runs alternate between a
// figure and its baseline. The archive is opened read-write but nothing is written to it.
// --only runs some of the figures (for a profiler: valgrind --tool=callgrind ... --only memory).

#include "frame/schema/archive.h"
#include "frame/startup/password.h"
#include "platform/recordset.h"
#include "support/timing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace qv;
using namespace qv::bench;

namespace {

QString g_path;
long long g_sink = 0; // values read, so the compiler cannot drop the reads

[[noreturn]] void die(const QString& why)
{
    std::fprintf(stderr, "%s\n", why.toUtf8().constData());
    std::exit(1);
}

// ---------------------------------------------------------------- raw SQLite helpers

// Opens the archive as Database::open does (serialized threading mode) unless told otherwise.
sqlite3* rawOpen(int threading = SQLITE_OPEN_FULLMUTEX)
{
    sqlite3* db = nullptr;
    const QByteArray p = g_path.toUtf8();
    if (sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | threading, nullptr) != SQLITE_OK)
        die(QStringLiteral("sqlite3_open_v2: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    return db;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        die(QStringLiteral("prepare %1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(sqlite3_errmsg(db))));
    return st;
}

// Steps a statement to its end, reading every column of every row as the C API gives it.
void stepAll(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = prepare(db, sql);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            sqlite3_column_text(st, i);
            g_sink += sqlite3_column_bytes(st, i);
        }
    }
    sqlite3_finalize(st);
}

// ---------------------------------------------------------------- (a) start-up

double startupDataLayer()
{
    Stopwatch w;
    ArchiveOpen archive = openArchive(g_path);
    if (!archive.db)
        die(archive.error);
    const auto pasw = PasswordStore(*archive.db).stored();
    const double ms = w.ms();
    if (!pasw)
        die(QStringLiteral("record PASSWORD illeggibile"));
    g_sink += pasw->size();
    return ms; // closing is not part of the start-up
}

double startupRaw()
{
    Stopwatch w;
    sqlite3* db = rawOpen();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    stepAll(db, "SELECT count(*) FROM sqlite_master");
    stepAll(db, "PRAGMA journal_mode=WAL");
    stepAll(db, "PRAGMA synchronous=FULL");
    stepAll(db, "PRAGMA foreign_keys=OFF");
    stepAll(db, "PRAGMA user_version");
    stepAll(db, "SELECT PASW FROM PASSWORD ORDER BY rowid LIMIT 1");
    const double ms = w.ms();
    sqlite3_close_v2(db);
    return ms;
}

// ---------------------------------------------------------------- (c) record sets

struct Source {
    QString recordSource;       // what the window gives the RecordSet
    QVariantList params;
    QByteArray rawKeys;         // the raw baseline's statement for the same records
    QByteArray rawParam;        // its single text parameter, if any
};

double recordSetDataLayer(Database& db, const Source& s, int* count)
{
    Stopwatch w;
    RecordSet rs(&db);
    rs.setRecordSource(s.recordSource, s.params);
    if (!rs.refresh())
        die(QStringLiteral("RecordSet: %1").arg(rs.lastError()));
    rs.moveLast();
    for (const QString& f : rs.fields())
        g_sink += rs.value(f).toString().size();
    const double ms = w.ms();
    if (count)
        *count = rs.recordCount();
    return ms;
}

// The same records straight on the C API: step through the row ids that the data layer reads
// (keeping them, as moving needs them), then read the last row's columns by its id.
double recordSetRaw(sqlite3* h, const Source& s, std::vector<sqlite3_int64>* idsOut)
{
    Stopwatch w;
    std::vector<sqlite3_int64> ids;
    sqlite3_stmt* keys = prepare(h, s.rawKeys.constData());
    if (!s.rawParam.isEmpty())
        sqlite3_bind_text(keys, 1, s.rawParam.constData(), int(s.rawParam.size()), SQLITE_STATIC);
    while (sqlite3_step(keys) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(keys, 0));
    sqlite3_finalize(keys);
    sqlite3_stmt* row = prepare(h, "SELECT * FROM STORICO_MAG_EURO WHERE rowid=?");
    sqlite3_bind_int64(row, 1, ids.empty() ? -1 : ids.back());
    if (sqlite3_step(row) == SQLITE_ROW) {
        const int n = sqlite3_column_count(row);
        for (int i = 0; i < n; ++i) {
            sqlite3_column_text(row, i);
            g_sink += sqlite3_column_bytes(row, i);
        }
    }
    sqlite3_finalize(row);
    const double ms = w.ms();
    if (idsOut)
        *idsOut = std::move(ids);
    return ms;
}

// Every column of every row, as a source that is read into memory must at least do.
double rawAllRows(sqlite3* db, const QByteArray& sql)
{
    Stopwatch w;
    stepAll(db, sql.constData());
    return w.ms();
}

double dataLayerAllRows(Database& db, const QString& sql, int* count)
{
    Stopwatch w;
    RecordSet rs(&db);
    rs.setRecordSource(sql);
    if (!rs.refresh())
        die(QStringLiteral("RecordSet: %1").arg(rs.lastError()));
    rs.moveLast();
    for (const QString& f : rs.fields())
        g_sink += rs.value(f).toString().size();
    const double ms = w.ms();
    if (count)
        *count = rs.recordCount();
    return ms;
}

QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    const QStringList known = {"--archive", "--runs", "--rows", "--only"};
    if (!opt.unknown(known).isEmpty() || opt.text(QStringLiteral("--archive")).isEmpty()) {
        std::fprintf(stderr, "uso: bench_startup --archive FILE [--runs N] [--rows N] [--only a,b,c,filter,memory,options]\n");
        return 2;
    }
    g_path = opt.text(QStringLiteral("--archive"));
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 15)));
    const int wanted = int(std::max(1LL, opt.number(QStringLiteral("--rows"), 100000)));
    const QStringList only = opt.text(QStringLiteral("--only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto wants = [&only](const char* figure) { return only.isEmpty() || only.contains(QLatin1String(figure)); };
    if (!QFileInfo::exists(g_path))
        die(QStringLiteral("Archivio inesistente: %1 (crearlo con bench_generate_archive)").arg(g_path));

    // The shared connection of (b) and (c); also proves the archive is up to date.
    ArchiveOpen shared = openArchive(g_path);
    if (!shared.db)
        die(shared.error);
    Database& db = *shared.db;
    const qint64 movements = db.scalar(QStringLiteral("SELECT count(*) FROM STORICO_MAG_EURO")).toLongLong();
    if (movements < wanted)
        die(QStringLiteral("STORICO_MAG_EURO ha %1 righe: ne servono almeno %2").arg(movements).arg(wanted));

    std::printf("archive %s: %.1f MiB, %lld stock movements; SQLite %s, Qt %s\n", g_path.toUtf8().constData(),
                double(QFileInfo(g_path).size()) / (1024.0 * 1024.0), movements, sqlite3_libversion(), qVersion());
    printLoadAverage();
    std::printf("%d timed runs per figure after one warm-up run (warm caches; OS caches are not dropped)\n\n", runs);
    printHeader();
    QStringList verdicts;

    if (wants("a") || wants("b")) {
        // (a) start-up up to the sign-in window's data.
        const auto a = interleaved(runs, {startupDataLayer, startupRaw});
        printFigure(QStringLiteral("(a) start-up: openArchive + password record"), a[0], a[1]);
        printFigure(QStringLiteral("    baseline: sqlite3_open_v2 + pragmas + same reads"), a[1]);

        // (b) the upgrade alone, on an up-to-date archive, against reading the schema it inspects.
        const auto b = interleaved(
            runs, {[&db] {
                       Stopwatch w;
                       if (aggiornaArchivi(db) != 0)
                           die(QStringLiteral("l'aggiornamento ha modificato un archivio aggiornato"));
                       return w.ms();
                   },
                   [&db] {
                       return rawAllRows(db.handle(), "SELECT lower(m.name), lower(p.name) FROM sqlite_master m, "
                                             "pragma_table_info(m.name) p WHERE m.type='table'");
                   }});
        printFigure(QStringLiteral("(b) upgrade alone (aggiornaArchivi, up to date)"), b[0], b[1]);
        printFigure(QStringLiteral("    baseline: raw read of every table's fields"), b[1]);
        verdicts << QStringLiteral("target (b): the upgrade adds under 20 ms -> %1 (upgrade alone %2 ms; "
                                   "start-up minus raw start-up %3 ms, medians)")
                        .arg(verdict(b[0].median < 20 && a[0].median - a[1].median < 20))
                        .arg(b[0].median, 0, 'f', 2)
                        .arg(a[0].median - a[1].median, 0, 'f', 2);
    }

    // (c) a record set of `wanted` records.
    const QString limitText = QString::number(wanted);
    const Source limited{QStringLiteral("SELECT * FROM STORICO_MAG_EURO ORDER BY rowid LIMIT %1").arg(limitText), {},
                         QStringLiteral("SELECT rowid FROM STORICO_MAG_EURO ORDER BY rowid LIMIT %1").arg(limitText).toUtf8(),
                         {}};
    // The movements since the date of the `wanted`-th last one: a filter that scans the table.
    const QString since = db.scalar(QStringLiteral("SELECT DATA_ULTIMO_MOV FROM STORICO_MAG_EURO ORDER BY rowid "
                                                   "LIMIT 1 OFFSET ?"),
                                    {movements - wanted})
                              .toString();
    const Source filtered{QStringLiteral("SELECT * FROM STORICO_MAG_EURO WHERE DATA_ULTIMO_MOV >= ?"), {since},
                          QByteArray("SELECT rowid FROM STORICO_MAG_EURO WHERE DATA_ULTIMO_MOV >= ?"), since.toUtf8()};

    // A SELECT of some columns: the data layer reads it into memory whole.
    const QString columns = QStringLiteral("SELECT CODICE, DESCRIZIONE, CAUSALE_MOV, DATA_ULTIMO_MOV, QT_PRESENTE, "
                                           "TOT_QT_CARICATA, TOT_QT_SCARICATA FROM STORICO_MAG_EURO ORDER BY rowid LIMIT %1")
                                .arg(limitText);

    // Both sides must read the same records.
    auto sameRecords = [&db](const Source& s) {
        int count = 0;
        std::vector<sqlite3_int64> ids;
        recordSetDataLayer(db, s, &count);
        recordSetRaw(db.handle(), s, &ids);
        if (count != int(ids.size()))
            die(QStringLiteral("il data layer e SQLite non leggono gli stessi record"));
        return count;
    };

    if (wants("c")) {
        const int count = sameRecords(limited);
        const auto c = interleaved(runs, {[&] { return recordSetDataLayer(db, limited, nullptr); },
                                          [&] { return recordSetRaw(db.handle(), limited, nullptr); }});
        printFigure(QStringLiteral("(c) RecordSet %1 rows (LIMIT), last record, all fields").arg(count), c[0], c[1]);
        printFigure(QStringLiteral("    baseline: step the same row ids, read the last row"), c[1]);
        verdicts << QStringLiteral("target (c): RecordSet within 2x of raw SQLite -> %1 (%2x)")
                        .arg(verdict(c[0].median <= 2 * c[1].median))
                        .arg(c[0].median / c[1].median, 0, 'f', 2);
    }

    if (wants("filter")) {
        const int count = sameRecords(filtered);
        const auto c = interleaved(runs, {[&] { return recordSetDataLayer(db, filtered, nullptr); },
                                          [&] { return recordSetRaw(db.handle(), filtered, nullptr); }});
        printFigure(QStringLiteral("    RecordSet %1 rows (date filter, full scan)").arg(count), c[0], c[1]);
        printFigure(QStringLiteral("    baseline: same filter on the C API"), c[1]);
    }

    if (wants("memory")) {
        // A SELECT that is not "SELECT * FROM one table" is read into memory whole.
        int count = 0;
        dataLayerAllRows(db, columns, &count);
        const auto c = interleaved(runs, {[&] { return dataLayerAllRows(db, columns, nullptr); },
                                          [&] { return rawAllRows(db.handle(), columns.toUtf8()); }});
        printFigure(QStringLiteral("    RecordSet %1 rows x 7 columns read into memory").arg(count), c[0], c[1]);
        printFigure(QStringLiteral("    baseline: step and read every column of every row"), c[1]);
    }

    if (wants("options")) {
        // Two connection options of the raw work, for the record: the single-thread mode
        // (SQLITE_OPEN_NOMUTEX: no mutex taken by each sqlite3_column_* and sqlite3_step call)
        // and a memory-mapped file (PRAGMA mmap_size) instead of pages read with pread().
        sqlite3* noMutex = rawOpen(SQLITE_OPEN_NOMUTEX);
        sqlite3* mapped = rawOpen();
        stepAll(mapped, "PRAGMA mmap_size=1073741824");
        const QByteArray cols = columns.toUtf8();
        const auto m = interleaved(runs, {[&] { return rawAllRows(db.handle(), cols); },
                                          [&] { return rawAllRows(noMutex, cols); },
                                          [&] { return recordSetRaw(db.handle(), limited, nullptr); },
                                          [&] { return recordSetRaw(mapped, limited, nullptr); },
                                          [&] { return recordSetRaw(db.handle(), filtered, nullptr); },
                                          [&] { return recordSetRaw(mapped, filtered, nullptr); }});
        printFigure(QStringLiteral("    raw read of 7 columns x all rows, NOMUTEX"), m[1], m[0]);
        printFigure(QStringLiteral("    baseline: the same, serialized mode (as opened)"), m[0]);
        printFigure(QStringLiteral("    raw (c) with mmap_size=1 GiB"), m[3], m[2]);
        printFigure(QStringLiteral("    baseline: raw (c) on the connection as opened"), m[2]);
        printFigure(QStringLiteral("    raw date filter with mmap_size=1 GiB"), m[5], m[4]);
        printFigure(QStringLiteral("    baseline: raw date filter as opened"), m[4]);
        sqlite3_close_v2(mapped);
        sqlite3_close_v2(noMutex);
    }

    std::printf("\n");
    for (const QString& v : verdicts)
        printNote(v);
    return g_sink == -1 ? 1 : 0;
}
