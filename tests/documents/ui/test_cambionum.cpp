// The counters window driven as a user does: closing stores only the box that was changed (a
// print that advanced another counter meanwhile is kept), the question when the changed counter
// moved since the window opened, a failed write that keeps the window and what was typed, an
// unreadable counter shown as such, and the Tab order.

#include "documents/counters.h"
#include "documents/ui/cambionum.h"
#include "frame/programstate.h"
#include "support/tabchain.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace qv {
void registerCounterWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

QStringList stored(Database& db)
{
    const SqlRows r = db.query(QStringLiteral("SELECT FATT, RF, DDT FROM NUMERI"));
    QStringList out;
    for (const QVariantList& row : r.rows)
        for (const QVariant& v : row)
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return out;
}

void seed(Fixture& f, const QString& fatt = QStringLiteral("41"))
{
    QVERIFY(f.db().exec(QStringLiteral("UPDATE NUMERI SET FATT = %1, RF = 7, DDT = 3").arg(fatt)));
}

QPointer<WorkWindow> openCounters()
{
    return open(QStringLiteral("cambionum"), QSize(520, 360));
}

QString label(QWidget* w, const char* name)
{
    return child<QLabel>(w, QString::fromLatin1(name))->text();
}

} // namespace

class TestCambionum : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerCounterWindows(); }
    void closingStoresOnlyTheChangedBox();
    void changedMeanwhileAsks_data();
    void changedMeanwhileAsks();
    void failedWriteKeepsWhatWasTyped();
    void unreadableCounterIsShown();
    void tabFollowsReadingOrder();
};

void TestCambionum::closingStoresOnlyTheChangedBox()
{
    Fixture f;
    seed(f, QStringLiteral("3000000000"));
    QPointer<WorkWindow> w = openCounters();
    QCOMPARE(w->windowTitle(), QStringLiteral("Cambio numeri progressivi"));
    QCOMPARE(label(w, "titolo"), QStringLiteral("Numeri Progressivi"));
    QCOMPARE((QStringList{label(w, "corfat"), label(w, "corrf"), label(w, "ddt")}),
             (QStringList{"3000000000", "7", "3"}));
    QCOMPARE((QStringList{text(w, "nuovofat"), text(w, "nuovorf"), text(w, "nuovo_ddt")}),
             (QStringList{"3000000000", "7", "3"}));
    QVERIFY(!child<QWidget>(w, "salva")->isVisible());

    // A delivery note is issued while the window is open.
    QCOMPARE(Counters(f.db()).advance(CounterKind::Ddt).number, std::optional<qint64>(4));
    type(w, "nuovorf", "");
    type(w, "nuovofat", "1x00");                        // the filter admits digits only
    QCOMPARE(text(w, "nuovofat"), QStringLiteral("100"));
    QVERIFY(click(w, "chiudi"));
    QVERIFY(!w || !w->isVisible());
    QCOMPARE(stored(f.db()), (QStringList{"100", "7", "4"}));
    QVERIFY(f.messages().shown.isEmpty());
    delete w;

    // Closing with nothing changed writes nothing, even over a counter that moved meanwhile.
    w = openCounters();
    QVERIFY(f.db().exec(QStringLiteral("UPDATE NUMERI SET FATT = NULL")));
    QVERIFY(w->closeWindow());
    QCOMPARE(stored(f.db()), (QStringList{"<null>", "7", "4"}));
    QVERIFY(f.messages().shown.isEmpty());
    delete w;
}

void TestCambionum::changedMeanwhileAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("No keeps the issued number") << false << QStringList{"42", "7", "5"};
    QTest::newRow("Yes writes the typed number") << true << QStringList{"100", "7", "5"};
}

void TestCambionum::changedMeanwhileAsks()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, after);
    Fixture f;
    seed(f);
    QPointer<WorkWindow> w = openCounters();
    type(w, "nuovofat", "100");
    type(w, "nuovo_ddt", "5");
    QCOMPARE(Counters(f.db()).advance(CounterKind::Fattura).number, std::optional<qint64>(42));
    f.messages().answer(yes ? MsgAnswer::Yes : MsgAnswer::No);
    QVERIFY(w->closeWindow());
    QCOMPARE(f.messages().shown.size(), 1);
    const ScriptedMessages::Shown& q = f.messages().shown.first();
    QCOMPARE(q.buttons, MsgButtons::YesNo);
    QCOMPARE(q.defaultAnswer, MsgAnswer::No);
    QVERIFY2(q.text.contains("Fatt. era 41, ora è 42, scritto 100"), qPrintable(q.text));
    QVERIFY2(!q.text.contains("DdT"), qPrintable(q.text));   // DDT did not move: no question about it
    QCOMPARE(stored(f.db()), after);
    delete w;
}

void TestCambionum::failedWriteKeepsWhatWasTyped()
{
    Fixture f;
    seed(f);
    QVERIFY(f.db().exec(QStringLiteral("CREATE TRIGGER no_numeri BEFORE UPDATE ON NUMERI"
                                       " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")));
    QPointer<WorkWindow> w = openCounters();
    type(w, "nuovofat", "100");
    state().SALTA_CLIC = false;
    f.messages().answer(MsgAnswer::Ok);
    f.messages().answer(MsgAnswer::No);                // do not close without storing
    QVERIFY(!w->closeWindow());
    QVERIFY(w);
    QCOMPARE(text(w, "nuovofat"), QStringLiteral("100"));
    QCOMPARE(stored(f.db()), (QStringList{"41", "7", "3"}));
    QVERIFY(state().SALTA_CLIC);
    QCOMPARE(f.messages().shown.size(), 2);
    QCOMPARE(f.messages().shown[0].icon, MsgIcon::Error);
    QVERIFY2(f.messages().shown[0].text.contains("impossibile salvare i numeri progressivi"),
             qPrintable(f.messages().shown[0].text));
    QCOMPARE(f.messages().shown[1].defaultAnswer, MsgAnswer::No);

    // Once the archive takes it, closing stores what was kept.
    QVERIFY(f.db().exec(QStringLiteral("DROP TRIGGER no_numeri")));
    f.messages().clear();
    QVERIFY(w->closeWindow());
    QCOMPARE(stored(f.db()), (QStringList{"100", "7", "3"}));
    QVERIFY(f.messages().shown.isEmpty());
    delete w;

    // The user may also leave without storing.
    QVERIFY(f.db().exec(QStringLiteral("CREATE TRIGGER no_numeri BEFORE UPDATE ON NUMERI"
                                       " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")));
    w = openCounters();
    type(w, "nuovofat", "200");
    f.messages().answer(MsgAnswer::Ok);
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(w->closeWindow());
    QCOMPARE(stored(f.db()), (QStringList{"100", "7", "3"}));
    delete w;
}

void TestCambionum::unreadableCounterIsShown()
{
    Fixture f;
    seed(f, QStringLiteral("'abc'"));
    QPointer<WorkWindow> w = openCounters();
    QCOMPARE(label(w, "corfat"), QStringLiteral("abc"));
    QCOMPARE(text(w, "nuovofat"), QString());
    auto* avviso = child<QLabel>(w, "avviso");
    QVERIFY(avviso->isVisible());
    QVERIFY2(avviso->text().contains("Numero progressivo delle fatture non valido (\"abc\")"),
             qPrintable(avviso->text()));
    // Left empty it stays as it is; typed, it is mended.
    type(w, "nuovofat", "57");
    QVERIFY(w->closeWindow());
    QCOMPARE(stored(f.db()), (QStringList{"57", "7", "3"}));
    delete w;

    w = openCounters();
    QVERIFY(!child<QLabel>(w, "avviso")->isVisible());
    delete w;
}

void TestCambionum::tabFollowsReadingOrder()
{
    Fixture f;
    QPointer<WorkWindow> w = openCounters();
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "nuovofat"));
    const QString problem = tabOrderProblem(w, child<QWidget>(w, "nuovofat"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(test::tabOrder(w, {"nuovofat", "nuovorf", "nuovo_ddt"}), (QStringList{"nuovofat", "nuovorf", "nuovo_ddt"}));
    delete w;
}

QTEST_MAIN(TestCambionum)
#include "test_cambionum.moc"
