// The operations catalogue driven through its buttons: a new operation with the checks of
// "Salva" in their order, a duplicate code refused without regard to case, a modified operation
// keeping its own code, a delete whose question defaults to No, and the focus and Tab order.

#include "support/tabchain.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace qv {
void registerOperationsWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

int count(test::Fixture& f)
{
    return f.db().scalar(QStringLiteral("SELECT count(*) FROM LAVORAZIONI_EURO")).toInt();
}

QString field(test::Fixture& f, const char* name, const char* code)
{
    return f.db()
        .scalar(QStringLiteral("SELECT %1 FROM LAVORAZIONI_EURO WHERE CODICE = ?").arg(QLatin1String(name)),
                {QString::fromLatin1(code)})
        .toString();
}

QWidget* focus() { return QApplication::focusWidget(); }

} // namespace

class TestInserimento : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerOperationsWindows(); }
    void emptyCatalogue();
    void newModifyDelete();
};

void TestInserimento::emptyCatalogue()
{
    test::Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("inserimento"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Inserimento"));
    QVERIFY(enabled(w, "nw"));
    for (const char* b : {"sav", "agg", "cancell", "anl", "prim", "indietro", "avanti", "ult"})
        QVERIFY2(!enabled(w, QString::fromLatin1(b)), b);
    delete w;
}

void TestInserimento::newModifyDelete()
{
    test::Fixture f;
    // An older record whose code was stored in lower case.
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO LAVORAZIONI_EURO (CODICE, OPERAZIONE, COSTO, NOTE)"
                                       " VALUES ('rip1', 'Riparazione scheda', '45,00', NULL)")));
    QPointer<WorkWindow> w = open(QStringLiteral("inserimento"));
    QCOMPARE(text(w, "operazione"), QStringLiteral("Riparazione scheda"));
    QCOMPARE(text(w, "costo"), QStringLiteral("45,00"));
    const QString tab = tabOrderProblem(w, child<QWidget>(w, "CODICE"));
    QVERIFY2(tab.isEmpty(), qPrintable(tab));

    // New: the focus on the code; the code is upper-cased as typed.
    QVERIFY(click(w, "nw"));
    QCOMPARE(focus(), child<QWidget>(w, "CODICE"));
    QCOMPARE(text(w, "operazione"), QString());
    type(w, "CODICE", QStringLiteral("rip1"));
    QCOMPARE(text(w, "CODICE"), QStringLiteral("RIP1"));

    // The description first, then the cost, then the code; each stops with its focus.
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Il campo Opreazione è OBBLIGATORIO")});
    QCOMPARE(focus(), child<QWidget>(w, "operazione"));
    type(w, "operazione", QStringLiteral("Sostituzione display"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Il campo Costo è OBBLIGATORIO")});
    QCOMPARE(focus(), child<QWidget>(w, "costo"));
    type(w, "costo", QStringLiteral("80.5"));   // the full stop is typed as the decimal comma
    QCOMPARE(text(w, "costo"), QStringLiteral("80,5"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Codice esistente: usarne un altro!")});
    QCOMPARE(focus(), child<QWidget>(w, "CODICE"));
    QCOMPARE(count(f), 1);
    QCOMPARE(text(w, "operazione"), QStringLiteral("Sostituzione display"));   // what was typed stays

    type(w, "CODICE", QStringLiteral("DSP"));
    child<QPlainTextEdit>(w, "note")->setPlainText(QStringLiteral("Display originale"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(count(f), 2);
    QCOMPARE(field(f, "OPERAZIONE", "DSP"), QStringLiteral("Sostituzione display"));
    QCOMPARE(field(f, "COSTO", "DSP"), QStringLiteral("80,50"));
    QCOMPARE(field(f, "NOTE", "DSP"), QStringLiteral("Display originale"));
    QCOMPARE(focus(), child<QWidget>(w, "agg"));
    QVERIFY(!enabled(w, "sav"));

    // Modify the new operation: keeping its own code saves; another record's code does not.
    QVERIFY(click(w, "ult"));
    QCOMPARE(text(w, "CODICE"), QStringLiteral("DSP"));
    QVERIFY(click(w, "agg"));
    type(w, "costo", QStringLiteral("90"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(field(f, "COSTO", "DSP"), QStringLiteral("90,00"));
    QVERIFY(click(w, "ult"));
    QVERIFY(click(w, "agg"));
    type(w, "CODICE", QStringLiteral("RIP1"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Codice esistente: usarne un altro!")});
    QCOMPARE(field(f, "COSTO", "DSP"), QStringLiteral("90,00"));
    QVERIFY(click(w, "anl"));
    QCOMPARE(focus(), child<QWidget>(w, "agg"));
    QVERIFY(click(w, "ult"));

    // Delete: the question defaults to No; No keeps the record, Yes deletes it.
    f.messages().clear();
    f.messages().answer(MsgAnswer::No);
    QVERIFY(click(w, "cancell"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Confermi cancellazione della lavorazione DSP?")});
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(count(f), 2);
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "cancell"));
    QCOMPARE(count(f), 1);
    QCOMPARE(field(f, "OPERAZIONE", "rip1"), QStringLiteral("Riparazione scheda"));
    QCOMPARE(text(w, "CODICE"), QStringLiteral("rip1"));
    QVERIFY(focus() != child<QWidget>(w, "cancell"));

    delete w;
}

QTEST_MAIN(TestInserimento)
#include "test_inserimento.moc"
