// Emptying groups of tables, and the repair that writes a new file, checks it and only then
// puts it in place, keeping the archive as it was.

#include "frame/schema/archive.h"
#include "maintenance/archivetools.h"
#include "platform/database.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace qv;

namespace {

// A fixed time makes the name of the kept file predictable: 2026-12-13 09:15:00 becomes
// "-2026-12-13-091500" in it.
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 15, 0));

qint64 rows(Database& db, const QString& table)
{
    // The table name is pasted into the SQL, so it must be one of the names the tests pass in.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

// The tables that fill() loads and that every emptying test counts afterwards.
const QStringList kFilled = {"CLIENTI", "FORNITORI", "FATTURE", "ID_FATTURA", "ID_DDT", "FATTURE_DDT", "RATE_INCASSATE",
                             "TABELLA_CONTI", "CAUSALI", "PRIMA_NOTA", "ARTICOLI_EURO", "ARTICOLI", "SCADENZE"};

void fill(Database& db)
{
    for (const QString& t : kFilled) {
        // Two rows each, whatever a new archive starts with (its accounts and reasons).
        QVERIFY(db.exec(QStringLiteral("DELETE FROM %1").arg(t)));
        for (int i = 0; i < 2; ++i)
            QVERIFY(db.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t)));
    }
    // NUMERI keeps a single record with known non-zero counters, so that zeroing can be told apart
    // from leaving them alone.
    QVERIFY(db.exec(QStringLiteral("DELETE FROM NUMERI")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO NUMERI (FATT, RF, DDT) VALUES (5, 3, 7)")));
}

// Every file of a folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(dir).entryList(QDir::Files)) {
        QFile f(QDir(dir).filePath(name));
        // A file that cannot be opened is left out of the map, and subfolders are never listed.
        if (f.open(QIODevice::ReadOnly))
            out[name] = f.readAll();
    }
    return out;
}

// An archive of `n` customers, closed with everything in the main file.
void writeCustomers(const QString& path, int n)
{
    ArchiveOpen a = openArchive(path);
    QVERIFY(a.db);
    // All inserts go into one transaction; the codes are padded to five digits, so i = 42 gives
    // "C00042".
    Transaction tx(*a.db);
    // Row n/2 (1500 of 3000) carries a marker address, so the damage test can find its page in the
    // raw bytes.
    for (int i = 0; i < n; ++i)
        QVERIFY(a.db->exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME, INDIRIZZO) VALUES (?, ?, ?)"),
                           {QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Rossi %1").arg(i),
                            i == n / 2 ? QStringLiteral("MARCATORE-DANNO") : QStringLiteral("Via Emilia %1, Parma").arg(i)}));
    QVERIFY(tx.commit());
    // The TRUNCATE checkpoint moves the WAL content into the main file, so a byte search of that
    // file finds every row.
    QVERIFY(a.db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
}

} // namespace

class TestArchiveTools : public QObject {
    Q_OBJECT
private slots:
    void emptyingOneGroupLeavesTheOthers_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("emptied");
        QTest::newRow("customers") << QStringList{"Check1"} << QStringList{"CLIENTI"};
        // Invoices take the delivery notes with them, and what links or settles them.
        QTest::newRow("invoices") << QStringList{"Check5"}
                                  << QStringList{"FATTURE", "ID_FATTURA", "ID_DDT", "FATTURE_DDT", "RATE_INCASSATE"};
        // The cash book takes the chart of accounts and the reasons.
        QTest::newRow("cash book") << QStringList{"Check19"} << QStringList{"TABELLA_CONTI", "CAUSALI", "PRIMA_NOTA"};
        QTest::newRow("stock, old currency too") << QStringList{"Check8"} << QStringList{"ARTICOLI_EURO", "ARTICOLI"};
        // Check9 empties no table and only zeroes the counters.
        QTest::newRow("counters only") << QStringList{"Check9"} << QStringList{};
        QTest::newRow("hidden box runs nothing") << QStringList{"Check14"} << QStringList{};
    }
    void emptyingOneGroupLeavesTheOthers()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, emptied);
        test::Fixture f;
        fill(f.db());
        // Groups are chosen by the names of their check boxes.
        const ResetResult r = emptyGroups(f.db(), boxes);
        QVERIFY2(r.ok(), qPrintable(r.report()));
        for (const QString& t : kFilled)
            QCOMPARE(rows(f.db(), t), emptied.contains(t) ? 0 : 2);
        // The counters' record stays; only its numbers go back to 0.
        const SqlRows n = f.db().query(QStringLiteral("SELECT FATT, RF, DDT FROM NUMERI"));
        QCOMPARE(int(n.rows.size()), 1);
        // FATT and DDT go to 0 only when Check9 is among the boxes and otherwise keep the 5 and 7
        // set by fill().
        const bool zeroed = boxes.contains(QStringLiteral("Check9"));
        QCOMPARE(n.rows[0].at(0).toInt(), zeroed ? 0 : 5);
        QCOMPARE(n.rows[0].at(2).toInt(), zeroed ? 0 : 7);
        // Each emptied table must show up in the report as "NAME (" along with the count "2 righe
        // cancellate".
        for (const QString& t : emptied)
            QVERIFY2(r.report().contains(t + QStringLiteral(" (")) && r.report().contains(QStringLiteral("2 righe cancellate")),
                     qPrintable(r.report()));
    }

    void aFailingGroupIsRolledBackWholeAndReported()
    {
        test::Fixture f;
        fill(f.db());
        // The invoices group fails on its third table, and the stock group is missing ARTICOLI.
        QVERIFY(f.db().exec(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON ID_DDT BEGIN SELECT RAISE(ABORT, 'riga protetta'); END")));
        QVERIFY(f.db().exec(QStringLiteral("DROP TABLE ARTICOLI")));
        const ResetResult r = emptyGroups(f.db(), {"Check1", "Check5", "Check8"});
        QVERIFY(!r.ok());
        // FATTURE and ID_FATTURA were emptied before ID_DDT failed: the group is undone whole.
        QCOMPARE(rows(f.db(), "FATTURE"), 2);
        QCOMPARE(rows(f.db(), "ID_FATTURA"), 2);
        // The other groups still go through: customers are emptied, and ARTICOLI_EURO is emptied
        // even though its partner table is missing.
        QCOMPARE(rows(f.db(), "CLIENTI"), 0);
        QCOMPARE(rows(f.db(), "ARTICOLI_EURO"), 0);
        const QString report = r.report();
        // The report opens on the failed invoices group, even though Check1 comes first in the
        // list.
        QVERIFY2(report.startsWith(QStringLiteral("FATTURE (Fatture): NON svuotata")), qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("riga protetta")));
        QVERIFY(report.contains(QStringLiteral("ARTICOLI (Magazzino/Articoli): non presente")));
    }

    void repairOfASoundArchiveCompactsItAndKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bancadati.db"));
        writeCustomers(path, 3000);
        ArchiveOpen a = openArchive(path);
        QVERIFY(a.db);
        // 2900 of 3000 rows are deleted, which leaves free pages that a repair can give back.
        QVERIFY(a.db->exec(QStringLiteral("DELETE FROM CLIENTI WHERE rowid > 100")));
        const qint64 pagesBefore = a.db->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        const RepairResult r = repairArchive(*a.db, path, kNow);
        QVERIFY2(r.ok, qPrintable(r.message));
        // The check before the repair passed, so the content was copied and not salvaged.
        QVERIFY(r.before.ok && !r.salvaged);
        QVERIFY(a.db->scalar(QStringLiteral("PRAGMA page_count")).toLongLong() < pagesBefore);
        QCOMPARE(rows(*a.db, "CLIENTI"), 100);
        QVERIFY(checkIntegrity(*a.db).ok);
        // The kept file's name joins the archive's base name, the fixed phrase and kNow.
        QCOMPARE(QFileInfo(r.keptFile).fileName(), QStringLiteral("bancadati-prima-della-riparazione-2026-12-13-091500.db"));
        QVERIFY(QFileInfo::exists(r.keptFile));
        // No working copy is left beside the archive.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("copia.db"))));
        // The connection goes on working on the new content.
        QVERIFY(a.db->exec(QStringLiteral("INSERT INTO CLIENTI (CODICE) VALUES ('NUOVO')")));
        QCOMPARE(rows(*a.db, "CLIENTI"), 101);
    }

    void repairOfADamagedArchiveRebuildsWhatCanBeRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bancadati.db"));
        writeCustomers(path, 3000);
        // Zero the page of the customers' table that holds the marked row.
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QByteArray bytes = file.readAll();
            // The marker's byte offset, divided by a 4096-byte page, gives the page to zero: an
            // offset of 5000000 gives page 1220, which is zeroed from byte 4997120.
            const qint64 at = bytes.indexOf("MARCATORE-DANNO");
            QVERIFY(at > 0);
            const qint64 page = at / 4096;
            QVERIFY(file.seek(page * 4096));
            QCOMPARE(file.write(QByteArray(4096, '\0')), qint64(4096));
        }
        QString error;
        auto db = Database::open(path, Database::OpenMode::ReadWrite, &error);
        QVERIFY2(db, qPrintable(error));
        const RepairResult r = repairArchive(*db, path, kNow);
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(!r.before.ok);
        QVERIFY(r.before.text().startsWith(QStringLiteral("Archivio danneggiato")));
        QVERIFY(r.salvaged);
        QCOMPARE(r.damagedTables, QStringList{QStringLiteral("CLIENTI")});
        QVERIFY(checkIntegrity(*db).ok);
        const qint64 left = rows(*db, "CLIENTI");
        // More than 2900 but fewer than 3000 rows: only the rows on the zeroed page are lost.
        QVERIFY2(left > 2900 && left < 3000, qPrintable(QString::number(left)));
        // Rows on both sides of the damaged page came back.
        QVERIFY(db->scalar(QStringLiteral("SELECT 1 FROM CLIENTI WHERE CODICE='C00000'")).isValid());
        QVERIFY(db->scalar(QStringLiteral("SELECT 1 FROM CLIENTI WHERE CODICE='C02999'")).isValid());
        // The archive as it was is kept, damage included.
        QString e2;
        // The kept file is opened through the raw sqlite3 API and must still fail the integrity
        // check, which shows it is the archive as it stood before the repair.
        sqlite3* kept = openReadOnly(r.keptFile, &e2);
        QVERIFY2(kept, qPrintable(e2));
        QVERIFY(!checkIntegrity(kept).ok);
        sqlite3_close(kept);
    }

    void aFailedSwapLeavesEveryFileAsItWas()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bancadati.db"));
        writeCustomers(path, 500);
        // A connection that cannot write: the new file is made and checked, the swap fails.
        QString error;
        // A read-only connection passes the repair's checks up to the swap and then makes the swap
        // fail.
        auto db = Database::open(path, Database::OpenMode::ReadOnly, &error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTI")).toInt() == 500);
        const QMap<QString, QByteArray> before = snapshot(dir.path());
        const RepairResult r = repairArchive(*db, path, kNow);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.startsWith(QStringLiteral("Archivio in sola lettura")), qPrintable(r.message));
        QVERIFY(r.message.endsWith(QStringLiteral("L'archivio non è stato modificato.")));
        // Every file in the folder, the archive and any others, must be byte for byte what it was,
        // with nothing added.
        QCOMPARE(snapshot(dir.path()), before);
    }
};

// No widgets are involved here, so no GUI application object is needed.
QTEST_GUILESS_MAIN(TestArchiveTools)
#include "test_archive_tools.moc"
