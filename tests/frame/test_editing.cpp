// The rules of the editing windows without widgets: who owns the operation in progress, the
// code check on the table a window declares, the delete cascade it declares, and the dates of
// bound fields.

#include "frame/editing/codecheck.h"
#include "frame/editing/fieldvalue.h"
#include "frame/editing/operation.h"
#include "frame/editing/recordprocedures.h"
#include "frame/programstate.h"
#include "platform/recordset.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

// Checks the editing rules without widgets, using a fresh test::Fixture archive in each test. The
// tests cover which window owns the global operation flag as operations start and end, and whether
// a code is already taken in the table and code field an EditedTable declares. They also cover the
// delete question, the delete cascade and its rollback, a save whose extra write fails, and how
// typed dates are stored. Each test seeds its own rows and asserts on both the returned result and
// the archive contents afterwards.
class TestEditing : public QObject {
    Q_OBJECT
private slots:
    void operationBelongsToItsWindow();
    void codeCheck_data();
    void codeCheck();
    void codeCheckFollowsTheDeclaration();
    void articleDeleteCascade();
    void articleDeleteIsAllOrNothing();
    void failedSaveKeepsRecordPending();
    void userDates_data();
    void userDates();
};

void TestEditing::operationBelongsToItsWindow()
{
    test::Fixture f;
    // Operations nest: the window that starts last owns OPERAZIONE_ATTIVA_FINESTRA, and the
    // earlier window's operation stays pending beneath it.
    QObject quote, customers;
    iniziaOperazione(&quote);
    iniziaOperazione(&customers);
    QVERIFY(state().OPERAZIONE_ATTIVA);
    QCOMPARE(state().OPERAZIONE_ATTIVA_FINESTRA.data(), &customers);

    // The customer saved: the quote's operation goes on and owns the flag again.
    terminaOperazione(&customers);
    QVERIFY(!operazioneInCorso(&customers));
    QVERIFY(operazioneInCorso(&quote));
    QVERIFY(state().OPERAZIONE_ATTIVA);
    QCOMPARE(state().OPERAZIONE_ATTIVA_FINESTRA.data(), &quote);

    // A window that goes away takes its operation with it.
    {
        QObject gone;
        iniziaOperazione(&gone);
    }
    // gone never called terminaOperazione, yet the checks below expect the flag to clear once the
    // quote ends, so a destroyed window's operation must not keep it set.
    terminaOperazione(&quote);
    QVERIFY(!state().OPERAZIONE_ATTIVA);
    QVERIFY(state().OPERAZIONE_ATTIVA_FINESTRA.isNull());
}

void TestEditing::codeCheck_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("modifyingOwn");   // ignore the row of "O'NEIL"
    QTest::addColumn<bool>("inUse");

    // The archive holds ROSSI1 and O'NEIL: these rows show the check trims blanks, ignores case
    // and copes with an apostrophe in the code.
    QTest::newRow("new, same code") << "O'NEIL" << false << true;
    QTest::newRow("new, other case and blanks") << "  o'neil " << false << true;
    QTest::newRow("new, free code with apostrophe") << "D'ARCO" << false << false;
    QTest::newRow("modified, keeps its own code") << "o'neil" << true << false;
    QTest::newRow("modified, takes another record's code") << "rossi1" << true << true;
    QTest::newRow("modified, free code") << "NUOVO" << true << false;
}

void TestEditing::codeCheck()
{
    QFETCH(QString, code);
    QFETCH(bool, modifyingOwn);
    QFETCH(bool, inUse);
    test::Fixture f;
    // The doubled quote in SQL stores the code O'NEIL.
    QVERIFY(f.db().exec("INSERT INTO CLIENTI (CODICE, COGNOME) VALUES ('ROSSI1', 'Rossi'), ('O''NEIL', 'O°Neil')"));
    const qint64 own = f.db().scalar("SELECT rowid FROM CLIENTI WHERE CODICE = ?", {"O'NEIL"}).toLongLong();
    // Passing the record's own rowid excludes that row, so "o'neil" while modifying O'NEIL is
    // free; -1 stands for a new record, which excludes nothing.
    QCOMPARE(codeInUse(f.db(), EditedTable{.table = "CLIENTI"}, code, modifyingOwn ? own : -1), inUse);
}

void TestEditing::codeCheckFollowsTheDeclaration()
{
    test::Fixture f;
    QVERIFY(f.db().exec("INSERT INTO CAUSALI (CODICE, DESCRIZIONE) VALUES ('V1', 'Vendita')"));
    // Nothing is looked up by a window's name: only the declared table and code field count.
    QVERIFY(codeInUse(f.db(), EditedTable{.table = "causali"}, "v1"));
    // With no codeField given the check uses CODICE, as the line above shows; naming DESCRIZIONE
    // moves the check to that column.
    QVERIFY(codeInUse(f.db(), EditedTable{.table = "CAUSALI", .codeField = "DESCRIZIONE"}, "vendita"));
    QVERIFY(!codeInUse(f.db(), EditedTable{.table = "CAUSALI", .codeField = "DESCRIZIONE"}, "V1"));
    // An empty declaration or a missing table answers "not in use" and shows no message.
    QVERIFY(!codeInUse(f.db(), EditedTable{}, "V1"));
    QVERIFY(!codeInUse(f.db(), EditedTable{.table = "NESSUNA_TABELLA"}, "V1"));
    QVERIFY(f.messages().shown.isEmpty());   // the rule answers; the window speaks
}

namespace {

void seedArticles(Database& db)
{
    QVERIFY(db.exec("INSERT INTO ARTICOLI_EURO (CODICE, DESCRIZIONE) VALUES ('A1', 'Vite'), ('B''2', 'Dado'), ('C3', 'Rondella')"));
    QVERIFY(db.exec("INSERT INTO MAGAZZINO_EURO (CODICE) VALUES ('A1'), ('B''2'), ('C3')"));
    // The 'b''2 ' row differs only by case and a trailing blank, so B'2 has three history rows
    // under the trimmed, case-blind comparison used by count.
    QVERIFY(db.exec("INSERT INTO STORICO_MAG_EURO (CODICE) VALUES ('A1'), ('B''2'), ('b''2 '), ('B''2'), ('C3')"));
}

// articleDeleteIsAllOrNothing relies on MAGAZZINO_EURO being deleted after the article and its
// history.
const EditedTable kArticoli{.table = "ARTICOLI_EURO", .cascade = {"STORICO_MAG_EURO", "MAGAZZINO_EURO"}};

int count(Database& db, const QString& table, const QString& code)
{
    // TRIM and NOCASE make count see every variant of a code, so a zero proves that variants were
    // deleted too.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TRIM(CODICE) = ? COLLATE NOCASE").arg(table), {code}).toInt();
}

} // namespace

void TestEditing::articleDeleteCascade()
{
    test::Fixture f;
    seedArticles(f.db());
    RecordSet ds(&f.db());
    ds.setRecordSource("SELECT * from ARTICOLI_EURO");
    QVERIFY(ds.refresh());
    // Rows come back in insertion order, so the second record is B'2.
    ds.moveNext();
    QCOMPARE(ds.text("CODICE"), QString("B'2"));

    // The question a window asks first names what goes; Enter answers No.
    const Question q = confermaCancellazione(ds);
    QCOMPARE(q.text, QString("Confermi cancellazione dell'articolo B'2?"));
    QCOMPARE(q.buttons, MsgButtons::YesNo);
    QCOMPARE(q.defaultAnswer, MsgAnswer::No);
    // A record of a table without a code, or of a table the words do not know.
    QCOMPARE(confermaCancellazione(QStringLiteral("PRIMA_NOTA"), QString()).text,
             QString("Confermi cancellazione del movimento di prima nota?"));
    QCOMPARE(confermaCancellazione(QStringLiteral("clienti"), QStringLiteral("CL004")).text,
             QString("Confermi cancellazione del cliente CL004?"));
    QCOMPARE(confermaCancellazione(QStringLiteral("PROVA"), QStringLiteral("X1")).text,
             QString("Confermi cancellazione del record X1?"));

    // The delete removes the article together with every stock and history row matching B'2, in
    // any case and with any blanks, and leaves the next record, C3, current.
    QCOMPARE(eliminaRecord(ds, kArticoli).outcome, DeleteOutcome::Deleted);
    QCOMPARE(count(f.db(), "ARTICOLI_EURO", "B'2"), 0);
    QCOMPARE(count(f.db(), "MAGAZZINO_EURO", "B'2"), 0);
    QCOMPARE(count(f.db(), "STORICO_MAG_EURO", "B'2"), 0);
    for (const char* other : {"A1", "C3"}) {
        QCOMPARE(count(f.db(), "MAGAZZINO_EURO", other), 1);
        QCOMPARE(count(f.db(), "STORICO_MAG_EURO", other), 1);
    }
    QCOMPARE(ds.text("CODICE"), QString("C3"));

    // Deleting the last record leaves the new last one current.
    QCOMPARE(eliminaRecord(ds, kArticoli).outcome, DeleteOutcome::Deleted);
    QCOMPARE(ds.text("CODICE"), QString("A1"));

    // A window that declares no cascade deletes its record only.
    QVERIFY(f.db().exec("INSERT INTO CLIENTI (CODICE) VALUES ('A1')"));
    RecordSet clienti(&f.db());
    clienti.setRecordSource("CLIENTI");
    QVERIFY(clienti.refresh());
    QCOMPARE(eliminaRecord(clienti, EditedTable{.table = "CLIENTI"}).outcome, DeleteOutcome::Deleted);
    QCOMPARE(count(f.db(), "MAGAZZINO_EURO", "A1"), 1);
    QCOMPARE(count(f.db(), "STORICO_MAG_EURO", "A1"), 1);
}

void TestEditing::articleDeleteIsAllOrNothing()
{
    test::Fixture f;
    seedArticles(f.db());
    // The stock record, deleted after the article and its history, refuses to go.
    QVERIFY(f.db().exec("CREATE TRIGGER no_delete BEFORE DELETE ON MAGAZZINO_EURO BEGIN SELECT RAISE(ABORT, 'no'); END"));
    RecordSet ds(&f.db());
    ds.setRecordSource("SELECT * from ARTICOLI_EURO");
    QVERIFY(ds.refresh());
    ds.moveNext();
    const DeleteResult r = eliminaRecord(ds, kArticoli);
    QCOMPARE(r.outcome, DeleteOutcome::Failed);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(count(f.db(), "ARTICOLI_EURO", "B'2"), 1);
    QCOMPARE(count(f.db(), "STORICO_MAG_EURO", "B'2"), 3);
    QCOMPARE(count(f.db(), "MAGAZZINO_EURO", "B'2"), 1);
    // The earlier deletes are rolled back, no transaction is left open, and the record set still
    // has three rows with B'2 current.
    QVERIFY(!f.db().inTransaction());
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.text("CODICE"), QString("B'2"));
}

void TestEditing::failedSaveKeepsRecordPending()
{
    test::Fixture f;
    QVERIFY(f.db().exec("INSERT INTO ARTICOLI_EURO (CODICE) VALUES ('A1')"));
    QObject window;
    RecordSet ds(&f.db());
    ds.setRecordSource("ARTICOLI_EURO");
    QVERIFY(ds.refresh());
    // nuovoRecord puts the record set in AddNew mode and starts the window's operation.
    QVERIFY(nuovoRecord(ds, &window).ok);
    QVERIFY(ds.setValue("CODICE", "B2"));
    QVERIFY(ds.setValue("DESCRIZIONE", "Dado"));

    // The record is written, then the window's other write fails: nothing stays stored.
    const ProcResult r = salvaRecord(ds, &window, Flavour::Procedure, [](Database& db, QString* error) {
        if (!db.exec("INSERT INTO MAGAZZINO_EURO (CODICE) VALUES ('B2')"))
            return false;
        *error = "errore di prova";
        return false;
    });
    QVERIFY(!r.ok);
    QCOMPARE(r.error, QString("errore di prova"));
    // Btn::Keep leaves the save button available, so the user can retry with the typed values
    // still in place.
    QCOMPARE(r.states.sav, Btn::Keep);
    QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM ARTICOLI_EURO").toInt(), 1);
    QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM MAGAZZINO_EURO").toInt(), 0);
    QVERIFY(operazioneInCorso(&window));
    QCOMPARE(ds.editMode(), RecordSet::EditMode::AddNew);
    QCOMPARE(ds.text("DESCRIZIONE"), QString("Dado"));

    // Saved again without the failing write, the record is stored once.
    const ProcResult ok = salvaRecord(ds, &window);
    QVERIFY(ok.ok);
    QCOMPARE(ok.states.sav, Btn::Off);
    QVERIFY(!operazioneInCorso(&window));
    QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM ARTICOLI_EURO WHERE CODICE = 'B2' AND DESCRIZIONE = 'Dado'").toInt(), 1);
    // After a successful save the record set is reloaded, so the first record, A1, is current
    // rather than the new record.
    QCOMPARE(ds.text("CODICE"), QString("A1")); // reloaded: the first record is current
}

void TestEditing::userDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("full") << "05/03/2024" << QVariant("2024-03-05");
    QTest::newRow("short") << "5/3/24" << QVariant("2024-03-05");
    // Two-digit years below 30 go to the 2000s and 30 upward to the 1900s: 29 gives 2029 and 30
    // gives 1930.
    QTest::newRow("year 29") << "01/01/29" << QVariant("2029-01-01");
    QTest::newRow("year 30") << "01/01/30" << QVariant("1930-01-01");
    QTest::newRow("empty") << "" << QVariant();
    // The text "invalid" marks rows that fieldValue must refuse; the test checks only the refusal.
    QTest::newRow("impossible") << "31/02/2024" << QVariant("invalid");
    QTest::newRow("not a date") << "domani" << QVariant("invalid");
}

void TestEditing::userDates()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QVariant out;
    const bool ok = fieldValue(typed, FieldKind::Date, &out);
    if (stored == QVariant("invalid")) {
        QVERIFY(!ok);
        return;
    }
    QVERIFY(ok);
    QCOMPARE(out, stored);
    // An empty entry stores a null value, which has no text to compare.
    if (!stored.isNull())
        QCOMPARE(fieldText(out, FieldKind::Date), parseUserDate(typed).toString("dd/MM/yyyy"));
}

QTEST_GUILESS_MAIN(TestEditing)
#include "test_editing.moc"
