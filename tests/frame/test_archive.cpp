// The archive: a new file is complete, the upgrade adds only what is missing and never changes
// what exists, unreadable or newer files are refused, and the data layer binds every value.

#include "frame/schema/archive.h"
#include "platform/database.h"
#include "platform/instancelock.h"
#include "platform/recordset.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

// A bare database holding only the given statements (an older archive).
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

} // namespace

class TestArchive : public QObject {
    Q_OBJECT
private slots:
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
        ArchiveOpen b = openArchive(path);
        QVERIFY(b.db);
        QVERIFY(!b.created);
        QCOMPARE(allTablesAndColumns(*b.db), before);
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
        // A second run adds nothing.
        QCOMPARE(aggiornaArchivi(*db), 0);
    }

    void unreadableOrNewerFilesAreRefused()
    {
        QTemporaryDir dir;
        const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
        {
            QFile f(garbage);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        ArchiveOpen a = openArchive(garbage);
        QVERIFY(!a.db);
        QVERIFY(!a.error.isEmpty());
        QFile f(garbage);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(4096, 'x')); // never overwritten

        const QString newer = dir.filePath(QStringLiteral("newer.db"));
        fixture(newer, QStringLiteral("CREATE TABLE X (A); PRAGMA user_version=%1;").arg(kSchemaVersion + 1));
        ArchiveOpen b = openArchive(newer);
        QVERIFY(!b.db);
        QVERIFY(b.error.contains(QStringLiteral("versione più recente")));
    }

    void recordSetNavigationAndEditing()
    {
        QTemporaryDir dir;
        ArchiveOpen a = openArchive(dir.filePath(QStringLiteral("b.db")));
        Database& db = *a.db;
        RecordSet rs(&db);
        rs.setRecordSource(QStringLiteral("clienti"));
        QVERIFY(rs.refresh());
        QVERIFY(rs.bof() && rs.eof());
        for (const char* code : {"A1", "B'2", "C3"}) {
            QVERIFY(rs.addNew());
            QVERIFY(rs.setValue(QStringLiteral("codice"), QString::fromUtf8(code)));
            QVERIFY(rs.setValue(QStringLiteral("COGNOME"), QStringLiteral("D'Amico")));
            QVERIFY2(rs.update(), qPrintable(rs.lastError()));
        }
        QCOMPARE(rs.recordCount(), 3);
        rs.moveFirst();
        QCOMPARE(rs.text(QStringLiteral("CODICE")), QStringLiteral("A1"));
        rs.moveLast();
        QCOMPARE(rs.text(QStringLiteral("CODICE")), QStringLiteral("C3"));
        rs.moveNext();
        QVERIFY(rs.eof());
        rs.moveFirst();
        rs.movePrevious();
        QVERIFY(rs.bof());
        // A value with an apostrophe is found through a bound parameter.
        RecordSet q(&db);
        q.setRecordSource(QStringLiteral("SELECT * FROM CLIENTI WHERE CODICE = ? ORDER BY CODICE"), {QStringLiteral("b'2")});
        QVERIFY(q.refresh());
        QCOMPARE(q.recordCount(), 1);
        QVERIFY(q.isUpdatable());
        QVERIFY(q.edit());
        q.setValue(QStringLiteral("NOME"), QStringLiteral("Gianni"));
        q.cancelUpdate();
        QVERIFY(q.value(QStringLiteral("NOME")).toString().isEmpty());
        QVERIFY(q.edit());
        q.setValue(QStringLiteral("NOME"), QStringLiteral("Gianni"));
        QVERIFY(q.update());
        QVERIFY(rs.requery());
        QVERIFY(rs.findFirst(QStringLiteral("codice"), QStringLiteral(" B'2 ")));
        QCOMPARE(rs.text(QStringLiteral("nome")), QStringLiteral("Gianni"));
        QVERIFY(rs.remove());
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.text(QStringLiteral("CODICE")), QStringLiteral("C3"));
        // A failing store keeps the edit buffer and the mode.
        QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER no_x BEFORE UPDATE ON CLIENTI WHEN NEW.NOME='X' BEGIN SELECT RAISE(ABORT,'rifiutato'); END")));
        QVERIFY(rs.edit());
        rs.setValue(QStringLiteral("NOME"), QStringLiteral("X"));
        QVERIFY(!rs.update());
        QCOMPARE(rs.editMode(), RecordSet::EditMode::Edit);
        QCOMPARE(rs.text(QStringLiteral("NOME")), QStringLiteral("X"));
        // Plain fields of one table: still a cursor that can be edited.
        RecordSet c(&db);
        c.setRecordSource(QStringLiteral("SELECT codice, [NOME] FROM CLIENTI WHERE CODICE LIKE ? ORDER BY CODICE DESC"), {QStringLiteral("%")});
        QVERIFY(c.refresh());
        QCOMPARE(c.fields(), (QStringList{"codice", "NOME"}));
        QCOMPARE(c.text(QStringLiteral("CODICE")), QStringLiteral("C3"));
        QVERIFY(c.isUpdatable());
        QVERIFY(!c.value(QStringLiteral("COGNOME")).isValid());
        // An SQL source over two tables is read-only.
        RecordSet j(&db);
        j.setRecordSource(QStringLiteral("SELECT c.CODICE, count(*) FROM CLIENTI c GROUP BY c.CODICE"));
        QVERIFY(j.refresh());
        QCOMPARE(j.recordCount(), 2);
        QVERIFY(!j.isUpdatable());
        QVERIFY(!j.edit());
    }

    void italianNumbersInSql()
    {
        QTemporaryDir dir;
        ArchiveOpen a = openArchive(dir.filePath(QStringLiteral("b.db")));
        Database& db = *a.db;
        for (const char* v : {"1.234,50", "0,25", "", "10"})
            QVERIFY(db.exec(QStringLiteral("INSERT INTO PRIMA_NOTA (IMPORTO_MOVIMENTO, CODICE_CONTO) VALUES (?, 'C')"), {QString::fromUtf8(v)}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT dsum(IMPORTO_MOVIMENTO) FROM PRIMA_NOTA WHERE CODICE_CONTO = ?"), {QStringLiteral("c")}).toString(),
                 QStringLiteral("1244.75"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM PRIMA_NOTA WHERE val(IMPORTO_MOVIMENTO) > 100")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT IMPORTO_MOVIMENTO FROM PRIMA_NOTA ORDER BY csng(IMPORTO_MOVIMENTO) DESC")).toString(),
                 QStringLiteral("1.234,50"));
    }

    void nestedTransactions()
    {
        QTemporaryDir dir;
        ArchiveOpen a = openArchive(dir.filePath(QStringLiteral("b.db")));
        Database& db = *a.db;
        {
            Transaction outer(db);
            QVERIFY(db.exec(QStringLiteral("INSERT INTO CAUSALI (CODICE) VALUES ('A')")));
            {
                Transaction inner(db);
                QVERIFY(db.exec(QStringLiteral("INSERT INTO CAUSALI (CODICE) VALUES ('B')")));
            } // not committed: only its own row goes
            {
                Transaction inner(db);
                QVERIFY(db.exec(QStringLiteral("INSERT INTO CAUSALI (CODICE) VALUES ('C')")));
                QVERIFY(inner.commit());
            }
            QVERIFY(outer.commit());
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(CODICE) FROM CAUSALI")).toString(), QStringLiteral("A,C"));
        {
            Transaction outer(db);
            Transaction inner(db);
            QVERIFY(db.exec(QStringLiteral("INSERT INTO CAUSALI (CODICE) VALUES ('D')")));
            QVERIFY(inner.commit());
        } // the outer one decides: nothing stays
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM CAUSALI")).toInt(), 2);
        QVERIFY(!db.inTransaction());
    }

    void oneRunningCopyPerDataFolder()
    {
        QTemporaryDir a, b;
        InstanceLock first, second, other;
        QVERIFY(first.acquire(a.path()));
        QVERIFY(!second.acquire(a.path()));
        QVERIFY(other.acquire(b.path()));
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "test_archive.moc"
