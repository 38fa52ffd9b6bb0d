// The document counters: 64-bit values, a counter that cannot be read is reported and never
// taken as 0 (nothing is written then), advancing hands out each number once, a write that fails
// changes nothing, and what closing the counters window writes.

#include "documents/counters.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

namespace {

// The three counters as stored, NULL written "<null>".
QStringList stored(Database& db)
{
    const SqlRows r = db.query(QStringLiteral("SELECT FATT, RF, DDT FROM NUMERI ORDER BY rowid"));
    QStringList out;
    for (const QVariantList& row : r.rows)
        for (const QVariant& v : row)
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return out;
}

void setCounters(Database& db, const QString& fatt, const QString& rf = QStringLiteral("7"),
                 const QString& ddt = QStringLiteral("3"))
{
    QVERIFY(db.exec(QStringLiteral("UPDATE NUMERI SET FATT = %1, RF = %2, DDT = %3").arg(fatt, rf, ddt)));
}

CountersSnapshot snapshot(const QVariant& fatt, const QVariant& rf, const QVariant& ddt)
{
    CountersSnapshot s;
    s.recordExists = true;
    s.rowid = 1;
    const QVariant values[] = {fatt, rf, ddt};
    for (CounterKind k : kCounterKinds)
        s.values[counterIndex(k)] = readCounterValue(k, values[counterIndex(k)]);
    return s;
}

QString writes(const CounterSavePlan& p)
{
    QStringList out;
    for (const auto& [k, v] : p.writes)
        out << QStringLiteral("%1=%2").arg(counterField(k)).arg(v);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestCounters : public QObject {
    Q_OBJECT
private slots:
    void newArchiveStartsAtOne();
    void storedCounter_data();
    void storedCounter();
    void textCounters();
    void missingRecordIsReported();
    void advanceHandsOutEachNumberOnce();
    void advanceChecksThePrintedNumber();
    void failedWriteChangesNothing();
    void closingPlan_data();
    void closingPlan();
};

void TestCounters::newArchiveStartsAtOne()
{
    test::Fixture f;
    Counters c(f.db());
    for (CounterKind k : kCounterKinds)
        QCOMPARE(c.pending(k).number, std::optional<qint64>(1));
}

// The counter as an archive may hold it: the next number, or the message that reports it.
// Whatever the case, neither reading nor a refused advance writes anything.
void TestCounters::storedCounter_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint64>("next");          // 0: refused
    QTest::addColumn<QString>("message");

    QTest::newRow("ordinary") << "41" << qint64(42) << "";
    QTest::newRow("zero") << "0" << qint64(1) << "";
    QTest::newRow("beyond 2^31") << "3000000000" << qint64(3000000001) << "";
    QTest::newRow("beyond 2^32") << "4294967296" << qint64(4294967297) << "";
    QTest::newRow("NULL") << "NULL" << qint64(0) << "Numero progressivo delle fatture non impostato";
    QTest::newRow("empty text") << "''" << qint64(0) << "Numero progressivo delle fatture non valido (\"\")";
    QTest::newRow("letters") << "'abc'" << qint64(0) << "Numero progressivo delle fatture non valido (\"abc\")";
    QTest::newRow("decimal comma") << "'12,5'" << qint64(0) << "non valido (\"12,5\")";
    QTest::newRow("fraction") << "12.5" << qint64(0) << "non valido (\"12.5\")";
    QTest::newRow("negative") << "-3" << qint64(0) << "non valido (\"-3\")";
    QTest::newRow("largest") << "9223372036854775807" << qint64(0) << "al valore massimo";
}

void TestCounters::storedCounter()
{
    QFETCH(QString, sql);
    QFETCH(qint64, next);
    QFETCH(QString, message);
    test::Fixture f;
    setCounters(f.db(), sql);
    const QStringList before = stored(f.db());
    Counters c(f.db());

    const NumberResult pending = c.pending(CounterKind::Fattura);
    const NumberResult advanced = c.advance(CounterKind::Fattura);
    if (next) {
        QCOMPARE(pending.number, std::optional<qint64>(next));
        QCOMPARE(advanced.number, std::optional<qint64>(next));
        QCOMPARE(stored(f.db()), (QStringList{QString::number(next), "7", "3"}));
    } else {
        QVERIFY(!pending.ok());
        QVERIFY(!advanced.ok());
        QVERIFY2(pending.error.contains(message), qPrintable(pending.error));
        QCOMPARE(advanced.error, pending.error);
        QCOMPARE(stored(f.db()), before);
    }
    // The other kinds read their own fields.
    QCOMPARE(c.pending(CounterKind::Ricevuta).number, std::optional<qint64>(8));
    QCOMPARE(c.pending(CounterKind::Ddt).number, std::optional<qint64>(4));
}

// An archive whose counters are declared as text: whole numbers are counters, anything else
// is reported; a table that lacks a field is reported too.
void TestCounters::textCounters()
{
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral("DROP TABLE NUMERI")));
    QVERIFY(f.db().exec(QStringLiteral("CREATE TABLE NUMERI (FATT TEXT, RF TEXT, DDT TEXT)")));
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO NUMERI VALUES (' 120 ', '9999999999', '1e3')")));
    Counters c(f.db());
    QCOMPARE(c.advance(CounterKind::Fattura).number, std::optional<qint64>(121));
    QCOMPARE(c.pending(CounterKind::Ricevuta).number, std::optional<qint64>(10000000000));
    QVERIFY(c.pending(CounterKind::Ddt).error.contains("non valido (\"1e3\")"));
    QCOMPARE(stored(f.db()), (QStringList{"121", "9999999999", "1e3"}));

    // A table without one of the fields cannot be read: said so, with the archive's words.
    QVERIFY(f.db().exec(QStringLiteral("DROP TABLE NUMERI")));
    QVERIFY(f.db().exec(QStringLiteral("CREATE TABLE NUMERI (FATT INTEGER, RF INTEGER)")));
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO NUMERI VALUES (1, 1)")));
    const NumberResult r = c.advance(CounterKind::Fattura);
    QVERIFY(!r.ok());
    QVERIFY2(r.error.contains("impossibile leggere i numeri progressivi") && r.error.contains("DDT"),
             qPrintable(r.error));
}

void TestCounters::missingRecordIsReported()
{
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral("DELETE FROM NUMERI")));
    Counters c(f.db());
    for (CounterKind k : kCounterKinds) {
        const NumberResult p = c.pending(k);
        const NumberResult a = c.advance(k);
        QVERIFY(!p.ok() && !a.ok());
        QVERIFY2(p.error.startsWith("Numeri progressivi mancanti (la tabella NUMERI non ha alcun record): impossibile stabilire il numero del documento"), qPrintable(p.error));
    }
    QVERIFY(stored(f.db()).isEmpty());   // no record made up

    // Setting counters adds the record; a counter not given stays empty, and still reported.
    QVERIFY(c.set({{CounterKind::Fattura, 5000000000}, {CounterKind::Ddt, 0}}).ok);
    QCOMPARE(stored(f.db()), (QStringList{"5000000000", "<null>", "0"}));
    QCOMPARE(c.pending(CounterKind::Fattura).number, std::optional<qint64>(5000000001));
    QVERIFY(c.pending(CounterKind::Ricevuta).error.contains("non impostato"));
}

void TestCounters::advanceHandsOutEachNumberOnce()
{
    test::Fixture f;
    setCounters(f.db(), QStringLiteral("2147483647"));
    Counters c(f.db());
    const NumberResult first = c.advance(CounterKind::Fattura);
    const NumberResult second = c.advance(CounterKind::Fattura);
    QCOMPARE(first.number, std::optional<qint64>(2147483648));
    QCOMPARE(second.number, std::optional<qint64>(2147483649));
    QCOMPARE(c.advance(CounterKind::Ricevuta).number, std::optional<qint64>(8));
    QCOMPARE(stored(f.db()), (QStringList{"2147483649", "8", "3"}));
    // The record used is the first one in table order; a stray second record is left alone.
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO NUMERI (FATT, RF, DDT) VALUES (1, 1, 1)")));
    QCOMPARE(c.advance(CounterKind::Ddt).number, std::optional<qint64>(4));
    QCOMPARE(stored(f.db()), (QStringList{"2147483649", "8", "4", "1", "1", "1"}));
}

void TestCounters::advanceChecksThePrintedNumber()
{
    test::Fixture f;
    setCounters(f.db(), QStringLiteral("41"));
    Counters c(f.db());
    const NumberResult printed = c.pending(CounterKind::Fattura);
    QCOMPARE(printed.number, std::optional<qint64>(42));
    // The counters window moved the counter while the document printed: the number printed is
    // not the next one any more, and the counter is not advanced past what the user set.
    QVERIFY(c.set({{CounterKind::Fattura, 50}}).ok);
    const NumberResult refused = c.advance(CounterKind::Fattura, printed.number);
    QVERIFY(!refused.ok());
    QVERIFY2(refused.error.contains("il documento porta il numero 42, ma il numero successivo è ora 51"),
             qPrintable(refused.error));
    QCOMPARE(stored(f.db()), (QStringList{"50", "7", "3"}));
    QCOMPARE(c.advance(CounterKind::Fattura, 51).number, std::optional<qint64>(51));
}

void TestCounters::failedWriteChangesNothing()
{
    test::Fixture f;
    setCounters(f.db(), QStringLiteral("41"));
    QVERIFY(f.db().exec(QStringLiteral("CREATE TRIGGER no_numeri BEFORE UPDATE ON NUMERI WHEN NEW.DDT = 99"
                                       " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")));
    QVERIFY(f.db().exec(QStringLiteral("CREATE TRIGGER no_fatt BEFORE UPDATE OF FATT ON NUMERI WHEN NEW.FATT = 42"
                                       " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")));
    Counters c(f.db());
    const NumberResult a = c.advance(CounterKind::Fattura);
    QVERIFY(!a.ok());
    QVERIFY2(a.error.contains("impossibile aggiornare il numero progressivo delle fatture"), qPrintable(a.error));
    QVERIFY2(a.error.contains("rifiutato"), qPrintable(a.error));
    const CounterWrite w = c.set({{CounterKind::Fattura, 100}, {CounterKind::Ddt, 99}});
    QVERIFY(!w.ok);
    QVERIFY2(w.error.contains("impossibile salvare i numeri progressivi"), qPrintable(w.error));
    QCOMPARE(stored(f.db()), (QStringList{"41", "7", "3"}));
    QVERIFY(!f.db().inTransaction());
    QVERIFY(!c.set({{CounterKind::Ricevuta, -1}}).ok);
    QCOMPARE(stored(f.db()), (QStringList{"41", "7", "3"}));
}

// Closing the counters window: opened with FATT 41, RF 7, DDT 3.
void TestCounters::closingPlan_data()
{
    QTest::addColumn<QStringList>("typed");        // the three boxes
    QTest::addColumn<QVariantList>("now");         // the record at closing
    QTest::addColumn<QString>("asked");            // "" no question, else the line it names
    QTest::addColumn<QString>("onNo");             // writes with no question, or after No
    QTest::addColumn<QString>("onYes");            // writes after Yes

    const QVariantList same{41, 7, 3};
    QTest::newRow("nothing changed") << QStringList{"41", "7", "3"} << same << "" << "" << "";
    QTest::newRow("one box changed") << QStringList{"100", "7", "3"} << same << "" << "FATT=100" << "";
    QTest::newRow("leading zeros are the same number") << QStringList{"0041", "7", "3"} << same << "" << "" << "";
    QTest::newRow("emptied box left alone") << QStringList{"41", "", "  "} << same << "" << "" << "";
    QTest::newRow("beyond 2^31") << QStringList{"41", "7", "8589934592"} << same << "" << "DDT=8589934592" << "";
    QTest::newRow("a print advanced an untouched counter") << QStringList{"100", "7", "3"} << QVariantList{41, 8, 4}
                                                           << "" << "FATT=100" << "";
    QTest::newRow("a print advanced the changed counter")
        << QStringList{"100", "7", "5"} << QVariantList{42, 7, 3} << "Fatt. era 41, ora è 42, scritto 100"
        << "DDT=5" << "FATT=100 DDT=5";
    QTest::newRow("typed what is stored now") << QStringList{"42", "7", "3"} << QVariantList{42, 7, 3} << "" << "" << "";
    QTest::newRow("record deleted meanwhile")
        << QStringList{"41", "9", "3"} << QVariantList{QVariant(), QVariant(), QVariant()}
        << "R.F. era 7, ora è nessuno, scritto 9" << "" << "RF=9";
}

void TestCounters::closingPlan()
{
    QFETCH(QStringList, typed);
    QFETCH(QVariantList, now);
    QFETCH(QString, asked);
    QFETCH(QString, onNo);
    QFETCH(QString, onYes);
    const CountersSnapshot opened = snapshot(41, 7, 3);
    const CountersSnapshot current = snapshot(now[0], now[1], now[2]);
    const std::array<QString, 3> boxes{typed[0], typed[1], typed[2]};

    const CounterSavePlan first = planCounterSave(opened, boxes, current);
    if (asked.isEmpty()) {
        QVERIFY(!first.question);
        QCOMPARE(writes(first), onNo);
        return;
    }
    QVERIFY(first.question);
    QVERIFY(first.writes.empty());                      // nothing is written before the answer
    QVERIFY2(first.question->text.contains(asked), qPrintable(first.question->text));
    QCOMPARE(first.question->defaultAnswer, MsgAnswer::No);
    QCOMPARE(writes(planCounterSave(opened, boxes, current, false)), onNo);
    QCOMPARE(writes(planCounterSave(opened, boxes, current, true)), onYes);
}

QTEST_GUILESS_MAIN(TestCounters)
#include "test_counters.moc"
