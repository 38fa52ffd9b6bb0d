// Times the cash-book summary on a copy of a large archive filled with cash-book entries, beside
// raw SQLite reading the same rows:
//   bench_cashbook --archive FILE [--runs N] [--years 5] [--per-day 40]
// The archive is copied first (the copy goes away at the end), then `years` years of entries up
// to last year are added, `per-day` on each working day, over 20 accounts and 12 reasons, amounts
// as Italian text. Figures, for last year (1 January to 31 December):
// - the summary of a year: readCashSummary (every entry of the year read, split into income and
//   expense, both totals summed exactly); target under 300 ms and within 3x of raw SQLite;
// - the same for one account;
// - the summary window "bilancio" recomputed for the year: totals, both grids filled;
// - the cash-book window "p_nota" opened, its grid holding every entry of the archive;
// - the printed income list of the year composed on the recording the preview shows.
// The baseline prepares the same SELECT with the same bound dates and steps it to the end,
// reading every column as text; raw SQLite cannot read the Italian amounts, so it sums nothing.

#include "accounting/cashsummary.h"
#include "accounting/ui/bilancio.h"
#include "accounting/ui/pnota.h"
#include "frame/programstate.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/messages.h"
#include "support/benchfolder.h"
#include "support/rng.h"
#include "support/timing.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace qv;
using namespace qv::bench;

namespace {

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "%s\n", why.toUtf8().constData());
    std::exit(1);
}

QString fmt(double v)
{
    return QString::number(v, 'f', 2);
}

// Adds the accounts, the reasons and the entries in one transaction; returns the entries added.
qint64 fillCashBook(Database& db, int firstYear, int lastYear, int perDay)
{
    Rng rng(20261213);
    Transaction t(db);
    for (int i = 0; i < 20; ++i)
        db.exec(QStringLiteral("INSERT INTO TABELLA_CONTI (CODICE, DENOMINAZIONE) VALUES (?, ?)"),
                {QStringLiteral("C%1").arg(i + 1, 2, 10, QLatin1Char('0')).leftJustified(10),
                 QStringLiteral("Conto numero %1").arg(i + 1)});
    for (int i = 0; i < 12; ++i)
        db.exec(QStringLiteral("INSERT INTO CAUSALI (CODICE, DESCRIZIONE, TIPO_MOVIMENTO) VALUES (?, ?, ?)"),
                {QStringLiteral("CAU%1").arg(i + 1), QStringLiteral("Causale contabile %1").arg(i + 1),
                 i % 2 ? QStringLiteral("USCITA") : QStringLiteral("ENTRATA")});
    Statement* st = db.cached(QStringLiteral(
        "INSERT INTO PRIMA_NOTA (DATA, CONTO, CAUSALE, CODICE_CONTO, TIPO_MOVIMENTO, NRO_DOCUMENTO, DATA_DOCUMENTO,"
        " IMPORTO_MOVIMENTO, CODICE_CASUALE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 added = 0;
    for (QDate d(firstYear, 1, 1); d.year() <= lastYear; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        for (int k = 0; k < perDay; ++k) {
            const int account = int(rng.below(20)) + 1;
            const int reason = int(rng.below(12)) + 1;
            const qint64 cents = rng.between(100, 250000);
            const QString amount = QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
            st->reset();
            st->bind({d.toString(Qt::ISODate), QStringLiteral("Conto numero %1").arg(account),
                      QStringLiteral("Causale contabile %1").arg(reason),
                      QStringLiteral("C%1").arg(account, 2, 10, QLatin1Char('0')),
                      reason % 2 ? QStringLiteral("ENTRATA") : QStringLiteral("USCITA"), qlonglong(rng.between(1, 99999)),
                      d.addDays(-int(rng.below(30))).toString(Qt::ISODate), amount, QStringLiteral("CAU%1").arg(reason)});
            st->step();
            ++added;
        }
    }
    if (!t.commit())
        fail(QStringLiteral("Riempimento non riuscito: ") + db.lastError());
    return added;
}

volatile size_t g_sink = 0;   // keeps the reads from being optimised away

// The same statement as the summary, bound the same way, stepped to the end with every column
// read as text.
double rawRead(sqlite3* h, const QString& sql, const QStringList& params)
{
    Stopwatch w;
    sqlite3_stmt* st = nullptr;
    const QByteArray s = sql.toUtf8();
    sqlite3_prepare_v2(h, s.constData(), int(s.size()), &st, nullptr);
    for (int i = 0; i < params.size(); ++i) {
        const QByteArray p = params[i].toUtf8();
        sqlite3_bind_text(st, i + 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    }
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (const unsigned char* t = sqlite3_column_text(st, c))
                bytes += size_t(t[0]);
    sqlite3_finalize(st);
    g_sink = g_sink + bytes;
    return w.ms();
}

const char* kSql = "SELECT DATA, CONTO, CAUSALE, CODICE_CONTO, TIPO_MOVIMENTO, NRO_DOCUMENTO, DATA_DOCUMENTO, IMPORTO_MOVIMENTO"
                   " FROM PRIMA_NOTA WHERE DATA >= ? AND DATA < ?";

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--archive", "--runs", "--years", "--per-day"}).isEmpty() || opt.text(QStringLiteral("--archive")).isEmpty()) {
        std::fprintf(stderr, "uso: bench_cashbook --archive FILE [--runs N] [--years 5] [--per-day 40]\n");
        return 2;
    }
    const QString source = opt.text(QStringLiteral("--archive"));
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 10)));
    const int years = int(std::max(1LL, opt.number(QStringLiteral("--years"), 5)));
    const int perDay = int(std::max(1LL, opt.number(QStringLiteral("--per-day"), 40)));
    if (!QFileInfo::exists(source))
        fail(QStringLiteral("Archivio inesistente: %1 (crearlo con bench_generate_archive)").arg(source));

    // A copy of the archive, so that the entries added never reach the original.
    QTemporaryDir copyDir;
    const QString path = copyDir.filePath(QStringLiteral("bancadati.db"));
    for (const QString& suffix : {QString(), QStringLiteral("-wal")})
        if (QFileInfo::exists(source + suffix) && !QFile::copy(source + suffix, path + suffix))
            fail(QStringLiteral("Copia non riuscita: ") + source + suffix);

    BenchArchive archive(path, false);
    Database& db = archive.db();
    state().DB_PRINCIPALE = &db;
    ScriptedMessages messages;
    messages.setDefaultAnswer(MsgAnswer::Yes);
    Messages::setInstance(&messages);
    sqlite3* h = db.handle();

    const int year = QDate::currentDate().year() - 1;
    Stopwatch fillTime;
    const qint64 added = fillCashBook(db, year - years + 1, year, perDay);
    const double fillMs = fillTime.ms();
    const qint64 total = db.scalar(QStringLiteral("SELECT count(*) FROM PRIMA_NOTA")).toLongLong();
    std::printf("archive copy of %s: %.1f MiB; %lld cash-book entries (%lld added in %.0f ms, %d years, %d per working day);"
                " SQLite %s, Qt %s\n",
                source.toUtf8().constData(), double(QFileInfo(path).size()) / (1024.0 * 1024.0), total, added, fillMs,
                years, perDay, sqlite3_libversion(), qVersion());
    printLoadAverage();
    std::printf("%d timed runs per figure after one warm-up run (warm caches)\n\n", runs);
    printHeader();

    const CashPeriod period{QDate(year, 1, 1), QDate(year, 12, 31), QString()};
    const QStringList params{period.from.toString(Qt::ISODate), period.to.addDays(1).toString(Qt::ISODate)};
    const QString sql = QString::fromLatin1(kSql) + QStringLiteral(" ORDER BY DATA, rowid");
    QStringList verdicts;

    // ---- the summary of a year
    size_t rows = 0;
    const auto r = interleaved(runs, {[&] {
                                          Stopwatch w;
                                          const CashSummary s = readCashSummary(db, period);
                                          rows = s.income.size() + s.expense.size();
                                          return w.ms();
                                      },
                                      [&] { return rawRead(h, sql, params); }});
    printFigure(QStringLiteral("summary of %1 (%2 entries, exact totals)").arg(year).arg(rows), r[0], r[1]);
    printFigure(QStringLiteral("baseline: the same SELECT stepped, columns read as text"), r[1]);
    verdicts << QStringLiteral("summary of a year: median %1 ms (target < 300 ms: %2), %3x raw (target < 3x: %4)")
                    .arg(fmt(r[0].median), r[0].median < 300 ? QStringLiteral("met") : QStringLiteral("MISSED"),
                         fmt(r[0].median / std::max(0.001, r[1].median)),
                         r[0].median < 3 * r[1].median ? QStringLiteral("met") : QStringLiteral("MISSED"));

    // ---- one account
    CashPeriod one = period;
    one.accountCode = QStringLiteral("c07");
    const QStringList oneParams = params + QStringList{QStringLiteral("c07")};
    const QString oneSql = QString::fromLatin1(kSql) + QStringLiteral(" AND trim(CODICE_CONTO) = ? COLLATE NOCASE ORDER BY DATA, rowid");
    size_t oneRows = 0;
    const auto a = interleaved(runs, {[&] {
                                          Stopwatch w;
                                          const CashSummary s = readCashSummary(db, one);
                                          oneRows = s.income.size() + s.expense.size();
                                          return w.ms();
                                      },
                                      [&] { return rawRead(h, oneSql, oneParams); }});
    printFigure(QStringLiteral("summary of %1, one account (%2 entries)").arg(year).arg(oneRows), a[0], a[1]);
    verdicts << QStringLiteral("summary of one account: median %1 ms, %2x raw")
                    .arg(fmt(a[0].median), fmt(a[0].median / std::max(0.001, a[1].median)));

    // ---- the window recomputed: totals and both grids
    {
        Bilancio window;
        window.resize(1280, 800);
        window.show();
        window.activate();
        QCoreApplication::processEvents();
        window.findChild<QDateEdit*>(QStringLiteral("ARRIVO"))->setDate(period.to);
        window.findChild<QDateEdit*>(QStringLiteral("PARTENZA"))->setDate(period.from);
        const auto wnd = interleaved(runs, {[&] {
                                                Stopwatch w;
                                                window.aggiorna();
                                                window.repaint();
                                                return w.ms();
                                            },
                                            [&] { return rawRead(h, sql, params); }});
        printFigure(QStringLiteral("bilancio recomputed for %1, grids filled and drawn").arg(year), wnd[0], wnd[1]);
        verdicts << QStringLiteral("bilancio window for a year: median %1 ms, %2x raw")
                        .arg(fmt(wnd[0].median), fmt(wnd[0].median / std::max(0.001, wnd[1].median)));
    }

    // ---- the cash-book window opened over every entry (its grid shows them all)
    {
        std::unique_ptr<PNota> window;
        const auto open = interleaved(std::max(1, runs / 2), {[&] {
                                                                  window.reset();
                                                                  Stopwatch w;
                                                                  window = std::make_unique<PNota>();
                                                                  window->resize(1280, 800);
                                                                  window->show();
                                                                  window->activate();
                                                                  window->repaint();
                                                                  return w.ms();
                                                              },
                                                              [&] {
                                                                  return rawRead(h, QStringLiteral("SELECT * FROM PRIMA_NOTA ORDER BY rowid"), {});
                                                              }});
        printFigure(QStringLiteral("p_nota opened, grid of all %1 entries drawn").arg(total), open[0], open[1]);
        verdicts << QStringLiteral("p_nota opened over %1 entries: median %2 ms, %3x raw")
                        .arg(total)
                        .arg(fmt(open[0].median), fmt(open[0].median / std::max(0.001, open[1].median)));
    }

    // ---- the printed income list of the year
    {
        const CashSummary s = readCashSummary(db, period);
        int pages = 0;
        const auto p = interleaved(std::max(1, runs / 2), {[&] {
                                                               Stopwatch w;
                                                               RecordingSurface surface(cashListPageSize());
                                                               drawCashList(surface, cashListPrint(s, period, MovementType::Entrata));
                                                               pages = int(surface.pages().size());
                                                               return w.ms();
                                                           }});
        printFigure(QStringLiteral("income list of %1 composed (%2 pages)").arg(year).arg(pages), p[0]);
    }

    std::printf("\n");
    for (const QString& v : verdicts)
        std::printf("%s\n", v.toUtf8().constData());
    state().DB_PRINCIPALE = nullptr;
    return 0;
}
