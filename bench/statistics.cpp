// Times the issued-documents and sales-analysis windows on a large archive, each beside raw
// SQLite running the statements the window ran:
//   bench_statistics --archive FILE [--runs N] [--year YYYY]
// - `emessi` opened until usable: built, shown, activated (both issued lists), drawn;
// - a search keystroke in its box: the first letter of a surname, then a second one, and the box
//   emptied (every document), each with both grids drawn again;
// - the list print of every issued invoice composed on the recording the preview shows;
// - `VENDITE`: "Aggiorna" over a whole year (default: the latest year of the archive's invoices):
//   figures summed exactly, the chart recorded and drawn.
// The baseline is the list of statements the step ran on the connection (recorded with
// sqlite3_trace_v2 during the warm-up, values written in), prepared and stepped to the end,
// every column read as text; raw SQLite cannot sum the Italian totals, so it only reads them.

#include "frame/programstate.h"
#include "frame/schema/archive.h"
#include "support/benchfolder.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "platform/drawing/recordingsurface.h"
#include "sales/salespages.h"
#include "sales/ui/emessi.h"
#include "sales/ui/issuedmodel.h"
#include "sales/ui/vendite.h"
#include "support/statementtrace.h"
#include "support/timing.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace qv;
using namespace qv::bench;

namespace {

QString fmt(double v)
{
    return QString::number(v, 'f', 2);
}

struct Timed {
    Stats figure, baseline;
    size_t statements = 0;
};

// Times `step` (which does its own set-up through `before`, outside the timing) beside the replay
// of what it ran.
Timed timeStep(Recorder& rec, sqlite3* h, int runs, const std::function<void()>& before,
               const std::function<void()>& step, std::vector<std::string>* templates = nullptr)
{
    std::vector<std::string> statements;
    bool recorded = false;
    auto figure = [&]() {
        before();
        QCoreApplication::processEvents();
        if (!recorded)
            rec.start();
        Stopwatch w;
        step();
        QCoreApplication::processEvents();
        const double ms = w.ms();
        if (!recorded) {
            statements = rec.stop();
            if (templates)
                *templates = rec.templates();
            recorded = true;
        }
        return ms;
    };
    figure();
    const auto r = interleaved(runs, {figure, [&]() {
                                          Stopwatch w;
                                          replay(h, statements);
                                          return w.ms();
                                      }});
    return {r[0], r[1], statements.size()};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--archive", "--runs", "--year"}).isEmpty() || opt.text(QStringLiteral("--archive")).isEmpty()) {
        std::fprintf(stderr, "uso: bench_statistics --archive FILE [--runs N] [--year YYYY]\n");
        return 2;
    }
    const QString path = opt.text(QStringLiteral("--archive"));
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 10)));
    if (!QFileInfo::exists(path))
        die(QStringLiteral("Archivio inesistente: %1 (crearlo con bench_generate_archive)").arg(path));

    // The large archive opened as the program opens it, in a data folder of its own.
    bench::BenchArchive archive(path, false);
    Database& db = archive.db();
    state().DB_PRINCIPALE = &db;
    ScriptedMessages messages;
    messages.setDefaultAnswer(MsgAnswer::Yes);
    Messages::setInstance(&messages);
    sqlite3* h = db.handle();

    const qint64 invoices = db.scalar(QStringLiteral("SELECT count(*) FROM ID_FATTURA")).toLongLong();
    const qint64 notes = db.scalar(QStringLiteral("SELECT count(*) FROM ID_DDT")).toLongLong();
    const int year = int(opt.number(QStringLiteral("--year"),
                                    db.scalar(QStringLiteral("SELECT max(substr(DATA_EMISSIONE, 1, 4)) FROM ID_FATTURA"))
                                        .toLongLong()));
    std::printf("archive %s: %.1f MiB, %lld invoice heads, %lld delivery-note heads; SQLite %s, Qt %s\n",
                path.toUtf8().constData(), double(QFileInfo(path).size()) / (1024.0 * 1024.0), invoices, notes,
                sqlite3_libversion(), qVersion());
    printLoadAverage();
    std::printf("%d timed runs per figure after one warm-up run (warm caches)\n\n", runs);
    printHeader();
    QStringList verdicts;
    Recorder rec(h);
    auto verdict = [&](const QString& what, const Timed& t, double target) {
        verdicts << QStringLiteral("%1: median %2 ms (target < %3 ms: %4), %5x raw")
                        .arg(what, fmt(t.figure.median), QString::number(target),
                             t.figure.median < target ? QStringLiteral("met") : QStringLiteral("MISSED"),
                             fmt(t.figure.median / std::max(0.001, t.baseline.median)));
    };

    // ---- emessi until usable
    {
        std::unique_ptr<Emessi> w;
        std::vector<std::string> templates;
        const Timed t = timeStep(
            rec, h, runs, [&] { w.reset(); },
            [&] {
                w = std::make_unique<Emessi>();
                w->resize(1280, 800);
                w->show();
                w->activate();
                w->repaint();
            },
            &templates);
        printFigure(QStringLiteral("emessi opened, both issued lists shown (%1 + %2 rows)")
                        .arg(w->fatture()->rowCount())
                        .arg(w->ddt()->rowCount()),
                    t.figure, t.baseline);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(t.statements), t.baseline);
        printPlans(h, templates, QStringLiteral("emessi"));
        verdict(QStringLiteral("emessi open"), t, 100);

        // ---- keystrokes in the search box
        auto* box = w->findChild<QLineEdit*>(QStringLiteral("TROVA_FATT"));
        const QString surname = db.scalar(QStringLiteral("SELECT cogn_cli FROM ID_FATTURA WHERE TRIM(cogn_cli) <> '' "
                                                         "ORDER BY rowid LIMIT 1 OFFSET 100"))
                                    .toString()
                                    .trimmed();
        const struct {
            QString from, to, what;
        } keys[] = {{QString(), surname.left(1), QStringLiteral("first letter \"%1\"").arg(surname.left(1))},
                    {surname.left(1), surname.left(2), QStringLiteral("second letter \"%1\"").arg(surname.left(2))},
                    {QStringLiteral("01/0"), QStringLiteral("01/03"), QStringLiteral("a date \"01/03\"")},
                    {surname.left(1), QString(), QStringLiteral("box emptied (every document)")}};
        for (const auto& k : keys) {
            std::vector<std::string> searchTemplates;
            const Timed s = timeStep(
                rec, h, runs, [&] { box->setText(k.from); }, [&] {
                    box->setText(k.to);
                    w->repaint();
                },
                &searchTemplates);
            printFigure(QStringLiteral("keystroke, %1: %2 + %3 rows")
                            .arg(k.what)
                            .arg(w->fatture()->rowCount())
                            .arg(w->ddt()->rowCount()),
                        s.figure, s.baseline);
            printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(s.statements), s.baseline);
            verdict(QStringLiteral("keystroke, %1").arg(k.what), s, 100);
        }
    }

    // ---- the list print of every issued invoice, composed for the preview
    {
        int pages = 0;
        const Timed t = timeStep(rec, h, std::max(1, runs / 2), [] {}, [&] {
            RecordingSurface surface;
            drawIssuedListing(surface, issuedListing(db, IssuedTable::Invoices));
            surface.endDocument();
            pages = int(surface.pages().size());
        });
        printFigure(QStringLiteral("Stampa Fatture composed: %1 pages").arg(pages), t.figure, t.baseline);
        printFigure(QStringLiteral("baseline: its %1 statement, raw").arg(t.statements), t.baseline);
    }

    // ---- a year's sales analysis
    {
        auto w = std::make_unique<Vendite>();
        w->resize(1280, 800);
        w->show();
        w->activate();
        w->findChild<QDateEdit*>(QStringLiteral("partenza"))->setDate(QDate(year, 1, 1));
        w->findChild<QDateEdit*>(QStringLiteral("arrivo"))->setDate(QDate(year, 12, 31));
        auto* agg = w->findChild<QPushButton*>(QStringLiteral("agg"));
        std::vector<std::string> templates;
        const Timed t = timeStep(
            rec, h, runs, [] {}, [&] {
                agg->click();
                w->repaint();
            },
            &templates);
        printFigure(QStringLiteral("VENDITE %1: Aggiorna, %2 documents summed and charted")
                        .arg(year)
                        .arg(w->figure().count),
                    t.figure, t.baseline);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(t.statements), t.baseline);
        printPlans(h, templates, QStringLiteral("VENDITE"));
        verdict(QStringLiteral("a year's statistics"), t, 500);
    }

    std::printf("\n");
    for (const QString& v : verdicts)
        std::printf("%s\n", v.toUtf8().constData());
    return 0;
}
