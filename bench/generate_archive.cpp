// Creates a large archive for the benchmarks:
//   bench_generate_archive --out FILE [--customers 50000] [--suppliers 5000] [--collaborators 50]
//       [--articles 30000] [--movements 1000000] [--invoices 20000] [--rows 200000] [--quotes 10000]
//       [--quote-rows 50000] [--commitments 1000] [--seed N] [--force]
// The archive is created with the program's own schema (openArchive) and filled in one
// transaction. The same options and seed give the same archive.

#include "frame/schema/archive.h"
#include "support/archivegenerator.h"
#include "support/timing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace qv;
using namespace qv::bench;

namespace {
int usage(const QString& why)
{
    std::fprintf(stderr, "%s\n", why.toUtf8().constData());
    std::fprintf(stderr,
                 "uso: bench_generate_archive --out FILE [--customers N] [--suppliers N] [--collaborators N]\n"
                 "       [--articles N] [--movements N] [--invoices N] [--rows N] [--quotes N] [--quote-rows N]\n"
                 "       [--commitments N] [--seed N] [--force]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    const QStringList known = {"--out", "--customers", "--suppliers", "--collaborators", "--articles", "--movements",
                               "--invoices", "--rows", "--quotes", "--quote-rows", "--commitments", "--seed", "--force"};
    if (!opt.unknown(known).isEmpty())
        return usage(QStringLiteral("Opzione sconosciuta: %1").arg(opt.unknown(known).join(QLatin1Char(' '))));
    const QString out = opt.text(QStringLiteral("--out"));
    if (out.isEmpty())
        return usage(QStringLiteral("Manca --out FILE."));

    GeneratorOptions g;
    g.customers = int(opt.number(QStringLiteral("--customers"), g.customers));
    g.suppliers = int(opt.number(QStringLiteral("--suppliers"), g.suppliers));
    g.collaborators = int(opt.number(QStringLiteral("--collaborators"), g.collaborators));
    g.articles = int(opt.number(QStringLiteral("--articles"), g.articles));
    g.movements = opt.number(QStringLiteral("--movements"), g.movements);
    g.invoices = int(opt.number(QStringLiteral("--invoices"), g.invoices));
    g.invoiceRows = opt.number(QStringLiteral("--rows"), g.invoiceRows);
    g.quotes = int(opt.number(QStringLiteral("--quotes"), g.quotes));
    g.quoteRows = opt.number(QStringLiteral("--quote-rows"), g.quoteRows);
    g.commitments = int(opt.number(QStringLiteral("--commitments"), g.commitments));
    g.seed = std::uint64_t(opt.number(QStringLiteral("--seed"), qint64(g.seed)));
    if (g.customers < 1 || g.articles < 1 || g.movements < 0 || g.invoiceRows < 0 || g.quoteRows < 0)
        return usage(QStringLiteral("Servono almeno un cliente e un articolo."));
    // Numbers that the archive keeps in 16-bit fields (invoice numbers, commitment numbers).
    if (g.invoices > 32767 || g.commitments > 32767)
        return usage(QStringLiteral("Fatture e impegni: al massimo 32767."));

    if (QFileInfo::exists(out)) {
        if (!opt.has(QStringLiteral("--force")))
            return usage(QStringLiteral("Il file %1 esiste già (usare --force per sostituirlo).").arg(out));
        for (const QString& f : {out, out + QStringLiteral("-wal"), out + QStringLiteral("-shm")})
            QFile::remove(f);
    }

    Stopwatch total;
    ArchiveOpen archive = openArchive(out);
    if (!archive.db)
        return usage(archive.error);
    Database& db = *archive.db;
    const double schemaMs = total.ms();

    // While filling: a rollback journal (a new file has no old pages to save) and a large page
    // cache, so the single transaction neither copies every page into the WAL nor spills.
    db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    db.exec(QStringLiteral("PRAGMA cache_size=-524288"));
    Stopwatch fill;
    ArchiveGenerator gen(db, g);
    if (!gen.run()) {
        std::fprintf(stderr, "Generazione non riuscita: %s\n", gen.error().toUtf8().constData());
        return 1;
    }
    const double fillMs = fill.ms();
    // The archive goes back to the program's journal mode.
    db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    archive.db.reset();
    const double totalMs = total.ms();

    std::printf("archive %s (seed %llu)\n", out.toUtf8().constData(), static_cast<unsigned long long>(g.seed));
    for (const TableCount& c : gen.counts())
        std::printf("  %-18s %10lld rows\n", c.table, static_cast<long long>(c.rows));
    std::printf("schema %.0f ms, fill %.1f s, total %.1f s, file %.1f MiB\n", schemaMs, fillMs / 1000, totalMs / 1000,
                double(QFileInfo(out).size()) / (1024.0 * 1024.0));
    return 0;
}
