// The data layer: record sets over bound statements, Italian numbers in SQL without wrong
// answers beyond range, nested transactions, and failures that keep their first cause.

#include "platform/database.h"
#include "platform/recordset.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace qv;

namespace {

// A small database with the few tables these tests need.
std::unique_ptr<Database> fixture(const QString& path)
{
    QString err;
    auto db = Database::open(path, Database::OpenMode::ReadWriteCreate, &err);
    // Two ways to fail share one fatal message: when open returns null only its error text is
    // shown, and when the script fails the connection's own last error is added. The NOCASE
    // collation on the text columns is what lets the lookups below find B'2 from b'2 and C from c.
    if (!db || !db->execScript(QStringLiteral(
            "CREATE TABLE CLIENTI (CODICE TEXT(10) COLLATE NOCASE, COGNOME TEXT(50) COLLATE NOCASE,"
            " NOME TEXT(50) COLLATE NOCASE, RAG_SOC TEXT(50) COLLATE NOCASE);"
            "CREATE TABLE PRIMA_NOTA (CODICE_CONTO TEXT(50) COLLATE NOCASE, IMPORTO_MOVIMENTO TEXT(50));"
            "CREATE TABLE CAUSALI (CODICE TEXT(10) COLLATE NOCASE);"
            "CREATE TABLE FOTO (DATI BLOB);")))
        qFatal("fixture: %s", qPrintable(err + (db ? db->lastError() : QString())));
    // The caller owns the connection; each test keeps this pointer alive for its whole body and
    // works through a reference to it.
    return db;
}

} // namespace

// Each slot builds its own database in a fresh temporary directory, so no test sees rows or
// triggers left by another.
class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    // A selection without an order of its own comes in table order, even where SQLite could
    // answer it through an index in another order.
    void selectionWithoutOrderIsInTableOrder()
    {
        QTemporaryDir dir;
        // The directory is declared before owner, so it is destroyed after the connection has
        // closed its file.
        auto owner = fixture(dir.filePath(QStringLiteral("b.db")));
        Database& db = *owner;
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE ORDINE (CODICE TEXT)")));
        // Rows go in as C, A, B while the index holds them as A, B, C, so an answer read through
        // the index instead of the table shows up as ABC rather than CAB.
        QVERIFY(db.exec(QStringLiteral("CREATE INDEX IX_ORDINE ON ORDINE (CODICE)")));
        for (const char* code : {"C", "A", "B"})
            QVERIFY(db.exec(QStringLiteral("INSERT INTO ORDINE VALUES (?)"), {QString::fromLatin1(code)}));
        // A source that refresh rejects yields the word refused instead of aborting the slot, so
        // the failed comparison shows which source was turned down.
        const auto visit = [&](const QString& source) {
            RecordSet rs(&db);
            rs.setRecordSource(source);
            QString seen;
            if (!rs.refresh())
                return QStringLiteral("refused");
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                seen += rs.text(QStringLiteral("CODICE"));
            return seen;
        };
        QCOMPARE(visit(QStringLiteral("SELECT * FROM ORDINE")), QStringLiteral("CAB"));
        // A range on the indexed column is where SQLite may walk the index; the expected CAB shows
        // table order is kept all the same.
        QCOMPARE(visit(QStringLiteral("SELECT CODICE FROM ORDINE WHERE CODICE >= 'A'")), QStringLiteral("CAB"));
        // LIMIT then takes the first two rows of table order, C and A.
        QCOMPARE(visit(QStringLiteral("SELECT * FROM ORDINE WHERE CODICE > '' LIMIT 2")), QStringLiteral("CA"));
        // An explicit ORDER BY is honoured as written.
        QCOMPARE(visit(QStringLiteral("SELECT * FROM ORDINE ORDER BY CODICE")), QStringLiteral("ABC"));
    }

    void recordSetNavigationAndEditing()
    {
        QTemporaryDir dir;
        auto owner = fixture(dir.filePath(QStringLiteral("b.db")));
        Database& db = *owner;
        RecordSet rs(&db);
        // A bare table name in lower case is accepted as the source; on an empty table bof and eof
        // are both true at once.
        rs.setRecordSource(QStringLiteral("clienti"));
        QVERIFY(rs.refresh());
        QVERIFY(rs.bof() && rs.eof());
        for (const char* code : {"A1", "B'2", "C3"}) {
            QVERIFY(rs.addNew());
            // Field names match regardless of case, here and in text() and findFirst below.
            QVERIFY(rs.setValue(QStringLiteral("codice"), QString::fromUtf8(code)));
            QVERIFY(rs.setValue(QStringLiteral("COGNOME"), QStringLiteral("D'Amico")));
            QVERIFY2(rs.update(), qPrintable(rs.lastError()));
        }
        // Each addNew followed by update appends one row, so three passes give a count of three.
        QCOMPARE(rs.recordCount(), 3);
        rs.moveFirst();
        QCOMPARE(rs.text(QStringLiteral("CODICE")), QStringLiteral("A1"));
        rs.moveLast();
        QCOMPARE(rs.text(QStringLiteral("CODICE")), QStringLiteral("C3"));
        // Moving past the last row sets eof, and moving before the first sets bof.
        rs.moveNext();
        QVERIFY(rs.eof());
        rs.moveFirst();
        rs.movePrevious();
        QVERIFY(rs.bof());
        // A value with an apostrophe is found through a bound parameter.
        RecordSet q(&db);
        // The parameter is lower case, yet the NOCASE column finds the stored B'2; a single table
        // with a bound parameter and ORDER BY still counts as updatable.
        q.setRecordSource(QStringLiteral("SELECT * FROM CLIENTI WHERE CODICE = ? ORDER BY CODICE"), {QStringLiteral("b'2")});
        QVERIFY(q.refresh());
        QCOMPARE(q.recordCount(), 1);
        QVERIFY(q.isUpdatable());
        QVERIFY(q.edit());
        q.setValue(QStringLiteral("NOME"), QStringLiteral("Gianni"));
        // cancelUpdate drops the buffered NOME, so the field reads back empty, as it is stored.
        q.cancelUpdate();
        QVERIFY(q.value(QStringLiteral("NOME")).toString().isEmpty());
        QVERIFY(q.edit());
        q.setValue(QStringLiteral("NOME"), QStringLiteral("Gianni"));
        QVERIFY(q.update());
        // rs was loaded before q stored its change; requery reloads it so the new NOME becomes
        // visible through rs.
        QVERIFY(rs.requery());
        // The searched text has blanks around it and a different case, and still finds the row.
        QVERIFY(rs.findFirst(QStringLiteral("codice"), QStringLiteral(" B'2 ")));
        QCOMPARE(rs.text(QStringLiteral("nome")), QStringLiteral("Gianni"));
        // After removal the cursor sits on the next row, C3, and the count falls from three to
        // two.
        QVERIFY(rs.remove());
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.text(QStringLiteral("CODICE")), QStringLiteral("C3"));
        // A failing store keeps the edit buffer and the mode, and says why.
        QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER no_x BEFORE UPDATE ON CLIENTI WHEN NEW.NOME='X' BEGIN SELECT RAISE(ABORT,'rifiutato'); END")));
        QVERIFY(rs.edit());
        rs.setValue(QStringLiteral("NOME"), QStringLiteral("X"));
        QVERIFY(!rs.update());
        QCOMPARE(rs.editMode(), RecordSet::EditMode::Edit);
        QCOMPARE(rs.text(QStringLiteral("NOME")), QStringLiteral("X"));
        QVERIFY2(rs.lastError().contains(QStringLiteral("rifiutato")), qPrintable(rs.lastError()));
        // Plain fields of one table: still a cursor that can be edited.
        RecordSet c(&db);
        // The bracketed [NOME] is reported without brackets and each field keeps the case written
        // in the SELECT; with only A1 and C3 left, DESC puts C3 first.
        c.setRecordSource(QStringLiteral("SELECT codice, [NOME] FROM CLIENTI WHERE CODICE LIKE ? ORDER BY CODICE DESC"), {QStringLiteral("%")});
        QVERIFY(c.refresh());
        QCOMPARE(c.fields(), (QStringList{"codice", "NOME"}));
        QCOMPARE(c.text(QStringLiteral("CODICE")), QStringLiteral("C3"));
        QVERIFY(c.isUpdatable());
        // A column that is not selected reads as an invalid QVariant rather than as an empty text.
        QVERIFY(!c.value(QStringLiteral("COGNOME")).isValid());
        // An SQL source over two tables is read-only.
        RecordSet j(&db);
        // Only A1 and C3 remain, so the grouping gives two rows; with an aggregate column the
        // cursor is read-only and edit() refuses as well.
        j.setRecordSource(QStringLiteral("SELECT c.CODICE, count(*) FROM CLIENTI c GROUP BY c.CODICE"));
        QVERIFY(j.refresh());
        QCOMPARE(j.recordCount(), 2);
        QVERIFY(!j.isUpdatable());
        QVERIFY(!j.edit());
    }

    void italianNumbersInSql()
    {
        QTemporaryDir dir;
        auto owner = fixture(dir.filePath(QStringLiteral("b.db")));
        Database& db = *owner;
        for (const char* v : {"1.234,50", "0,25", "", "10"})
            QVERIFY(db.exec(QStringLiteral("INSERT INTO PRIMA_NOTA (IMPORTO_MOVIMENTO, CODICE_CONTO) VALUES (?, 'C')"), {QString::fromUtf8(v)}));
        // The empty text adds nothing, so the sum is 1234.50 + 0.25 + 10 = 1244.75; the lower-case
        // c matches the stored C through NOCASE.
        QCOMPARE(db.scalar(QStringLiteral("SELECT dsum(IMPORTO_MOVIMENTO) FROM PRIMA_NOTA WHERE CODICE_CONTO = ?"), {QStringLiteral("c")}).toString(),
                 QStringLiteral("1244.75"));
        // Only 1.234,50 reads above 100; 10 stays below.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM PRIMA_NOTA WHERE val(IMPORTO_MOVIMENTO) > 100")).toInt(), 1);
        // Compared as text, 10 would come first because '0' sorts above '.', so the top row shows
        // csng orders by numeric value.
        QCOMPARE(db.scalar(QStringLiteral("SELECT IMPORTO_MOVIMENTO FROM PRIMA_NOTA ORDER BY csng(IMPORTO_MOVIMENTO) DESC")).toString(),
                 QStringLiteral("1.234,50"));
    }

    // Beyond what the number functions hold, the answer is an error, never a clamped number.
    void amountsBeyondRange_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("expected"); // empty: "Importo troppo alto"
        const QString val = QStringLiteral("SELECT val(?)");
        const QString csng = QStringLiteral("SELECT csng(?)");
        const QString dsum = QStringLiteral("SELECT dsum(x) FROM (SELECT ? AS x UNION ALL SELECT ?)");
        // The accepted limit is that of a signed 64-bit integer, 9223372036854775807 either way;
        // one more is refused.
        QTest::newRow("largest amount") << val << QStringList{"9.223.372.036.854.775.807"} << "9223372036854775807";
        QTest::newRow("largest negative") << val << QStringList{"-9.223.372.036.854.775.807"} << "-9223372036854775807";
        QTest::newRow("one beyond") << val << QStringList{"9.223.372.036.854.775.808"} << QString();
        // The most negative 64-bit value is refused too, so the accepted range is symmetric.
        QTest::newRow("negative beyond") << csng << QStringList{"-9223372036854775808"} << QString();
        QTest::newRow("beyond with decimals") << csng << QStringList{"9.300.000.000.000.000.000,5"} << QString();
        QTest::newRow("too many digits to read") << val << QStringList{"123456789012345678901234"} << QString();
        // Twenty-five characters, but leading zeros are not counted as digits, so the text reads
        // as 42; likewise 25 decimals far below one round to 0 instead of overflowing.
        QTest::newRow("leading zeros are no digits") << val << QStringList{"0000000000000000000000042"} << "42";
        QTest::newRow("tiny decimals are no overflow") << val << QStringList{"0,0000000000000000000000001"} << "0";
        // 4000000000000000000 + 1.5 stays within range, while 5e18 + 5e18 = 1e19 goes past
        // 9223372036854775807 and fails.
        QTest::newRow("sum within range") << dsum << QStringList{"4.000.000.000.000.000.000", "1,5"} << "4000000000000000001.5";
        QTest::newRow("sum beyond range") << dsum << QStringList{"5.000.000.000.000.000.000", "5.000.000.000.000.000.000"} << QString();
        // A single addend too long to read fails the whole query, not just its own row.
        QTest::newRow("addend beyond range") << dsum << QStringList{"1", "99999999999999999999999"} << QString();
    }
    void amountsBeyondRange()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, texts);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        auto db = fixture(dir.filePath(QStringLiteral("b.db")));
        QVariantList params;
        for (const QString& t : texts)
            params << t;
        // The outcome is read from SqlRows: ok and error for a refusal, rows for the single value
        // returned.
        const SqlRows r = db->query(sql, params);
        if (expected.isEmpty()) {
            QVERIFY(!r.ok);
            // The cause comes without a final stop, the full message with one.
            QCOMPARE(db->lastErrorCause(), QStringLiteral("Importo troppo alto"));
            QCOMPARE(db->lastError(), QStringLiteral("Importo troppo alto."));
        } else {
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(r.rows.front().at(0).toString(), expected);
        }
    }

    void nestedTransactions()
    {
        QTemporaryDir dir;
        auto owner = fixture(dir.filePath(QStringLiteral("b.db")));
        Database& db = *owner;
        {
            // The outer transaction spans both inner ones; whatever they commit stays pending
            // until outer.commit().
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
        // A and C remain: B went with its uncommitted inner transaction, C was kept by its inner
        // commit and then by the outer one.
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(CODICE) FROM CAUSALI")).toString(), QStringLiteral("A,C"));
        {
            Transaction outer(db);
            // inner is destroyed first, after its commit; outer then leaves scope without a
            // commit.
            Transaction inner(db);
            QVERIFY(db.exec(QStringLiteral("INSERT INTO CAUSALI (CODICE) VALUES ('D')")));
            QVERIFY(inner.commit());
        } // the outer one decides: nothing stays
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM CAUSALI")).toInt(), 2);
        // Once every Transaction object is gone, no transaction is left open.
        QVERIFY(!db.inTransaction());
    }

    // A full disk: SQLite undoes the whole transaction itself, and what follows (the commit, the
    // rollback, a savepoint's undo) must neither report success nor hide "Disco pieno".
    void firstErrorKeptOnFullDisk_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("commit") << "commit";
        QTest::newRow("abandon") << "abandon";
        QTest::newRow("savepoint inside") << "savepoint";
    }
    void firstErrorKeptOnFullDisk()
    {
        QFETCH(QString, ending);
        QTemporaryDir dir;
        auto owner = fixture(dir.filePath(QStringLiteral("b.db")));
        Database& db = *owner;
        QVERIFY(db.exec(QStringLiteral("INSERT INTO CAUSALI (CODICE) VALUES ('PRIMA')")));
        // The file may grow by only two pages past its current size, so the 16 KiB blobs below
        // fill it within a few inserts.
        const int pages = db.scalar(QStringLiteral("PRAGMA page_count")).toInt();
        QVERIFY(db.exec(QStringLiteral("PRAGMA max_page_count=%1").arg(pages + 2)));
        bool failed = false;
        {
            Transaction outer(db);
            QVERIFY(outer.ok());
            // Only the savepoint row opens an inner transaction, so the same body also covers a
            // failure inside a nested level.
            std::optional<Transaction> inner;
            if (ending == QLatin1String("savepoint"))
                inner.emplace(db);
            QVERIFY(db.exec(QStringLiteral("INSERT INTO CAUSALI (CODICE) VALUES ('SECONDA')")));
            const QByteArray photo(16 * 1024, 'p');
            // The loop stops at the first failed insert, so lastErrorCode still belongs to that
            // insert when checked.
            for (int i = 0; i < 50 && !failed; ++i)
                failed = !db.exec(QStringLiteral("INSERT INTO FOTO (DATI) VALUES (?)"), {photo});
            QVERIFY(failed);
            // Masking with 0xff reduces an extended SQLite result code to its primary code.
            QCOMPARE(db.lastErrorCode() & 0xff, SQLITE_FULL);
            // reset() destroys the inner transaction uncommitted; when none was emplaced it does
            // nothing.
            inner.reset();
            // In the abandon row outer just leaves scope without a commit.
            if (ending == QLatin1String("commit"))
                QVERIFY(!outer.commit());
        }
        // Checked after outer's destructor has run, so neither its commit nor its rollback may
        // have replaced the first error.
        QCOMPARE(db.lastErrorCode() & 0xff, SQLITE_FULL);
        QCOMPARE(db.lastErrorCause(), QStringLiteral("Disco pieno"));
        QVERIFY2(db.lastError().startsWith(QStringLiteral("Disco pieno.\nDettaglio tecnico: ")), qPrintable(db.lastError()));
        // failureMessage puts the cause before the action, then the technical detail after a blank
        // line.
        QVERIFY2(db.failureMessage(QStringLiteral("impossibile salvare la causale"))
                     .startsWith(QStringLiteral("Disco pieno: impossibile salvare la causale.\n\nDettaglio tecnico: ")),
                 qPrintable(db.failureMessage(QStringLiteral("x"))));
        // Nothing of the action is stored; what was there before is.
        QVERIFY(!db.inTransaction());
        // PRIMA was stored before the page limit and outside the transaction, so it survives;
        // SECONDA and every photo went with the rollback.
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(CODICE) FROM CAUSALI")).toString(), QStringLiteral("PRIMA"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM FOTO")).toInt(), 0);
    }

    // Each failure speaks its cause: a file that can only be read, a file another program holds.
    void failuresSayTheirCause()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.db"));
        auto writer = fixture(path);
        QString err;
        // A second, read-only connection to the same file; writes through it fail with a cause
        // naming the read-only archive.
        auto reader = Database::open(path, Database::OpenMode::ReadOnly, &err);
        QVERIFY2(reader, qPrintable(err));
        QVERIFY(reader->isReadOnly());
        QVERIFY(!reader->exec(QStringLiteral("INSERT INTO CAUSALI (CODICE) VALUES ('X')")));
        QCOMPARE(reader->lastErrorCause(), QStringLiteral("Archivio in sola lettura"));

        auto other = Database::open(path, Database::OpenMode::ReadWrite, &err);
        QVERIFY2(other, qPrintable(err));
        // handle() exposes the raw sqlite3 connection; with no busy timeout a lock conflict fails
        // at once instead of waiting for writer.
        sqlite3_busy_timeout(other->handle(), 0);
        Transaction held(*writer);
        QVERIFY(held.ok());
        // While writer's transaction is open, starting one on other is refused, and the cause
        // names the lock held elsewhere.
        Transaction blocked(*other);
        QVERIFY(!blocked.ok());
        QCOMPARE(other->lastErrorCause(), QStringLiteral("Archivio bloccato da un altro programma"));
        QVERIFY(!other->lastErrorDetail().isEmpty());
    }

    // ITNOCASE sorts as a case-blind comparison of the texts, whether they are plain ASCII (the
    // fast path) or carry accents (the full rule), and mixed, prefixes and empty texts included.
    void italianNoCaseOrder()
    {
        QTemporaryDir dir;
        auto db = fixture(dir.filePath(QStringLiteral("t.db")));
        QVERIFY(db);
        const QStringList names{QStringLiteral("rossi"), QStringLiteral("Rossi Mario"), QStringLiteral("ROSSI"),
                                QStringLiteral("Àlfa"), QStringLiteral("alfa"), QStringLiteral("Èrba"),
                                QStringLiteral("erba"), QStringLiteral("zeta"), QStringLiteral("Z_eta"),
                                QStringLiteral("Zà"), QStringLiteral("Za"), QString(), QStringLiteral("b"),
                                QStringLiteral("B1"), QStringLiteral("ba"), QStringLiteral("perché"),
                                QStringLiteral("Perche")};
        for (const QString& n : names)
            QVERIFY(db->exec(QStringLiteral("INSERT INTO CLIENTI (COGNOME) VALUES (?)"), {n}));
        // rowid breaks ties between names equal under ITNOCASE, so they keep insertion order just
        // as stable_sort does below.
        const SqlRows r = db->query(QStringLiteral("SELECT COGNOME FROM CLIENTI ORDER BY COGNOME COLLATE ITNOCASE, rowid"));
        QVERIFY(r.ok);
        QStringList got;
        for (const QVariantList& row : r.rows)
            got << row.at(0).toString();
        QStringList expected = names;
        // The expected order comes from Qt's case-insensitive compare with a stable sort, so rossi
        // stays ahead of ROSSI, which was inserted later.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(got, expected);
    }
};

// QTEST_GUILESS_MAIN supplies main() with a QCoreApplication and runs each private slot in turn.
QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
