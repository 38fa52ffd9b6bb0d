// The archive: a new file is complete, the upgrade adds only what is missing and never changes
// what exists, and a file that is not ours, unreadable, newer or unwritable is refused before
// anything is written, left byte-identical.

#include "frame/schema/archive.h"
#include "frame/schema/archiveplace.h"
#include "platform/datafolder.h"
#include "platform/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace qv;

namespace {

// A bare database holding only the given statements (an older archive, another program's file).
std::unique_ptr<Database> fixture(const QString& path, const QString& script)
{
    QString err;
    auto db = Database::open(path, Database::OpenMode::ReadWriteCreate, &err);
    if (!db || (!script.isEmpty() && !db->execScript(script)))
        qFatal("fixture: %s", qPrintable(err + (db ? db->lastError() : QString())));
    return db;
}

QStringList allTablesAndColumns(Database& db)
{
    QStringList out;
    const SqlRows r = db.query(QStringLiteral(
        "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type='table' ORDER BY 1, p.cid"));
    for (const auto& row : r.rows)
        out << row.at(0).toString() + QLatin1Char('.') + row.at(1).toString() + QLatin1Char(' ') + row.at(2).toString();
    return out;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The tables of an archive of the first version, before any upgrade.
const char* const kOldArchive =
    "CREATE TABLE PASSWORD (PASW TEXT(50)); INSERT INTO PASSWORD VALUES ('K905K');"
    "CREATE TABLE NUMERI (FATTURA INTEGER); CREATE TABLE CLIENTI (CODICE TEXT(10));"
    "CREATE TABLE ARTICOLI_EURO (CODICE TEXT(20)); CREATE TABLE ID_FATTURA (ID TEXT(20));"
    "CREATE TABLE FATTURE (ID TEXT(20));";

// SQLite opens a write-protected file read-only. Root may write any file, so the tests stand a
// file-system layer in front of the system's that opens files named "*readonly.db" the way the
// system opens a write-protected file for SQLite: for reading only.
sqlite3_vfs* g_systemVfs = nullptr;
sqlite3_vfs g_readOnlyVfs;

int openWriteProtected(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    if (name && (flags & SQLITE_OPEN_MAIN_DB) && QByteArray(name).endsWith("readonly.db"))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    return g_systemVfs->xOpen(g_systemVfs, name, file, flags, outFlags);
}

// An archive of an earlier version left in the data folder by a program that ended without
// closing it: its last change lives only in the log beside it.
void leaveFormerArchive(const QString& dataDir, bool withLog, const QString& logTarget)
{
    QTemporaryDir work;
    const QString source = work.filePath(QStringLiteral("a.db"));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(source).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, kOldArchive, nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "INSERT INTO CLIENTI VALUES ('ULTIMO')", nullptr, nullptr, nullptr), SQLITE_OK);
    if (!withLog)
        QCOMPARE(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    QVERIFY(QFile::copy(source, dataDir + QStringLiteral("/bancadati.db")));
    if (withLog) {
        QDir().mkpath(QFileInfo(logTarget).absolutePath());
        QVERIFY(QFile::copy(source + QStringLiteral("-wal"), logTarget));
    }
    sqlite3_close(db);
}

} // namespace

class TestArchive : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        g_systemVfs = sqlite3_vfs_find(nullptr);
        g_readOnlyVfs = *g_systemVfs;
        g_readOnlyVfs.zName = "quarvello-test-readonly";
        g_readOnlyVfs.xOpen = openWriteProtected;
        QCOMPARE(sqlite3_vfs_register(&g_readOnlyVfs, 1), SQLITE_OK);
    }

    void newArchiveIsComplete()
    {
        QTemporaryDir dir;
        ArchiveOpen a = openArchive(dir.filePath(QStringLiteral("bancadati.db")));
        QVERIFY2(a.db, qPrintable(a.error));
        QVERIFY(a.created);
        Database& db = *a.db;
        const QStringList tables = {
            "PREFERENZE_EURO", "DITTA", "PASSWORD", "NUMERI", "CLIENTI", "FORNITORI", "COLLABORATORI", "IMPEGNI_EURO",
            "ARTICOLI_EURO", "MAGAZZINO_EURO", "STORICO_MAG_EURO", "RICEZIONI", "ID_PREV", "PREVENTIVI",
            "LAVORAZIONI_EURO", "STAMPE_ALLEGATE", "ID_FATTURA", "FATTURE", "ID_DDT", "ORDINI", "ACQUISTI",
            "MODULO_FATT", "MODULO_PREV", "TABELLA_CONTI", "CAUSALI", "PRIMA_NOTA", "SCADENZE", "WRITE", "SERVER",
            "EMAIL_INVIATE", "ARTICOLI", "MAGAZZINO", "STORICO_MAG", "LAVORAZIONI", "IMPEGNI", "PREFERENZE"};
        for (const QString& t : tables)
            QVERIFY2(db.tableExists(t), qPrintable(t));
        // Names compare without regard to case.
        QVERIFY(db.tableExists(QStringLiteral("lavorazioni_EURO")));
        QCOMPARE(db.columnType(QStringLiteral("preferenze_euro"), QStringLiteral("sconto1")), QStringLiteral("SMALLINT"));
        QCOMPARE(db.columnType(QStringLiteral("ARTICOLI_EURO"), QStringLiteral("SCONTO1")), QStringLiteral("TEXT(50)"));
        QCOMPARE(db.columnType(QStringLiteral("SCADENZE"), QStringLiteral("GIORNO")), QStringLiteral("TEXT(2)"));
        QCOMPARE(db.columnType(QStringLiteral("FORNITORI"), QStringLiteral("CADENZA_MENSILE")), QStringLiteral("TEXT(50)"));
        QVERIFY(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name LIKE 'INDPREV%'")).toInt() == 3);
        QCOMPARE(db.userVersion(), kSchemaVersion);
        QCOMPARE(db.scalar(QStringLiteral("SELECT PASW FROM PASSWORD")).toString(), QStringLiteral("K905K"));
        // Look-ups by trimmed code use an index, not a scan of the history.
        const QString plan = db.query(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM STORICO_MAG_EURO WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE"),
                                      {QStringLiteral("A")}).rows.front().at(3).toString();
        QVERIFY2(plan.contains(QStringLiteral("IX_STORICO_MAG_EURO_CODICE_T")), qPrintable(plan));
        // A new file already holds everything: the upgrade finds nothing to add.
        QCOMPARE(aggiornaArchivi(db), 0);
    }

    void secondStartChangesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bancadati.db"));
        QStringList before;
        {
            ArchiveOpen a = openArchive(path);
            QVERIFY(a.db);
            before = allTablesAndColumns(*a.db);
        }
        const QByteArray bytes = bytesOf(path);
        {
            ArchiveOpen b = openArchive(path);
            QVERIFY(b.db);
            QVERIFY(!b.created);
            QVERIFY(!b.readOnly);
            QCOMPARE(allTablesAndColumns(*b.db), before);
        }
        QCOMPARE(bytesOf(path), bytes);
    }

    void upgradeOfAnOldArchive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.db"));
        auto db = fixture(path, QStringLiteral(
            "CREATE TABLE CLIENTI (CODICE TEXT(10));"
            "INSERT INTO CLIENTI VALUES ('C1'), ('O''NEIL');"
            "CREATE TABLE SCADENZE (SCADE_1 DATETEXT);"               // exists, lacks GIORNO
            "CREATE TABLE ARTICOLI_EURO (CODICE TEXT(20), PREZZO_VENDITA1 INTEGER);"
            "CREATE TABLE ID_FATTURA (ID TEXT(20));"));
        const int added = aggiornaArchivi(*db);
        QVERIFY(added > 0);
        // An existing new-table step leaves the table as it is.
        QVERIFY(!db->columnExists(QStringLiteral("SCADENZE"), QStringLiteral("GIORNO")));
        // A missing table gains nothing and is not created.
        QVERIFY(!db->tableExists(QStringLiteral("PREFERENZE_EURO")));
        QVERIFY(!db->tableExists(QStringLiteral("DITTA")));
        // An existing field keeps its type; the rest of its step is still added.
        QCOMPARE(db->columnType(QStringLiteral("ARTICOLI_EURO"), QStringLiteral("PREZZO_VENDITA1")), QStringLiteral("INTEGER"));
        QCOMPARE(db->columnType(QStringLiteral("ARTICOLI_EURO"), QStringLiteral("PREZZO_VENDITA2")), QStringLiteral("TEXT(50)"));
        QCOMPARE(db->columnType(QStringLiteral("ARTICOLI_EURO"), QStringLiteral("FOTO")), QStringLiteral("BLOB"));
        // New tables of the upgrade are created.
        QCOMPARE(db->columnType(QStringLiteral("ORDINI"), QStringLiteral("BANCA")), QStringLiteral("TEXT(80)"));
        QCOMPARE(db->columnType(QStringLiteral("PRIMA_NOTA"), QStringLiteral("NRO_DOCUMENTO")), QStringLiteral("SMALLINT"));
        // Yes/No fields read False on existing records; counters read 0 on new ones.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM CLIENTI WHERE SC1=0 AND NESSUNO=0")).toInt(), 2);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO ID_FATTURA (ID) VALUES (?)"), {QStringLiteral("F1")}));
        QCOMPARE(db->scalar(QStringLiteral("SELECT num_fat + num_rf FROM ID_FATTURA")).toInt(), 0);
        QCOMPARE(db->userVersion(), kSchemaVersion);
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA application_id")).toInt(), kApplicationId);
        // A second run adds nothing.
        QCOMPARE(aggiornaArchivi(*db), 0);

        // An archive of the first version has no identity in its header: its tables tell it.
        const QString first = dir.filePath(QStringLiteral("first.db"));
        fixture(first, QString::fromLatin1(kOldArchive));
        ArchiveOpen a = openArchive(first);
        QVERIFY2(a.db, qPrintable(a.error));
        QVERIFY(!a.created);
        QVERIFY(a.db->columnExists(QStringLiteral("CLIENTI"), QStringLiteral("SC1")));
        QCOMPARE(a.db->scalar(QStringLiteral("PRAGMA application_id")).toInt(), kApplicationId);
    }

    // Each file is refused with its own message before anything is written: the file keeps
    // every byte and no file appears beside it.
    void hostileFilesAreRefusedUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("another program's database") << "foreign" << "non è un archivio di Quarvello: è il database di un altro programma";
        QTest::newRow("another program's identity") << "foreign id" << "è il database di un altro programma";
        QTest::newRow("newer version") << "newer" << "versione più recente";
        QTest::newRow("newer version, WAL") << "newer wal" << "versione più recente";
        QTest::newRow("read-only needing an upgrade") << "readonly" << "Archivio in sola lettura: l'aggiornamento dell'archivio non è riuscito";
        QTest::newRow("truncated") << "truncated" << "Archivio danneggiato";
        QTest::newRow("zero length") << "empty" << "è un file vuoto";
        QTest::newRow("not a database") << "garbage" << "non è un archivio di Quarvello leggibile";
        QTest::newRow("a folder") << "folder" << "c'è una cartella";
    }
    void hostileFilesAreRefusedUntouched()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(kind == QLatin1String("readonly") ? QStringLiteral("readonly.db")
                                                                              : QStringLiteral("bancadati.db"));
        // The journal of the old program: a file that is not switched to WAL has its header as it was.
        const QString deleteJournal = QStringLiteral("PRAGMA journal_mode=DELETE;");
        if (kind == QLatin1String("foreign")) {
            fixture(path, QStringLiteral("CREATE TABLE contacts (name, phone); CREATE TABLE CLIENTI (x);"
                                         "INSERT INTO contacts VALUES ('Anna', '055 123');") + deleteJournal);
        } else if (kind == QLatin1String("foreign id")) {
            fixture(path, QString::fromLatin1(kOldArchive) + QStringLiteral("PRAGMA application_id=1234;") + deleteJournal);
        } else if (kind.startsWith(QLatin1String("newer"))) {
            fixture(path, QString::fromLatin1(kOldArchive)
                              + QStringLiteral("PRAGMA application_id=%1; PRAGMA user_version=%2;")
                                    .arg(kApplicationId).arg(kSchemaVersion + 1)
                              + (kind == QLatin1String("newer") ? deleteJournal : QString()));
        } else if (kind == QLatin1String("readonly")) {
            // An old archive, written before its file became write-protected.
            fixture(dir.filePath(QStringLiteral("writable.db")), QString::fromLatin1(kOldArchive) + deleteJournal);
            QVERIFY(QFile::rename(dir.filePath(QStringLiteral("writable.db")), path));
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        } else if (kind == QLatin1String("truncated")) {
            {
                ArchiveOpen whole = openArchive(path);
                QVERIFY2(whole.db, qPrintable(whole.error));
            }
            QFile f(path);
            QVERIFY(f.size() > 8192);
            QVERIFY(f.resize(f.size() / 2 / 4096 * 4096));
        } else if (kind == QLatin1String("empty") || kind == QLatin1String("garbage")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("garbage"))
                f.write(QByteArray(4096, 'x'));
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        const QByteArray before = bytesOf(path);
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        ArchiveOpen a = openArchive(path);
        QVERIFY(!a.db);
        QVERIFY2(a.error.contains(expected), qPrintable(a.error));
        QVERIFY2(a.error.contains(QStringLiteral("non è stato modificato")) || a.error.contains(QStringLiteral("rimasto com'era")),
                 qPrintable(a.error));
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), filesBefore);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // An up-to-date archive on a write-protected file opens for consulting, says so, and every
    // save then fails with that cause instead of a generic one.
    void readOnlyArchiveOpensForConsulting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("readonly.db"));
        {
            ArchiveOpen w = openArchive(dir.filePath(QStringLiteral("writable.db")));
            QVERIFY(w.db && w.db->exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        }
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("writable.db")), path));
        const QByteArray before = bytesOf(path);
        {
            ArchiveOpen a = openArchive(path);
            QVERIFY2(a.db, qPrintable(a.error));
            QVERIFY(a.readOnly);
            QVERIFY2(a.notice.startsWith(QStringLiteral("Archivio in sola lettura")), qPrintable(a.notice));
            QCOMPARE(a.db->scalar(QStringLiteral("SELECT PASW FROM PASSWORD")).toString(), QStringLiteral("K905K"));
            QVERIFY(!a.db->exec(QStringLiteral("UPDATE PASSWORD SET PASW = ?"), {QStringLiteral("nuova")}));
            QVERIFY2(a.db->failureMessage(QStringLiteral("impossibile salvare la password"))
                         .startsWith(QStringLiteral("Archivio in sola lettura: impossibile salvare la password.")),
                     qPrintable(a.db->failureMessage(QString())));
        }
        QCOMPARE(bytesOf(path), before);
    }

    // The archive of an earlier version moves into its own folder with whatever its log holds;
    // a move that would part it from its log, or two archives, are refused moving nothing.
    void formerArchiveMovesIntoItsFolder_data()
    {
        QTest::addColumn<QString>("log");          // where the log is left: "", "data", "archive", "both"
        QTest::addColumn<bool>("secondArchive");   // an archive already in the archive's folder
        QTest::addColumn<QString>("refusal");
        QTest::newRow("database alone") << QString() << false << QString();
        QTest::newRow("with its log") << "data" << false << QString();
        QTest::newRow("log moved before an interruption") << "archive" << false << QString();
        QTest::newRow("two archives") << QString() << true << "Nella cartella dei dati ci sono due archivi";
        QTest::newRow("a log on both sides") << "both" << false << "Impossibile spostare l'archivio";
    }

    void formerArchiveMovesIntoItsFolder()
    {
        QFETCH(QString, log);
        QFETCH(bool, secondArchive);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString former = DataFolder::formerDatabaseFileOf(dir.path());
        const QString target = DataFolder::databaseFileOf(dir.path());
        leaveFormerArchive(dir.path(), !log.isEmpty(), (log == QLatin1String("data") ? former : target) + QStringLiteral("-wal"));
        if (log == QLatin1String("both"))
            QVERIFY(QFile::copy(target + QStringLiteral("-wal"), former + QStringLiteral("-wal")));
        if (secondArchive)
            QVERIFY(QDir().mkpath(DataFolder::archiveFolderOf(dir.path())) && QFile::copy(former, target));
        QStringList files;
        for (const QString& f : {former, former + "-wal", target, target + "-wal"})
            files << f + QLatin1Char('=') + QString::fromLatin1(bytesOf(f).toBase64());

        const ArchivePlace place = moveArchiveIntoItsFolder(dir.path());
        if (!refusal.isEmpty()) {
            QVERIFY(!place.ok);
            QVERIFY2(place.error.startsWith(refusal), qPrintable(place.error));
            QVERIFY(place.error.endsWith(QStringLiteral("Nessun file è stato spostato.")));
            QStringList after;
            for (const QString& f : {former, former + "-wal", target, target + "-wal"})
                after << f + QLatin1Char('=') + QString::fromLatin1(bytesOf(f).toBase64());
            QCOMPARE(after, files);
            return;
        }
        QVERIFY2(place.ok && place.moved, qPrintable(place.error));
        QVERIFY(!QFileInfo::exists(former));
        QVERIFY(!QFileInfo::exists(former + QStringLiteral("-wal")));
        ArchiveOpen a = openArchive(target);
        QVERIFY2(a.db, qPrintable(a.error));
        QCOMPARE(a.db->scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTI WHERE CODICE='ULTIMO'")).toInt(), 1);
        // Done once: the next start finds the archive in place and moves nothing.
        QVERIFY(!moveArchiveIntoItsFolder(dir.path()).moved);
    }

    // A step that fails undoes the whole upgrade and names itself; nothing is recorded.
    void failedUpgradeIsRolledBackWhole()
    {
        QTemporaryDir dir;
        auto db = fixture(dir.filePath(QStringLiteral("old.db")), QString::fromLatin1(kOldArchive));
        const QStringList before = allTablesAndColumns(*db);
        // The disk is full from the first page the upgrade asks for.
        QVERIFY(db->exec(QStringLiteral("PRAGMA max_page_count=%1").arg(db->scalar(QStringLiteral("PRAGMA page_count")).toInt())));
        QString failure;
        QCOMPARE(aggiornaArchivi(*db, &failure), -1);
        QVERIFY2(failure.startsWith(QStringLiteral("Disco pieno: l'aggiornamento dell'archivio non è riuscito al passo "
                                                   "«creazione della tabella SCADENZE»; l'archivio è rimasto com'era.")),
                 qPrintable(failure));
        QVERIFY(failure.contains(QStringLiteral("Dettaglio tecnico: ")));
        QVERIFY(!db->inTransaction());
        QCOMPARE(allTablesAndColumns(*db), before);
        QCOMPARE(db->userVersion(), 0);
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA application_id")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "test_archive.moc"
