// Times the warehouse on a large archive (30 000 articles, 1 000 000 history lines), each beside
// raw SQLite doing the same statements:
//   bench_warehouse --archive FILE [--runs N] [--work FILE] [--only storico]
// - the history window (storico) opened on all its lines, and its search (cerca) of one
//   article's code, of a common prefix, of a rare prefix, of a date as shown and of the empty
//   text, each until the grid holds its first screen; beside it the old one-statement LIKE
//   search of the same text, raw;
// - the article search of the articles window (articleSearch) opened as a RecordSet;
// - "Salva" of a modified article with the propagation into its ~1 000 history lines
//   (prepareArticleSave and storeArticle, the question answered Yes);
// - SCARICO_VENDITA for a 50-row document (scaricoVendita for 50 articles in one transaction).
// The baseline is the list of statements the step ran on the connection (recorded with
// sqlite3_trace_v2 during the warm-up, values written in), prepared and stepped on the same
// connection, every column read as text. Everything runs on a copy of the archive (--work,
// /tmp/bench_warehouse_copy.db by default); opening the copy runs the upgrade, which adds the
// history search's indexes to an archive that lacks them (the time is printed). Every write
// runs inside a transaction rolled back after the timing, on both sides, so each run starts
// from the same archive (the commit's sync is therefore outside both figures). Runs are warm:
// one warm-up, then the figure and its baseline alternate.

#include "frame/programstate.h"
#include "frame/schema/archive.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "platform/recordset.h"
#include "support/statementtrace.h"
#include "support/timing.h"
#include "warehouse/articlestore.h"
#include "warehouse/historysearch.h"
#include "warehouse/stock.h"
#include "warehouse/ui/storico.h"
#include "warehouse/warehousesearch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

using namespace qv;
using namespace qv::bench;

namespace {

QString fmt(double v)
{
    return QString::number(v, 'f', 2);
}

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK)
        die(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(err)));
}

struct Bench {
    Database& db;
    sqlite3* h;
    int runs;
    Recorder rec;
    QStringList verdicts;

    // A step of the program and its recorded statements, timed in turn. write: both sides run
    // inside a transaction rolled back after the timing. Returns {figure, baseline}.
    std::vector<Stats> measure(const QString& label, bool write, double targetMs, const std::function<void()>& step,
                               bool plans)
    {
        std::vector<std::string> statements, templates;
        auto program = [&]() {
            const bool recording = statements.empty();
            if (write)
                exec(h, "BEGIN");
            if (recording)
                rec.start();
            Stopwatch w;
            step();
            const double ms = w.ms();
            if (recording) {
                statements = rec.stop();
                templates = rec.templates();
            }
            if (write)
                exec(h, "ROLLBACK");
            return ms;
        };
        auto raw = [&]() { return timedReplay(h, statements, write); };
        program(); // records the statements before the baseline's first run
        const auto r = interleaved(runs, {program, raw});
        printFigure(label, r[0], r[1]);
        printFigure(QStringLiteral("baseline: its %1 statements, raw").arg(statements.size()), r[1]);
        if (plans)
            printPlans(h, templates, label.section(QLatin1Char(' '), 0, 1));
        if (targetMs > 0)
            verdicts << QStringLiteral("%1: median %2 ms (target < %3 ms: %4), %5x raw (target <= 3x: %6)")
                            .arg(label, fmt(r[0].median), fmt(targetMs), r[0].median < targetMs ? "met" : "MISSED",
                                 fmt(r[0].median / r[1].median), r[0].median <= 3 * r[1].median ? "met" : "MISSED");
        return r;
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--archive", "--runs", "--work", "--only"}).isEmpty() || opt.text(QStringLiteral("--archive")).isEmpty()) {
        std::fprintf(stderr, "uso: bench_warehouse --archive FILE [--runs N] [--work FILE] [--only storico]\n");
        return 2;
    }
    const QString source = opt.text(QStringLiteral("--archive"));
    const QString path = opt.text(QStringLiteral("--work"), QStringLiteral("/tmp/bench_warehouse_copy.db"));
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 10)));
    if (!QFileInfo::exists(source))
        die(QStringLiteral("Archivio inesistente: %1 (crearlo con bench_generate_archive)").arg(source));

    // The copy: the file and its WAL, if any (the generator leaves none).
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(path + suffix);
        if (QFileInfo::exists(source + suffix) && !QFile::copy(source + suffix, path + suffix))
            die(QStringLiteral("Copia non riuscita: %1").arg(path + suffix));
    }

    const bool onlyStorico = opt.text(QStringLiteral("--only")) == QLatin1String("storico");

    QTemporaryDir folder;
    DataFolder::set(folder.path());
    Stopwatch opening;
    ArchiveOpen archive = openArchive(path);
    if (!archive.db)
        die(archive.error);
    const double openingMs = opening.ms();
    Database& db = *archive.db;
    state().DB_PRINCIPALE = &db;
    ScriptedMessages messages;
    messages.setDefaultAnswer(MsgAnswer::Yes);
    Messages::setInstance(&messages);
    sqlite3* h = db.handle();

    const qint64 lines = db.scalar(QStringLiteral("SELECT count(*) FROM STORICO_MAG_EURO")).toLongLong();
    const qint64 articles = db.scalar(QStringLiteral("SELECT count(*) FROM ARTICOLI_EURO")).toLongLong();
    // The busiest article, and the article with a stock record whose line count is nearest 1 000.
    const SqlRows busy = db.query(QStringLiteral(
        "SELECT CODICE, count(*) AS n FROM STORICO_MAG_EURO GROUP BY CODICE ORDER BY n DESC LIMIT 1"));
    const SqlRows near = db.query(QStringLiteral(
        "SELECT s.CODICE, count(*) AS n FROM STORICO_MAG_EURO s GROUP BY s.CODICE "
        "HAVING s.CODICE IN (SELECT CODICE FROM ARTICOLI_EURO) AND s.CODICE IN (SELECT CODICE FROM MAGAZZINO_EURO) "
        "ORDER BY abs(n - 1000) LIMIT 1"));
    if (busy.isEmpty() || near.isEmpty())
        die(QStringLiteral("Archivio senza movimenti"));
    const QString busyCode = busy.rows[0].value(0).toString();
    const QString saveCode = near.rows[0].value(0).toString();
    qint64 saveLines = near.rows[0].value(1).toLongLong();
    if (saveLines < 1000) {
        // Make it an article with 1 000 lines: its own lines copied again, at the end of the table.
        QStringList cols;
        for (const auto& r : db.query(QStringLiteral("SELECT name FROM pragma_table_info('STORICO_MAG_EURO')")).rows)
            cols << r.value(0).toString();
        const QString list = cols.join(QLatin1Char(','));
        if (!db.exec(QStringLiteral("INSERT INTO STORICO_MAG_EURO (%1) SELECT s.%2 FROM STORICO_MAG_EURO AS s, "
                                    "(WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 20) "
                                    "SELECT i FROM k) WHERE s.CODICE = ? LIMIT ?")
                         .arg(list, cols.join(QStringLiteral(",s."))),
                     {saveCode, 1000 - saveLines}))
            die(db.lastError());
        saveLines = db.scalar(QStringLiteral("SELECT count(*) FROM STORICO_MAG_EURO WHERE CODICE = ?"), {saveCode}).toLongLong();
    }
    const SqlRows sold = db.query(QStringLiteral("SELECT CODICE FROM MAGAZZINO_EURO ORDER BY rowid LIMIT 50 OFFSET 1000"));
    QStringList soldCodes;
    for (const auto& r : sold.rows)
        soldCodes << r.value(0).toString();

    std::printf("archive %s (copied to %s): %.1f MiB, %lld articles, %lld history lines; SQLite %s, Qt %s\n",
                source.toUtf8().constData(), path.toUtf8().constData(), double(QFileInfo(path).size()) / (1024.0 * 1024.0),
                articles, lines, sqlite3_libversion(), qVersion());
    std::printf("busy article %s: %lld lines; saved article %s: %lld lines (its own lines copied to reach 1 000); sale of %lld articles\n",
                busyCode.toUtf8().constData(), busy.rows[0].value(1).toLongLong(), saveCode.toUtf8().constData(),
                saveLines, qint64(soldCodes.size()));
    printLoadAverage();
    std::printf("archive opened and upgraded in %.0f ms (the history search's indexes are made here when missing)\n",
                openingMs);
    std::printf("%d timed runs per figure after one warm-up run (warm caches; OS caches are not dropped)\n", runs);

    Bench b{db, h, runs, Recorder(h), {}};

    // The article to save: read as the articles window shows it, "Modifica", a new description.
    int saveRun = 0;
    auto saveArticle = [&]() {
        RecordSet rs(&db);
        rs.setRecordSource(QStringLiteral("SELECT * FROM ARTICOLI_EURO WHERE CODICE = ?"), {saveCode});
        if (!rs.refresh() || rs.eof())
            die(QStringLiteral("articolo %1: %2").arg(saveCode, rs.lastError()));
        ArticleRecord a = ArticleRecord::fromRecord(rs);
        const SqlRows st = db.query(QStringLiteral("SELECT UBICAZIONE, QT_PRESENTE, TOT_QT_CARICATA, TOT_QT_SCARICATA, "
                                                   "QT_MINIMA, COSTO_PRECEDENTE, VAL_QT_INIZIALE, VAL_QT_CARICATO, "
                                                   "VAL_QT_SCARICATO FROM MAGAZZINO_EURO WHERE CODICE = ?"),
                                    {saveCode});
        StockBoxes boxes;
        if (!st.isEmpty()) {
            const auto& r = st.rows[0];
            boxes = {saveCode, r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                     r.value(4).toString(), r.value(5).toString(), r.value(6).toString(), r.value(7).toString(),
                     r.value(8).toString()};
        }
        ArticleSession session;
        session.recordShown(a.codice, rs.currentRowId());
        session.modifica(StockStart{boxes.qtPresente, boxes.totQtCaricata, boxes.valQtCaricato, boxes.totQtScaricata,
                                    boxes.valQtScaricato});
        session.edited(ArticleField::Descrizione);
        a.descrizione = (++saveRun % 2 ? QStringLiteral("FILTRO OLIO RIVISTO ") : QStringLiteral("FILTRO OLIO ")) + saveCode;
        Stopwatch w; // not used for the figure: the whole lambda is timed by measure()
        // The question about the earlier movements is answered Yes.
        const ArticleCheck check = prepareArticleSave(db, a, boxes, session, QDate::currentDate(), true);
        if (!check.plan || !check.plan->propagate)
            die(QStringLiteral("Salva: %1").arg(check.notice.text));
        if (!rs.edit())
            die(rs.lastError());
        const ArticleStored r = storeArticle(rs, nullptr, *check.plan);
        g_sink += int(w.ms());
        (void)r;
    };

    auto runAll = [&](bool plans) {
        printf("\n");
        printHeader();
        // ---- storico: the window opened (all lines), then its searches until the grid holds
        // its first screen; beside each, the old single LIKE statement of the same text, raw.
        {
            auto open = [&]() {
                Storico s;
                s.resize(1000, 700);
                s.show();
                s.activate();
                QCoreApplication::processEvents();
            };
            b.measure(QStringLiteral("storico opened (all %1 lines)").arg(lines), false, 100, open, plans);
            Storico s;
            s.resize(1000, 700);
            s.show();
            s.activate();
            QCoreApplication::processEvents();
            const std::pair<QString, QString> searches[] = {
                {QStringLiteral("article code"), busyCode},
                {QStringLiteral("common prefix"), QStringLiteral("Scarico")},
                {QStringLiteral("one letter"), QStringLiteral("C")},
                {QStringLiteral("rare prefix"), QStringLiteral("Carico per reso")},
                {QStringLiteral("date as shown"), QStringLiteral("24/12/2019")},
                {QStringLiteral("year as stored, the newest lines"), QStringLiteral("2024")},
                {QStringLiteral("empty text"), QString()},
            };
            for (const auto& [what, text] : searches) {
                int found = 0;
                b.measure(QStringLiteral("storico cerca(%1 \"%2\")").arg(what, text), false, 100, [&]() {
                    s.cerca(text);
                    // Until the first screen is in the grid and painted: a common text fills
                    // it in slices between events.
                    QAbstractItemModel* m = s.findChild<QAbstractItemView*>(QStringLiteral("MOV_ARTICOLO_MAG"))->model();
                    do
                        QCoreApplication::processEvents();
                    while (m->rowCount() < 100 && m->canFetchMore(QModelIndex()));
                    found = m->rowCount();
                }, plans);
                printNote(QStringLiteral("  %1 lines in the grid at first").arg(found));
                // The statement the search used to run on every key, raw.
                const RecordSource old = historySearch(text);
                QString oldSql = old.sql;
                oldSql.replace(QStringLiteral("SELECT *"), QStringLiteral("SELECT rowid"));
                std::vector<std::string> statement;
                {
                    b.rec.start();
                    Statement st(h, oldSql);
                    st.bind(old.params);
                    while (st.step())
                        ++g_sink;
                    statement = b.rec.stop();
                }
                const auto r = interleaved(1, {[&]() {
                                               Stopwatch w;
                                               replay(h, statement);
                                               return w.ms();
                                           }});
                printFigure(QStringLiteral("  the old LIKE statement of the same text, raw"), r[0]);
            }
        }
        if (onlyStorico)
            return;
        // ---- the article search as the articles window opens it
        for (const QString& text : {busyCode, QStringLiteral("CON"), QString()}) {
            b.measure(QStringLiteral("articleSearch(\"%1\") RecordSet").arg(text), false, 100, [&]() {
                const RecordSource src = articleSearch(text);
                RecordSet rs(&db);
                rs.setRecordSource(src.sql, src.params);
                if (!rs.refresh())
                    die(rs.lastError());
                if (!rs.eof())
                    for (const QString& f : rs.fields())
                        g_sink += rs.value(f).toString().size();
                g_sink += rs.recordCount();
            }, plans);
        }
        // ---- Salva with propagation
        b.measure(QStringLiteral("Salva article + propagation"), true, 100, saveArticle, plans);
        // ---- SCARICO_VENDITA for a 50-row document, in the document's transaction
        b.measure(QStringLiteral("SCARICO_VENDITA 50 rows"), true, 100, [&]() {
            for (const QString& code : soldCodes) {
                QString error;
                if (!scaricoVendita(db, code, QStringLiteral("Scarico per vendita Fatt. n.ro 123"), QDate(2025, 1, 15), &error))
                    die(error);
            }
        }, plans);
    };

    printNote(QStringLiteral("\n== archive as upgraded"));
    runAll(true);
    std::printf("\n");
    for (const QString& v : b.verdicts)
        printNote(QStringLiteral("  ") + v);
    Messages::setInstance(nullptr);
    state().DB_PRINCIPALE = nullptr;
    archive.db.reset();
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    return g_sink == 42 ? 1 : 0;
}
