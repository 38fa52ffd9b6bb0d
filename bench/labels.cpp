// Times the label sheets written to PDF, as "Salva PDF" of the label windows writes them:
//   bench_labels [--archive FILE] [--customers N] [--articles N] [--runs N]
// - the customers' labels (A4, 3 x 8) of the whole table into one PDF file;
// - the articles' labels (A4, 2 x 7, each with the Code 128 barcode of its code);
// - a run stopped at a tenth (the user pressing "Interrompi"): how soon it stops, and that no
//   file is left behind.
// The baseline of each figure reads the same fields of the same rows straight from SQLite,
// every value as text: what the run costs beyond reading its records. The progress callback
// is the one a progress bar gets (once a sheet). Without --archive a new archive with the
// generator's customers and articles is made in a temporary folder (the same seed, the same data).
// The target: 50 000 customers' labels under 30 s.

#include "communication/labels.h"
#include "platform/database.h"
#include "support/archivegenerator.h"
#include "support/benchfolder.h"
#include "support/timing.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace qv;
using namespace qv::bench;

namespace {

// Reads the fields a project reads, every row, as text: the floor under any label run.
double rawRead(Database& db, const QString& table, const QStringList& fields)
{
    Stopwatch sw;
    QStringList cols;
    for (const QString& f : fields)
        cols << Database::quoteName(f);
    const QByteArray sql = (QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                            + table + QStringLiteral(" ORDER BY rowid")).toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &st, nullptr);
    std::size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            bytes += std::size_t(sqlite3_column_bytes(st, i)) + (sqlite3_column_text(st, i) ? 1 : 0);
    sqlite3_finalize(st);
    if (bytes == 0)
        std::fprintf(stderr, "no rows read from %s\n", qPrintable(table));
    return sw.ms();
}

long peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--archive", "--customers", "--articles", "--runs"}).isEmpty()) {
        std::fprintf(stderr, "uso: bench_labels [--archive FILE] [--customers N] [--articles N] [--runs N]\n");
        return 2;
    }
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 3)));
    QTemporaryDir work;
    QString path = opt.text(QStringLiteral("--archive"));
    const bool fresh = path.isEmpty();
    if (fresh)
        path = work.filePath(QStringLiteral("bancadati.db"));
    BenchArchive archive(path, fresh);
    Database& db = archive.db();
    if (fresh) {
        GeneratorOptions g;
        g.customers = int(opt.number(QStringLiteral("--customers"), 50000));
        g.articles = int(opt.number(QStringLiteral("--articles"), 30000));
        ArchiveGenerator gen(db, g);
        Transaction t(db);
        if (!gen.customers() || !gen.articles() || !t.commit()) {
            std::fprintf(stderr, "%s\n", qPrintable(gen.error()));
            return 1;
        }
    }

    const LabelProject customers = defaultLabelProject(LabelKind::Clienti);
    const LabelProject articles = defaultLabelProject(LabelKind::Articoli);
    const QString customersPdf = work.filePath(QStringLiteral("clienti.pdf"));
    const QString articlesPdf = work.filePath(QStringLiteral("articoli.pdf"));
    qint64 customerLabels = 0, articleLabels = 0, progressCalls = 0;

    const auto pdfRun = [&](const LabelProject& p, LabelKind kind, const QString& file, qint64* labels) {
        return [&, kind, file, labels] {
            progressCalls = 0;
            Stopwatch sw;
            const LabelRun run = writeLabelsPdf(db, p, labelTable(kind), file, [&](qint64, qint64) {
                ++progressCalls;
                return true;
            });
            const double ms = sw.ms();
            if (run.outcome != LabelRun::Outcome::Done) {
                std::fprintf(stderr, "run failed: %s\n", qPrintable(run.error));
                std::exit(1);
            }
            *labels = run.labels;
            return ms;
        };
    };
    // pdfRun captures the project by reference: keep both alive for the whole measurement.
    printLoadAverage();
    const std::vector<Stats> s = interleaved(
        runs, {pdfRun(customers, LabelKind::Clienti, customersPdf, &customerLabels),
               [&] { return rawRead(db, labelTable(LabelKind::Clienti), labelFields(customers)); },
               pdfRun(articles, LabelKind::Articoli, articlesPdf, &articleLabels),
               [&] { return rawRead(db, labelTable(LabelKind::Articoli), labelFields(articles)); }});

    // Stopped at a tenth of the customers: the time to stop, and nothing left in the folder.
    QTemporaryDir stopDir;
    const QString stopped = stopDir.filePath(QStringLiteral("fermato.pdf"));
    Stopwatch sw;
    const LabelRun run = writeLabelsPdf(db, customers, labelTable(LabelKind::Clienti), stopped,
                                        [](qint64 done, qint64 total) { return done * 10 < total; });
    const double stopMs = sw.ms();
    const bool clean = QDir(stopDir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty();

    printHeader();
    printFigure(QStringLiteral("%1 customers' labels to PDF").arg(customerLabels), s[0], s[1]);
    printFigure(QStringLiteral("%1 articles' labels with barcode to PDF").arg(articleLabels), s[2], s[3]);
    printFigure(QStringLiteral("run stopped at a tenth (%1 labels)").arg(run.labels), statsOf({stopMs}));
    printNote(QStringLiteral("customers: %1 sheets, %2 MB; articles: %3 sheets, %4 MB; progress told %5 times in the articles' run (once a sheet)")
                  .arg((customerLabels + customers.perPagina() - 1) / customers.perPagina())
                  .arg(QFileInfo(customersPdf).size() / 1048576.0, 0, 'f', 1)
                  .arg((articleLabels + articles.perPagina() - 1) / articles.perPagina())
                  .arg(QFileInfo(articlesPdf).size() / 1048576.0, 0, 'f', 1)
                  .arg(progressCalls));
    printNote(QStringLiteral("stopped run: %1; peak memory of the process %2 MB")
                  .arg(run.outcome == LabelRun::Outcome::Stopped && clean ? QStringLiteral("no file left")
                                                                          : QStringLiteral("FILE LEFT BEHIND"))
                  .arg(peakRssMb()));
    const bool target = s[0].median < 30000;
    printNote(QStringLiteral("target 50 000 customers' labels under 30 s: %1").arg(target ? QStringLiteral("met") : QStringLiteral("NOT met")));
    return target && clean ? 0 : 1;
}
