// Times the customers windows on a large archive, each beside raw SQLite doing the same queries:
//   bench_customers --archive FILE [--runs N]
// - the customers window (Clienti) opened until it is usable: built, shown, activated, its
//   record source open and the list with its A-Z tree filled;
// - the customer picker (Cli_lista) listing every customer in each of its four orders;
// - a town look-up (findTown) by a plain name and by a name written in other capitals.
// The baseline of a window is the list of statements the window ran on the connection
// (recorded with sqlite3_trace_v2 during the warm-up, values expanded), prepared and stepped to
// the end on the same connection, every column of every row read as text. The archive is only
// read. Runs are warm: one warm-up, then the figure and its baseline alternate.

#include "frame/programstate.h"
#include "frame/schema/archive.h"
#include "masterdata/registry/registrystore.h"
#include "masterdata/towns/towns.h"
#include "masterdata/ui/cli_lista.h"
#include "masterdata/ui/clienti.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "support/statementtrace.h"
#include "support/timing.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <sqlite3.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace qv;
using namespace qv::bench;

namespace {

QString fmt(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--archive", "--runs"}).isEmpty() || opt.text(QStringLiteral("--archive")).isEmpty()) {
        std::fprintf(stderr, "uso: bench_customers --archive FILE [--runs N]\n");
        return 2;
    }
    const QString path = opt.text(QStringLiteral("--archive"));
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 10)));
    if (!QFileInfo::exists(path))
        die(QStringLiteral("Archivio inesistente: %1 (crearlo con bench_generate_archive)").arg(path));

    // A data folder of its own (towns archive, window settings); the large archive as the
    // program's database; every question answered Yes.
    QTemporaryDir folder;
    DataFolder::set(folder.path());
    ArchiveOpen archive = openArchive(path);
    if (!archive.db)
        die(archive.error);
    Database& db = *archive.db;
    state().DB_PRINCIPALE = &db;
    ScriptedMessages messages;
    messages.setDefaultAnswer(MsgAnswer::Yes);
    Messages::setInstance(&messages);
    QString townsError;
    if (!ensureTownArchives(&townsError))
        die(townsError);
    sqlite3* h = db.handle();
    const qint64 customers = db.scalar(QStringLiteral("SELECT count(*) FROM CLIENTI")).toLongLong();

    std::printf("archive %s: %.1f MiB, %lld customers; SQLite %s, Qt %s\n", path.toUtf8().constData(),
                double(QFileInfo(path).size()) / (1024.0 * 1024.0), customers, sqlite3_libversion(), qVersion());
    printLoadAverage();
    std::printf("%d timed runs per figure after one warm-up run (warm caches; OS caches are not dropped)\n\n", runs);
    printHeader();
    QStringList verdicts;
    Recorder rec(h);

    // ---- the customers window until usable
    {
        int treeNodes = 0;
        std::vector<std::string> statements, templates;
        auto window = [&]() {
            const bool recording = statements.empty();
            if (recording)
                rec.start();
            Stopwatch w;
            auto c = std::make_unique<Clienti>();
            c->resize(1200, 760);
            c->show();
            c->activate();
            QCoreApplication::processEvents();
            const double ms = w.ms();
            if (recording) {
                statements = rec.stop();
                templates = rec.templates();
            }
            treeNodes = c->tree()->topLevelItemCount();
            c.reset();
            QCoreApplication::processEvents();
            return ms;
        };
        window(); // records the statements before the baseline's first run
        const auto r = interleaved(runs, {window, [&]() {
                                              Stopwatch w;
                                              replay(h, statements);
                                              return w.ms();
                                          }});
        printFigure(QStringLiteral("Clienti opened, list and A-Z tree built"), r[0], r[1]);
        printFigure(QStringLiteral("baseline: the window's %1 statements, raw").arg(statements.size()), r[1]);
        printNote(QStringLiteral("  (%1 letter nodes in the tree)").arg(treeNodes));
        printPlans(h, templates, QStringLiteral("Clienti"));
        verdicts << QStringLiteral("Clienti usable: median %1 ms (target < 300 ms: %2), %3x raw (target <= 3x: %4)")
                        .arg(fmt(r[0].median), r[0].median < 300 ? "met" : "MISSED", fmt(r[0].median / r[1].median),
                             r[0].median <= 3 * r[1].median ? "met" : "MISSED");
    }

    // ---- opening the largest letter of the tree: its customers read from the index
    {
        auto c = std::make_unique<Clienti>();
        c->resize(1200, 760);
        c->show();
        c->activate();
        QCoreApplication::processEvents();
        int largest = 0;
        qint64 most = -1;
        for (int g = 0; g < registry::kTreeGroups; ++g) {
            const qint64 n = registry::readTreeGroup(db, QStringLiteral("CLIENTI"), g).size();
            if (n > most) {
                most = n;
                largest = g;
            }
        }
        std::vector<std::string> statements;
        auto open = [&]() {
            const bool recording = statements.empty();
            c->ricaricaElenco();
            QTreeWidgetItem* group = c->tree()->topLevelItem(largest);
            if (recording)
                rec.start();
            Stopwatch w;
            group->setExpanded(true);
            QCoreApplication::processEvents();
            const double ms = w.ms();
            if (recording)
                statements = rec.stop();
            return ms;
        };
        open();
        const auto r = interleaved(runs, {open, [&]() {
                                              Stopwatch w;
                                              replay(h, statements);
                                              return w.ms();
                                          }});
        printFigure(QStringLiteral("tree letter %1 opened (%2 customers)").arg(c->tree()->topLevelItem(largest)->text(0)).arg(most),
                    r[0], r[1]);
        printFigure(QStringLiteral("baseline: its %1 statement(s), raw").arg(statements.size()), r[1]);
    }

    // ---- memory over reopenings: what a closed window leaves behind
    {
        auto residentMiB = []() {
            QFile f(QStringLiteral("/proc/self/statm"));
            if (!f.open(QIODevice::ReadOnly))
                return 0.0;
            const QList<QByteArray> parts = f.readAll().split(' ');
            return parts.size() > 1 ? parts.at(1).toDouble() * 4096.0 / (1024.0 * 1024.0) : 0.0;
        };
        QStringList figures;
        for (int i = 0; i < 4; ++i) {
            auto c = std::make_unique<Clienti>();
            c->resize(1200, 760);
            c->show();
            c->activate();
            QCoreApplication::processEvents();
            c.reset();
            QCoreApplication::processEvents();
            figures << QString::number(residentMiB(), 'f', 1);
        }
        printNote(QStringLiteral("resident MiB after each of 4 openings and closings: %1").arg(figures.join(QStringLiteral(", "))));
    }

    // ---- the picker, each order
    {
        CliLista picker;
        using customers::PickerOrder;
        const std::pair<PickerOrder, QString> orders[] = {{PickerOrder::Cognome, QStringLiteral("cognome")},
                                                          {PickerOrder::Nome, QStringLiteral("nome")},
                                                          {PickerOrder::RagioneSociale, QStringLiteral("rag_soc")},
                                                          {PickerOrder::Citta, QStringLiteral("citta")}};
        for (const auto& [by, order] : orders) {
            std::vector<std::string> statements, templates;
            auto list = [&]() {
                const bool recording = statements.empty();
                if (recording)
                    rec.start();
                Stopwatch w;
                picker.elenca(by);
                QCoreApplication::processEvents();
                const double ms = w.ms();
                if (recording)
                    statements = rec.stop();
                g_sink += picker.righe();
                return ms;
            };
            list();
            const auto r = interleaved(runs, {list, [&]() {
                                                  Stopwatch w;
                                                  replay(h, statements);
                                                  return w.ms();
                                              }});
            printFigure(QStringLiteral("Cli_lista by %1 (%2 rows)").arg(order).arg(picker.righe()), r[0], r[1]);
            printFigure(QStringLiteral("baseline: its %1 statement(s), raw").arg(statements.size()), r[1]);
            printPlans(h, templates, QStringLiteral("Cli_lista ") + order);
            verdicts << QStringLiteral("Cli_lista by %1: %2x raw (target <= 3x: %3)")
                            .arg(order, fmt(r[0].median / r[1].median), r[0].median <= 3 * r[1].median ? "met" : "MISSED");
        }
    }

    // ---- the town look-up: the data layer against the same SELECTs on a raw connection to comuni.db
    {
        sqlite3* towns = nullptr;
        if (sqlite3_open_v2(townsArchiveFile().toUtf8().constData(), &towns, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            die(QStringLiteral("comuni.db"));
        const QString plain = QStringLiteral("Parma");
        const QString other = QStringLiteral("FORLÌ");
        auto look = [](const QString& name) {
            return [name]() {
                Stopwatch w;
                const auto t = findTown(name);
                const double ms = w.ms();
                if (!t)
                    die(QStringLiteral("findTown(%1): nessuna località").arg(name));
                g_sink += t->cap.size();
                return ms;
            };
        };
        // findByName: the stored name through the index; for a name with other letters, the
        // second SELECT without regard to accented capitals.
        auto raw = [towns](const QByteArray& name, bool second) {
            return [towns, name, second]() {
                Stopwatch w;
                std::vector<std::string> sql = {"SELECT citta, cap, prov FROM COMUNI WHERE citta = ?1 ORDER BY rowid LIMIT 1"};
                if (second)
                    sql.push_back("SELECT citta, cap, prov FROM COMUNI WHERE length(citta) = ?2 AND citta = ?1 "
                                  "ORDER BY rowid LIMIT 1");
                for (const std::string& s : sql) {
                    sqlite3_stmt* st = nullptr;
                    sqlite3_prepare_v2(towns, s.c_str(), -1, &st, nullptr);
                    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
                    if (second)
                        sqlite3_bind_int(st, 2, int(QString::fromUtf8(name).toUcs4().size()));
                    while (sqlite3_step(st) == SQLITE_ROW)
                        for (int i = 0; i < 3; ++i)
                            g_sink += sqlite3_column_bytes(st, i);
                    sqlite3_finalize(st);
                }
                return w.ms();
            };
        };
        const auto r = interleaved(runs * 10, {look(plain), raw(plain.toUtf8(), false), look(other),
                                               raw(other.toUtf8(), true)});
        printFigure(QStringLiteral("findTown(\"Parma\")"), r[0], r[1]);
        printFigure(QStringLiteral("baseline: same SELECT, raw"), r[1]);
        printFigure(QStringLiteral("findTown(\"FORLÌ\") (second SELECT, ITNOCASE)"), r[2], r[3]);
        printFigure(QStringLiteral("baseline: same two SELECTs, raw (binary =)"), r[3]);
        verdicts << QStringLiteral("findTown: %1 / %2 ms, %3x / %4x raw")
                        .arg(fmt(r[0].median), fmt(r[2].median), fmt(r[0].median / r[1].median), fmt(r[2].median / r[3].median));
        sqlite3_close_v2(towns);
    }

    std::printf("\n");
    for (const QString& v : verdicts)
        printNote(v);
    Messages::setInstance(nullptr);
    state().DB_PRINCIPALE = nullptr;
    closeTownArchives();
    return g_sink == 42 ? 1 : 0;
}
