// Times the import of customers from a dBase file beside raw SQLite inserting the same rows:
//   bench_import [--rows N] [--runs N] [--chunk N]
// - the import: the dBase file (written here with shapelib, Windows code page, a few accented
//   names) opened, every row read, decoded with iconv, converted and checked (codes included)
//   and inserted into CLIENTI by ImportRun in chunks of --chunk rows, then committed;
// - the baseline: the same rows, already in memory as UTF-8 text, inserted into CLIENTI of an
//   equal fresh archive with one prepared statement in one transaction.
// Each run starts on a fresh archive made outside the timed part. Targets: the import of
// 100 000 customers under 3 s, and within 2x of the baseline.

#include "maintenance/importrun.h"
#include "maintenance/importsource.h"
#include "support/benchfolder.h"
#include "support/statementtrace.h"
#include "support/timing.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <shapefil.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qv;
using namespace qv::bench;

namespace {

struct Field {
    const char* name;
    int width;
};
const Field kFields[] = {{"CODICE", 10}, {"COGNOME", 25}, {"NOME", 25}, {"INDIRIZZO", 50},
                         {"CAP", 5},     {"CITTA", 40},   {"PROV", 2},  {"TELEFONI", 40}};
constexpr int kFieldCount = int(sizeof(kFields) / sizeof(kFields[0]));

// The rows as the file holds them (CP1252 bytes) and as the baseline binds them (UTF-8).
struct Rows {
    std::vector<std::vector<QByteArray>> utf8;
};

Rows writeDbf(const QString& path, int count)
{
    static const char* surnames[] = {"Rossi", "Bianchi", "Nicol\xF2", "Ferrari", "Esposito", "Rom\xE0", "Colombo", "Ricci"};
    static const char* names[] = {"Mario", "Giulia", "Luca", "Francesca", "Andr\xE8", "Chiara"};
    static const char* towns[] = {"Milano", "Forl\xEC", "Roma", "Cant\xF9", "Torino", "Napoli"};
    Rows rows;
    rows.utf8.reserve(count);
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/87");
    for (const Field& f : kFields)
        DBFAddField(h, f.name, FTString, f.width, 0);
    for (int i = 0; i < count; ++i) {
        const QByteArray v[kFieldCount] = {
            "C" + QByteArray::number(i),
            surnames[i % 8],
            names[i % 6],
            "Via Garibaldi " + QByteArray::number(i % 300 + 1),
            QByteArray::number(10000 + i % 89999),
            towns[i % 6],
            "MI",
            "02 " + QByteArray::number(5550000 + i),
        };
        std::vector<QByteArray> u;
        for (int c = 0; c < kFieldCount; ++c) {
            DBFWriteStringAttribute(h, i, c, v[c].constData());
            u.push_back(QString::fromLatin1(v[c]).toUtf8());   // these bytes of CP1252 are Latin-1
        }
        rows.utf8.push_back(std::move(u));
    }
    DBFClose(h);
    return rows;
}

ImportPlan plan()
{
    ImportPlan p;
    p.table = QStringLiteral("CLIENTI");
    for (const Field& f : kFields)
        p.pairs << ImportPair{QString::fromLatin1(f.name), QString::fromLatin1(f.name)};
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--rows", "--runs", "--chunk"}).isEmpty()) {
        std::fprintf(stderr, "uso: bench_import [--rows N] [--runs N] [--chunk N]\n");
        return 2;
    }
    const int count = int(std::max(1LL, opt.number(QStringLiteral("--rows"), 100000)));
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 5)));
    const int chunk = int(std::max(1LL, opt.number(QStringLiteral("--chunk"), 500)));

    QTemporaryDir dir;
    const QString dbf = dir.path() + QStringLiteral("/clienti.dbf");
    const Rows rows = writeDbf(dbf, count);
    const QString archivePath = dir.path() + QStringLiteral("/bancadati.db");

    qint64 written = 0;
    auto import = [&]() -> double {
        BenchArchive archive(archivePath, true);
        QString error;
        auto src = openDbfSource(dbf, DbfEncoding::Automatic, &error);
        if (!src)
            die(error);
        Stopwatch sw;
        src->openTable(src->tables().value(0));
        ImportRun run(archive.db(), *src, plan());
        if (!run.start(&error))
            die(error);
        ImportRun::Step s;
        do
            s = run.step(chunk);
        while (s == ImportRun::Step::More);
        if (s == ImportRun::Step::Failed || !run.commit(&error))
            die(run.error() + error);
        const double ms = sw.ms();
        written = run.counts().written;
        return ms;
    };
    auto raw = [&]() -> double {
        BenchArchive archive(archivePath, true);
        sqlite3* h = archive.db().handle();
        Stopwatch sw;
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h,
                           "INSERT INTO CLIENTI (CODICE,COGNOME,NOME,INDIRIZZO,CAP,CITTA,PROV,TELEFONI) "
                           "VALUES (?,?,?,?,?,?,?,?)",
                           -1, &st, nullptr);
        for (const std::vector<QByteArray>& r : rows.utf8) {
            for (int c = 0; c < kFieldCount; ++c)
                sqlite3_bind_text(st, c + 1, r[c].constData(), int(r[c].size()), SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_DONE)
                die(QString::fromUtf8(sqlite3_errmsg(h)));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            die(QString::fromUtf8(sqlite3_errmsg(h)));
        return sw.ms();
    };

    printLoadAverage();
    const std::vector<Stats> s = interleaved(runs, {import, raw});
    if (written != count)
        die(QStringLiteral("importati %1 clienti su %2").arg(written).arg(count));
    printHeader();
    printFigure(QStringLiteral("importazione di %1 clienti da dBase").arg(count), s[0], s[1]);
    printFigure(QStringLiteral("baseline: INSERT diretto delle stesse righe"), s[1]);
    const double ratio = s[0].median / std::max(0.001, s[1].median);
    printNote(QStringLiteral("obiettivi: sotto 3000 ms (%1) e entro 2x della baseline (%2)")
                  .arg(s[0].median < 3000 ? QStringLiteral("rispettato") : QStringLiteral("NON rispettato"),
                       ratio <= 2.0 ? QStringLiteral("rispettato") : QStringLiteral("NON rispettato")));
    return 0;
}
