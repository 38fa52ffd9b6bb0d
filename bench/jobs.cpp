// Times the planning and jobs windows on a large archive, each beside raw SQLite doing the same
// statements:
//   bench_jobs --archive FILE [--runs N] [--work FILE] [--commitments 50000] [--calendars 50000]
// The archive is copied to --work; the copy gets --commitments more commitments (numbered on
// from the largest, spread over the collaborators so that one of them is much busier than the
// others, a quarter of them maintenance visits) and a maintenance calendar for --calendars
// customers (one to four dated operations each, a tenth of them dated today, and a monthly
// operation for one customer in five, its day written "5" or "05").
// - the planning window opened with "Tutto" (N to the question): built, shown, activated, every
//   list and the commitments grid filled; and the same with "Odierno";
// - the jobs window opened and the busiest collaborator chosen (the window lists at most 19
//   rows, the statement reads all of his commitments);
// - "Mostra tutto" in the jobs window.
// The baseline of a figure is the list of statements the program ran (recorded with
// sqlite3_trace_v2 during the warm-up, values written in), prepared and stepped to the end on
// the same connection with every column of every row read as text. Runs are warm: one warm-up,
// then the figure and its baseline alternate.

#include "documents/quotestore.h"
#include "frame/programstate.h"
#include "frame/schema/archive.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "repair/ui/lavorazioni.h"
#include "repair/ui/programmazione.h"
#include "support/rng.h"
#include "support/benchfolder.h"
#include "support/statementtrace.h"
#include "support/timing.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QListWidget>
#include <QTableWidget>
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

const char* const kJobs[] = {"Revisione caldaia", "Pulizia bruciatore", "Controllo fumi", "Sostituzione filtri",
                             "Verifica impianto elettrico", "Manutenzione condizionatore", "Taratura termostato"};

// The commitments and the calendars the benchmark adds to the copy, in one transaction.
void addWork(Database& db, int commitments, int calendars, const QDate& today)
{
    Transaction tx(db);
    Rng rng(20261213);
    const SqlRows colls = db.query(QStringLiteral("SELECT CODICE, COGNOME, NOME FROM COLLABORATORI ORDER BY rowid"));
    const SqlRows custs = db.query(QStringLiteral("SELECT CODICE, COGNOME, NOME FROM CLIENTI ORDER BY rowid"));
    const SqlRows quotes = db.query(QStringLiteral("SELECT ID, ID_CLIENTE, nome_cli, cogn_cli, TOTALE_LIRE FROM ID_PREV ORDER BY rowid"));
    if (colls.isEmpty() || custs.isEmpty())
        die(QStringLiteral("archivio senza collaboratori o clienti"));
    int nro = prossimoNumeroImpegno(db);
    Statement* ins = db.cached(QStringLiteral(
        "INSERT INTO IMPEGNI_EURO (NRO, COLLABORATORE, id_coll, CLIENTE, ID_CLIENTE, DATA_CONSEGNA, NOTE, IMPORTO,"
        " STATO_LAVORI, ID_PREVENTIVO) VALUES (?,?,?,?,?,?,?,?,?,?)"));
    const char* states[] = {"S", "I", "C"};
    for (int i = 0; i < commitments; ++i) {
        // One collaborator in ten of the commitments is the first one, the busiest.
        const auto& c = colls.rows[rng.percent(10) ? 0 : rng.below(colls.rows.size())];
        const QString coll = c[1].toString().trimmed() + QStringLiteral("  ") + c[2].toString().trimmed();
        const QDate due = today.addDays(rng.between(-300, 60));
        QVariantList v;
        if (!quotes.isEmpty() && rng.percent(75)) {
            const auto& q = quotes.rows[rng.below(quotes.rows.size())];
            v = {QString::number(nro++), coll, c[0].toString().trimmed(), q[2].toString() + QLatin1Char(' ') + q[3].toString(),
                 q[1].toString().leftJustified(10), due.toString(Qt::ISODate), QStringLiteral("Riparazione come da preventivo"),
                 q[4].toString(), QString::fromLatin1(states[rng.below(3)]), q[0].toString().leftJustified(20)};
        } else {
            const auto& k = custs.rows[rng.below(custs.rows.size())];
            v = {QString::number(nro++), coll, c[0].toString().trimmed(),
                 k[2].toString().trimmed() + QLatin1Char(' ') + k[1].toString().trimmed(), k[0].toString().leftJustified(10),
                 due.toString(Qt::ISODate), QString::fromLatin1(rng.pick(kJobs)).leftJustified(50),
                 QStringLiteral("80,00").leftJustified(14), QString::fromLatin1(states[rng.below(3)]), QStringLiteral("§")};
        }
        ins->reset();
        if (!ins->bind(v) || (ins->step(), ins->failed()))
            die(ins->error());
    }
    ins->reset();

    Statement* upd = db.cached(QStringLiteral(
        "UPDATE CLIENTI SET MANUT_1 = ?, COSTO1 = ?, DATA_1 = ?, MANUT_2 = ?, COSTO2 = ?, DATA_2 = ?, MANUT_3 = ?,"
        " COSTO3 = ?, DATA_3 = ?, MANUT_4 = ?, COSTO4 = ?, DATA_4 = ?, MANUT_PERIODICA = ?, COSTO_PERIODICO = ?,"
        " GIORNO = ? WHERE rowid = ?"));
    const SqlRows ids = db.query(QStringLiteral("SELECT rowid FROM CLIENTI ORDER BY rowid LIMIT ?"), {calendars});
    for (const QVariantList& id : ids.rows) {
        QVariantList v;
        const int dated = int(rng.between(1, 4));
        for (int s = 0; s < 4; ++s) {
            if (s < dated) {
                const QDate d = rng.percent(10) ? today : today.addDays(rng.between(-180, 180));
                v << QString::fromLatin1(rng.pick(kJobs)) << QStringLiteral("%1,00").arg(rng.between(40, 250))
                  << d.toString(Qt::ISODate);
            } else {
                v << QVariant() << QVariant() << QVariant();
            }
        }
        if (rng.percent(20)) {
            const int day = rng.percent(20) ? today.day() : int(rng.between(1, 28));
            v << QStringLiteral("Controllo mensile") << QStringLiteral("15,00")
              << (rng.percent(50) ? QString::number(day) : QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
        } else {
            v << QVariant() << QVariant() << QVariant();
        }
        v << id[0];
        upd->reset();
        if (!upd->bind(v) || (upd->step(), upd->failed()))
            die(upd->error());
    }
    upd->reset();
    if (!tx.commit())
        die(db.lastError());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    const QStringList known = {"--archive", "--runs", "--work", "--commitments", "--calendars"};
    if (!opt.unknown(known).isEmpty() || opt.text(QStringLiteral("--archive")).isEmpty()) {
        std::fprintf(stderr, "uso: bench_jobs --archive FILE [--runs N] [--work FILE] [--commitments 50000] [--calendars 50000]\n");
        return 2;
    }
    const QString source = opt.text(QStringLiteral("--archive"));
    const QString path = opt.text(QStringLiteral("--work"), QStringLiteral("/tmp/bench_jobs_copy.db"));
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 10)));
    const int commitments = int(opt.number(QStringLiteral("--commitments"), 50000));
    const int calendars = int(opt.number(QStringLiteral("--calendars"), 50000));
    if (!QFileInfo::exists(source))
        die(QStringLiteral("Archivio inesistente: %1 (crearlo con bench_generate_archive)").arg(source));
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    if (!QFile::copy(source, path))
        die(QStringLiteral("copia di %1 in %2 non riuscita").arg(source, path));

    BenchArchive archive(path, false);
    Database& db = archive.db();
    if (const QuoteStoreUpgrade up = upgradeQuoteStore(db); !up.ok)
        die(up.error);
    state().DB_PRINCIPALE = &db;
    ScriptedMessages messages;
    Messages::setInstance(&messages);

    const QDate today = QDate::currentDate();
    Stopwatch fill;
    addWork(db, commitments, calendars, today);
    const double fillMs = fill.ms();
    sqlite3* h = db.handle();
    const auto count = [&](const char* sql) { return db.scalar(QString::fromLatin1(sql)).toLongLong(); };
    const QString busiest = db.scalar(QStringLiteral(
        "SELECT id_coll FROM IMPEGNI_EURO GROUP BY id_coll ORDER BY count(*) DESC LIMIT 1")).toString();
    const qint64 busiestCount =
        db.scalar(QStringLiteral("SELECT count(*) FROM IMPEGNI_EURO WHERE id_coll = ?"), {busiest}).toLongLong();

    std::printf("archive %s copied to %s: %.1f MiB; %lld customers (%lld with a calendar), %lld quotes, %lld commitments "
                "(%lld of the busiest collaborator, %s); added in %.0f ms; SQLite %s, Qt %s\n",
                source.toUtf8().constData(), path.toUtf8().constData(), double(QFileInfo(path).size()) / (1024.0 * 1024.0),
                count("SELECT count(*) FROM CLIENTI"),
                count("SELECT count(*) FROM CLIENTI WHERE TRIM(MANUT_1) <> '' OR TRIM(MANUT_2) <> '' OR TRIM(MANUT_3) <> ''"
                      " OR TRIM(MANUT_4) <> ''"),
                count("SELECT count(*) FROM ID_PREV"), count("SELECT count(*) FROM IMPEGNI_EURO"), busiestCount,
                busiest.toUtf8().constData(), fillMs, sqlite3_libversion(), qVersion());
    printLoadAverage();
    std::printf("%d timed runs per figure after one warm-up run (warm caches)\n\n", runs);
    printHeader();
    QStringList verdicts;
    Recorder rec(h);

    // Times `step` beside the statements it ran, replayed raw.
    auto measure = [&](const QString& label, const std::function<double()>& step, double target) {
        std::vector<std::string> statements, templates;
        auto program = [&]() {
            const bool recording = statements.empty();
            if (recording)
                rec.start();
            const double ms = step();
            if (recording) {
                statements = rec.stop();
                templates = rec.templates();
            }
            return ms;
        };
        program();
        const auto r = interleaved(runs, {program, [&]() { return timedReplay(h, statements, false); }});
        printFigure(label, r[0], r[1]);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(statements.size()), r[1]);
        printPlans(h, templates, label);
        if (target > 0)
            verdicts << QStringLiteral("%1: median %2 ms (target < %3 ms: %4), %5x raw (target <= 3x: %6)")
                            .arg(label, fmt(r[0].median), QString::number(target), r[0].median < target ? "met" : "MISSED",
                                 fmt(r[0].median / r[1].median), r[0].median <= 3 * r[1].median ? "met" : "MISSED");
        return r;
    };

    // ---- the planning window, "Tutto" and "Odierno"
    for (const bool tutto : {true, false}) {
        if (getenv("ONLYJOBS")) break;
        int visits = 0;
        measure(tutto ? QStringLiteral("programmazione opened, Tutto") : QStringLiteral("programmazione opened, Odierno"),
                [&]() {
                    messages.answer(tutto ? MsgAnswer::No : MsgAnswer::Yes);
                    Stopwatch w;
                    auto p = std::make_unique<Programmazione>();
                    p->resize(1250, 800);
                    p->show();
                    p->activate();
                    QCoreApplication::processEvents();
                    const double ms = w.ms();
                    visits = p->findChild<QListView*>(QStringLiteral("Listaperiodici"))->model()->rowCount();
                    p.reset();
                    QCoreApplication::processEvents();
                    return ms;
                },
                tutto ? 300 : 0);
        printNote(QStringLiteral("  (%1 visits listed)").arg(visits));
    }

    // ---- the jobs window and the busiest collaborator
    if (!getenv("ONLYPLAN")) {
        int rows = 0;
        measure(QStringLiteral("lavorazioni opened, busiest collaborator chosen"), [&]() {
            Stopwatch w;
            auto l = std::make_unique<Lavorazioni>();
            const double made = w.ms();
            l->resize(1250, 800);
            l->show();
            const double shown = w.ms();
            l->activate();
            const double activated = w.ms();
            QCoreApplication::processEvents();
            const double built = w.ms();
            if (getenv("SPLIT")) fprintf(stderr, "made %.2f shown %.2f activated %.2f ", made, shown, activated);
            auto* lista = l->findChild<QListWidget*>(QStringLiteral("Lista"));
            for (int i = 0; i < lista->count(); ++i)
                if (lista->item(i)->text().left(10).trimmed() == busiest.trimmed())
                    l->scegliCollaboratore(i);
            QCoreApplication::processEvents();
            const double ms = w.ms();
            rows = l->findChild<QTableWidget*>(QStringLiteral("TV"))->rowCount();
            if (getenv("SPLIT")) fprintf(stderr, "built %.2f total %.2f\n", built, ms);
            l.reset();
            QCoreApplication::processEvents();
            return ms;
        }, 300);
        printNote(QStringLiteral("  (%1 rows shown)").arg(rows));

        auto l = std::make_unique<Lavorazioni>();
        l->resize(1250, 800);
        l->show();
        l->activate();
        QCoreApplication::processEvents();
        auto* lista = l->findChild<QListWidget*>(QStringLiteral("Lista"));
        int row = 0;
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text().left(10).trimmed() == busiest.trimmed())
                row = i;
        // The click alone, in the window already open: what the user waits for at each choice.
        measure(QStringLiteral("lavorazioni: busiest collaborator chosen"), [&]() {
            Stopwatch w;
            l->scegliCollaboratore(row);
            QCoreApplication::processEvents();
            return w.ms();
        }, 300);
        measure(QStringLiteral("lavorazioni: Mostra tutto"), [&]() {
            Stopwatch w;
            l->mostraTutto();
            QCoreApplication::processEvents();
            const double ms = w.ms();
            l->nascondi();
            return ms;
        }, 0);
    }

    std::printf("\n");
    for (const QString& v : verdicts)
        printNote(v);
    Messages::setInstance(nullptr);
    state().DB_PRINCIPALE = nullptr;
    return g_sink == 42 ? 1 : 0;
}
