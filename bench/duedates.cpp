// Times the due-dates calendar on a copy of the large archive, each figure beside raw SQLite
// running the statements the step ran (recorded with sqlite3_trace_v2, values written in,
// prepared and stepped to the end, every column read as text):
//   bench_duedates --archive FILE [--work FILE] [--runs N] [--year YYYY] [--suppliers 5000]
// The copy first gets its due dates: every issued invoice, receipt and deferred invoice is paid
// in 1 to 6 monthly instalments from its issue date (PAGAMENTO, RATA and SCAD1 ... as issuing
// stores them), and the supplier invoices (5 000 by default) fall due over the archive's years,
// one in five paid off by its deposit. Figures:
// - the core: the marks of a year, and the dues of the busiest day of that year;
// - `scadenze`: a year chosen in the year box until the calendar and the day lists are drawn
//   again (the figure a user waits for when changing year); the activation (year box, year,
//   day); the window opened until usable (built, shown, activated, drawn).

#include "accounting/duedates.h"
#include "accounting/ui/scadenze.h"
#include "frame/programstate.h"
#include "platform/messages.h"
#include "platform/numberformats.h"
#include "printing/payment.h"
#include "purchasing/supplierinvoices.h"
#include "support/benchfolder.h"
#include "support/rng.h"
#include "support/statementtrace.h"
#include "support/timing.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace qv;
using namespace qv::bench;

namespace {

// Two decimals for the verdicts, e.g. 2.4 becomes "2.40".
QString fmt(double v)
{
    return QString::number(v, 'f', 2);
}

// A copy of the archive through SQLite's online backup: whatever its journal still holds is
// copied too, and the original is only read.
void copyArchive(const QString& from, const QString& to)
{
    // Removes the old copy with its -wal and -shm files first, so no journal of an earlier copy is
    // read together with the new one.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(to + QLatin1String(suffix));
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    // The source is opened read-only, so copying cannot change it.
    if (sqlite3_open_v2(from.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        die(QStringLiteral("Archivio illeggibile: %1").arg(from));
    if (sqlite3_open(to.toUtf8().constData(), &dst) != SQLITE_OK)
        die(QStringLiteral("Copia impossibile: %1").arg(to));
    // A step of -1 copies every page at once; any result but SQLITE_DONE ends the bench with the
    // target's error.
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b || sqlite3_backup_step(b, -1) != SQLITE_DONE)
        die(QStringLiteral("Copia non riuscita: %1").arg(QString::fromUtf8(sqlite3_errmsg(dst))));
    sqlite3_backup_finish(b);
    sqlite3_close(src);
    sqlite3_close(dst);
}

// Counts of what giveDueDates wrote, printed in the opening summary.
struct Filled {
    qint64 instalmentHeads = 0;
    qint64 dueDates = 0;
    int suppliers = 0;
};

// Instalments on every issued head, and the supplier invoices, in one transaction.
Filled giveDueDates(Database& db, int suppliers)
{
    Filled out;
    Transaction t(db);
    const SqlRows heads = db.query(QStringLiteral(
        "SELECT rowid, DATA_EMISSIONE, TOTALE_LIRE, TOTALE_EURO FROM ID_FATTURA WHERE stato_doc = 'Emesso' ORDER BY rowid"));
    if (!heads.ok)
        die(heads.error);
    const QString update = QStringLiteral("UPDATE ID_FATTURA SET PAGAMENTO = ?, RATA = ?, SCAD1 = ?, SCAD2 = ?, "
                                          "SCAD3 = ?, SCAD4 = ?, SCAD5 = ?, SCAD6 = ? WHERE rowid = ?");
    // Each issued head gets 1 + rowid % 6 instalments: rowid 7 gets 2, rowid 12 gets 1. The amount
    // is TOTALE_LIRE, else TOTALE_EURO when that does not read as a number, else 100.
    for (const QVariantList& r : heads.rows) {
        const qint64 rowid = r.at(0).toLongLong();
        const QDate issued = accounting::storedDate(r.at(1).toString());
        std::optional<Decimal> total = readStoredDecimal(r.at(2).toString());
        if (!total)
            total = readStoredDecimal(r.at(3).toString());
        const std::optional<Payment> p = instalmentPayment(int(1 + rowid % 6), total.value_or(Decimal(100)), issued);
        // Heads with no payment or an unreadable issue date keep their fields unchanged and are
        // not counted.
        if (!p || !issued.isValid())
            continue;
        // The values follow the update's nine placeholders: code, instalment text, one value per
        // due date for SCAD1 to SCAD6, then the rowid; an invalid date is bound as null.
        QVariantList v{p->code, p->instalmentText};
        for (const QDate& d : p->dueDates)
            v << (d.isValid() ? QVariant(d) : QVariant());
        v << rowid;
        if (!db.exec(update, v))
            die(db.lastError());
        ++out.instalmentHeads;
        // Counts the head's instalments, not the six date fields it writes.
        out.dueDates += p->instalments;
    }

    const SqlRows names = db.query(QStringLiteral("SELECT COGNOME, NOME, RAG_SOC FROM FORNITORI ORDER BY rowid"));
    // The first and last issue dates bound the span the supplier invoices are spread over; an
    // archive with no dated invoice stops here.
    const QDate first = accounting::storedDate(db.scalar(QStringLiteral("SELECT min(DATA_EMISSIONE) FROM ID_FATTURA")).toString());
    const QDate last = accounting::storedDate(db.scalar(QStringLiteral("SELECT max(DATA_EMISSIONE) FROM ID_FATTURA")).toString());
    if (!first.isValid() || !last.isValid())
        die(QStringLiteral("L'archivio non ha fatture datate."));
    // A fixed seed, so each run of the bench draws the same sequence for the supplier invoices.
    Rng rng(20261213);
    const qint64 span = first.daysTo(last) + 1;
    const QString insert = QStringLiteral("INSERT INTO ACQUISTI (CREDITORE, N_FATTURA, IMPORTO, DATA_FATTURA, ACCONTO, "
                                          "DATA_ACCONTO, IMPORTO_SCAD, DATA_SCAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < suppliers; ++i) {
        // Spreads the invoices evenly: invoice i falls i * span / suppliers days after the first
        // date, e.g. with a span of 3650 days and 5000 suppliers invoice 1000 falls 730 days in.
        const QDate invoiceDate = first.addDays(qint64(i) * span / std::max(1, suppliers));
        QString creditor = QStringLiteral("Fornitore %1").arg(i + 1);
        if (!names.rows.empty()) {
            // A random supplier row gives the creditor's name through creditoreDi; with no
            // supplier rows the name stays Fornitore i + 1.
            const QVariantList& n = names.rows[size_t(rng.below(names.rows.size()))];
            creditor = purchasing::creditoreDi(n.at(0).toString(), n.at(1).toString(), n.at(2).toString());
        }
        const Decimal amount = Decimal::fromParts(rng.between(5000, 500000), 2);
        // A paid-off invoice has its deposit equal to the amount, falls due on the payment day and
        // stores an empty amount due. Any other gets a deposit of rng.between(0, 2) times 1000
        // parts at scale 2, stored empty when zero, and falls due 30 to 90 days after the invoice.
        const bool paidOff = rng.percent(20);
        const Decimal deposit = paidOff ? amount : Decimal::fromParts(rng.between(0, 2) * 1000, 2);
        const QDate paidOn = invoiceDate.addDays(rng.between(0, 10));
        const QDate due = paidOff ? paidOn : invoiceDate.addDays(rng.between(30, 90));
        if (!db.exec(insert, {creditor, int(rng.between(1, 99999)), amount.toItalianPlain(), invoiceDate,
                              deposit.isZero() ? QString() : deposit.toItalianPlain(), paidOn,
                              paidOff ? QString() : (amount - deposit).toItalianPlain(), due}))
            die(db.lastError());
        ++out.suppliers;
    }
    if (!t.commit())
        die(db.lastError());
    return out;
}

// The step's stats, the raw replay's stats and how many statements the step ran.
struct Timed {
    Stats figure, baseline;
    size_t statements = 0;
};

// Times `step` (after `before`, outside the timing) beside the replay of what it ran.
Timed timeStep(Recorder& rec, sqlite3* h, int runs, const std::function<void()>& before,
               const std::function<void()>& step, std::vector<std::string>* templates = nullptr)
{
    // The first call of figure is the warm-up: it records what step runs and, when asked, the
    // templates, then sets recorded so later runs only time. Events are processed after before,
    // outside the timing, so its queued work is not counted, and again after step, inside it, so
    // the updates step asks for are drawn within the figure. The raw side replays the recording on
    // the same connection.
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
    // The window is timed too: without a display it draws offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    const QString source = opt.text(QStringLiteral("--archive"));
    // --archive is required; without it, or with an unknown option, the usage is printed and 2
    // returned.
    if (!opt.unknown({"--archive", "--work", "--runs", "--year", "--suppliers"}).isEmpty() || source.isEmpty()) {
        std::fprintf(stderr, "uso: bench_duedates --archive FILE [--work FILE] [--runs N] [--year YYYY] "
                             "[--suppliers 5000]\n");
        return 2;
    }
    if (!QFileInfo::exists(source))
        die(QStringLiteral("Archivio inesistente: %1 (crearlo con bench_generate_archive)").arg(source));
    const QString work = opt.text(QStringLiteral("--work"), QStringLiteral("/tmp/bench_duedates.db"));
    // Ten runs by default, at least one.
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 10)));

    Stopwatch copyTime;
    copyArchive(source, work);
    const double copied = copyTime.ms();
    // The bench works on the copy; the source is only ever opened read-only, by copyArchive.
    bench::BenchArchive archive(work, false);
    Database& db = archive.db();
    // The windows built below read the archive through the program state, so it points at the copy
    // from here on.
    state().DB_PRINCIPALE = &db;
    // Questions asked through Messages go to this scripted instance, which answers Yes by default.
    ScriptedMessages messages;
    messages.setDefaultAnswer(MsgAnswer::Yes);
    Messages::setInstance(&messages);
    sqlite3* h = db.handle();
    Stopwatch fillTime;
    const Filled filled = giveDueDates(db, int(opt.number(QStringLiteral("--suppliers"), 5000)));
    const double fillMs = fillTime.ms();

    // The year of the most due dates, unless one is asked.
    accounting::DueDateStore store(db);
    // Without --year, picks the year with the most days carrying a customer mark; the strict
    // comparison keeps the earlier year, in the order yearsWithDues gives, when two tie.
    int year = int(opt.number(QStringLiteral("--year"), 0));
    if (year == 0) {
        int best = -1;
        for (int y : store.yearsWithDues()) {
            const accounting::YearDues marks = store.year(y);
            const int days = int(marks.datesWith(accounting::DueMark::Customer).size());
            if (days > best) {
                best = days;
                year = y;
            }
        }
    }
    // Its busiest day.
    QDate busiest(year, 1, 1);
    size_t busiestCount = 0;
    {
        const QDate first(year, 1, 1);
        for (int i = 0; i < first.daysInYear(); i += 7) {
            const accounting::DayDues d = store.day(first.addDays(i));
            if (d.customers.size() + d.suppliers.size() > busiestCount) {
                busiestCount = d.customers.size() + d.suppliers.size();
                busiest = d.date;
            }
        }
    }

    std::printf("archive %s copied to %s in %.0f ms: %lld heads given instalments (%lld due dates), %d supplier "
                "invoices added in %.0f ms; year %d, busiest day %s (%zu dues); SQLite %s, Qt %s\n",
                source.toUtf8().constData(), work.toUtf8().constData(), copied, filled.instalmentHeads,
                filled.dueDates, filled.suppliers, fillMs, year,
                busiest.toString(QStringLiteral("dd/MM/yyyy")).toUtf8().constData(), busiestCount,
                sqlite3_libversion(), qVersion());
    printLoadAverage();
    std::printf("%d timed runs per figure after one warm-up run (warm caches)\n\n", runs);
    printHeader();
    QStringList verdicts;
    Recorder rec(h);
    auto verdict = [&](const QString& what, const Timed& t, double target) {
        // The baseline median is floored at 0.001 ms so a near-zero replay does not divide by
        // zero. With 6 ms against 2.5 ms raw the ratio is 2.40, which meets the 3x target.
        const double ratio = t.figure.median / std::max(0.001, t.baseline.median);
        verdicts << QStringLiteral("%1: median %2 ms (target < %3 ms: %4), %5x raw (target within 3x: %6)")
                        .arg(what, fmt(t.figure.median), QString::number(target),
                             t.figure.median < target ? QStringLiteral("met") : QStringLiteral("MISSED"), fmt(ratio),
                             ratio <= 3 ? QStringLiteral("met") : QStringLiteral("MISSED"));
    };

    // ---- the core
    {
        int days = 0;
        std::vector<std::string> templates;
        // No setup before the step; the recorded templates feed the plans printed under "year".
        const Timed t = timeStep(rec, h, runs, [] {}, [&] {
            days = int(store.year(year).datesWith(accounting::DueMark::Customer).size());
        }, &templates);
        printFigure(QStringLiteral("marks of %1 (%2 days with customer dues)").arg(year).arg(days), t.figure, t.baseline);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(t.statements), t.baseline);
        printPlans(h, templates, QStringLiteral("year"));
    }
    {
        size_t listed = 0;
        const Timed t = timeStep(rec, h, runs, [] {}, [&] {
            const accounting::DayDues d = store.day(busiest);
            listed = d.customers.size() + d.suppliers.size();
        });
        printFigure(QStringLiteral("dues of %1 (%2 lines)").arg(busiest.toString(QStringLiteral("dd/MM/yyyy"))).arg(listed),
                    t.figure, t.baseline);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(t.statements), t.baseline);
    }

    // ---- the window
    {
        std::unique_ptr<Scadenze> w;
        // before destroys the previous window outside the timing, so every run builds a new one;
        // after the call w keeps the last window built, which the later figures use.
        const Timed opened = timeStep(rec, h, runs, [&] { w.reset(); }, [&] {
            w = std::make_unique<Scadenze>();
            w->resize(1280, 800);
            w->show();
            w->activate();
            w->repaint();
        });
        printFigure(QStringLiteral("scadenze opened: built, shown, activated, drawn"), opened.figure, opened.baseline);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(opened.statements), opened.baseline);
        verdict(QStringLiteral("scadenze opened"), opened, 200);

        auto* box = w->findChild<QComboBox*>(QStringLiteral("anno"));
        // Picks an item whose data is not the timed year: the first, or the second when the first
        // is that year. before switches to it, so the timed switch back to year is a real change
        // each run; the box needs at least two years.
        const int other = box->itemData(0).toInt() == year ? box->itemData(1).toInt() : box->itemData(0).toInt();
        const Timed chosen = timeStep(
            rec, h, runs, [&] { box->setCurrentIndex(box->findData(other)); },
            [&] {
                box->setCurrentIndex(box->findData(year));
                w->repaint();
            });
        printFigure(QStringLiteral("year %1 chosen in the year box: painted, day listed, drawn").arg(year), chosen.figure,
                    chosen.baseline);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(chosen.statements), chosen.baseline);
        verdict(QStringLiteral("painting a year"), chosen, 200);

        // No setup: the window, with year already chosen, is activated again as it stands.
        const Timed activated = timeStep(rec, h, runs, [] {}, [&] {
            w->activate();
            w->repaint();
        });
        printFigure(QStringLiteral("scadenze activated again: years, marks, day, drawn"), activated.figure,
                    activated.baseline);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(activated.statements), activated.baseline);
        verdict(QStringLiteral("activation"), activated, 200);

        // The label of the busiest day; before shows 1 January each run, so the click changes the
        // day shown unless the busiest day is 1 January itself.
        GiornoCalendario* day = w->etichetta(busiest);
        // What a click changes is drawn by the updates it asks for, as on screen.
        const Timed clicked = timeStep(rec, h, runs, [&] { w->mostraGiorno(QDate(year, 1, 1)); }, [&] { day->click(); });
        printFigure(QStringLiteral("click on %1: both lists filled, redrawn").arg(busiest.toString(QStringLiteral("dd/MM"))),
                    clicked.figure, clicked.baseline);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(clicked.statements), clicked.baseline);
        verdict(QStringLiteral("a day clicked"), clicked, 100);
    }

    std::printf("\n");
    for (const QString& v : verdicts)
        std::printf("%s\n", v.toUtf8().constData());
    return 0;
}
