// A verified copy of the large archive, as the backup program makes it: the online backup into
// a dated file, then the check of the copy (quick_check) and the rows of every table counted on
// both sides; and, apart, the full integrity check of the archive that a repair runs.
// Beside it the same work straight on SQLite's C API, and the copy alone; and, when it is built
// beside this program, quarvello-backup itself as the user waits for it at exit.
//
//   bench_backup --archive /tmp/large.db [--runs 1] [--folder DIR] [--full-check]
//
// The copies go to DIR (default: a temporary folder beside the archive) and are removed.

#include "maintenance/archivetools.h"
#include "maintenance/backup.h"
#include "support/timing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

using namespace qv;
using namespace qv::bench;

namespace {

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "%s\n", why.toUtf8().constData());
    std::exit(1);
}

void removeDir(const QString& dir)
{
    QDir(dir).removeRecursively();
}

// The raw side: sqlite3_backup into a new file, quick_check (with the same page cache) and
// COUNT(*) of every table on the copy, COUNT(*) on the source. No temporary name, no Italian messages, no pruning.
double rawBackup(const QString& source, const QString& target, bool verify)
{
    Stopwatch w;
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_open_v2(QFile::encodeName(target).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(QStringLiteral("raw open failed"));
    sqlite3_exec(src, "BEGIN", nullptr, nullptr, nullptr);
    auto countAll = [](sqlite3* db) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'", -1, &st, nullptr);
        QStringList tables;
        while (sqlite3_step(st) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        long long total = 0;
        for (const QString& t : tables) {
            sqlite3_prepare_v2(db, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t).toUtf8().constData(), -1, &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW)
                total += sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        }
        return total;
    };
    const long long before = verify ? countAll(src) : 0;
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b || sqlite3_backup_step(b, -1) != SQLITE_DONE)
        fail(QStringLiteral("raw backup failed"));
    sqlite3_backup_finish(b);
    sqlite3_exec(src, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(dst, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (verify) {
        sqlite3_stmt* st = nullptr;
        sqlite3_exec(dst, "PRAGMA cache_size=-262144", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(dst, "PRAGMA quick_check", -1, &st, nullptr);
        QString result;
        while (sqlite3_step(st) == SQLITE_ROW)
            result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (result != QLatin1String("ok") || countAll(dst) != before)
            fail(QStringLiteral("raw verification failed"));
    }
    sqlite3_close(dst);
    sqlite3_close(src);
    return w.ms();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--archive", "--runs", "--folder", "--full-check"}).isEmpty() || opt.text(QStringLiteral("--archive")).isEmpty()) {
        std::fprintf(stderr, "uso: bench_backup --archive FILE [--runs N] [--folder DIR]\n");
        return 2;
    }
    const QString archive = QFileInfo(opt.text(QStringLiteral("--archive"))).absoluteFilePath();
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 1)));
    if (!QFileInfo::exists(archive))
        fail(QStringLiteral("Archivio inesistente: %1 (crearlo con bench_generate_archive)").arg(archive));
    QTemporaryDir temp(QFileInfo(archive).absolutePath() + QStringLiteral("/bench_backup-XXXXXX"));
    const QString base = opt.text(QStringLiteral("--folder"), temp.path());
    const QString copies = base + QStringLiteral("/copie");
    const QString raw = base + QStringLiteral("/raw.db");
    int n = 0;

    printLoadAverage();
    std::printf("archive %s, %.1f MiB\n", archive.toUtf8().constData(), QFileInfo(archive).size() / 1048576.0);
    const std::vector<Stats> s = interleaved(runs, {
        [&] {
            // Each run a new dated name; the copy before it is pruned (keep 1).
            Stopwatch w;
            const BackupResult r = makeBackupOfFile(archive, copies, 1, QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(++n));
            const double ms = w.ms();
            if (!r.ok)
                fail(r.message);
            return ms;
        },
        [&] {
            QFile::remove(raw);
            const double ms = rawBackup(archive, raw, true);
            QFile::remove(raw);
            return ms;
        },
        [&] {
            QFile::remove(raw);
            const double ms = rawBackup(archive, raw, false);
            QFile::remove(raw);
            return ms;
        },
    });
    printHeader();
    printFigure(QStringLiteral("verified copy (makeBackupOfFile)"), s[0], s[1]);
    printFigure(QStringLiteral("raw: backup + quick_check + counts"), s[1]);
    printFigure(QStringLiteral("raw: backup alone"), s[2]);

    std::fflush(stdout);
    if (opt.has(QStringLiteral("--full-check"))) {
        QString error;
        sqlite3* db = openReadOnly(archive, &error);
        if (!db)
            fail(error);
        Stopwatch w;
        const IntegrityReport r = checkIntegrity(db, CheckDepth::Full);
        printFigure(QStringLiteral("full integrity_check of the archive (repair, restore)"), statsOf({w.ms()}));
        sqlite3_close(db);
        if (!r.ok)
            fail(r.text());
    }
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quarvello-backup");
    if (QFileInfo(program).isExecutable()) {
        // The user's wait at exit: a data folder whose archive is the large one (a link).
        const QString data = base + QStringLiteral("/dati");
        QDir().mkpath(data);
        QFile::link(archive, data + QStringLiteral("/bancadati.db"));
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) {
            std::fflush(stdout);
            Stopwatch w;
            QProcess p;
            p.start(program, {QStringLiteral("--data-dir"), data, QStringLiteral("--conserva"), QStringLiteral("1")});
            if (!p.waitForFinished(600000) || p.exitCode() != 0)
                fail(QString::fromUtf8(p.readAllStandardError()));
            ms.push_back(w.ms());
        }
        printFigure(QStringLiteral("quarvello-backup as run at exit"), statsOf(ms));
        removeDir(data);
    } else {
        printNote(QStringLiteral("quarvello-backup not built beside this program: its figure is left out"));
    }
    removeDir(copies);
    return 0;
}
