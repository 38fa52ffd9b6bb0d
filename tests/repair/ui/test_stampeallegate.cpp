// The advice-sheet window driven through its buttons: a sheet without a device refused with the
// focus on the device, sheets stored and visited in table order, the print of what the boxes
// hold before saving, and the close question of a sheet being edited.

#include "frame/programstate.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "masterdata/ui/registrylistprint.h"
#include "platform/drawing/recordingsurface.h"
#include "support/tabchain.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace qv {
// Declared here and called once from initTestCase, so that open() below can find the
// STAMPE_ALLEGATE window.
void registerAdviceWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

// Reads every stored sheet in rowid order and joins device, model and note with '|'. An empty
// column leaves an empty segment, so a sheet with only a device reads "Forno||".
QStringList stored(test::Fixture& f)
{
    QStringList out;
    const SqlRows r = f.db().query(
        QStringLiteral("SELECT APPARECCHIO, MODELLO, NOTE FROM STAMPE_ALLEGATE ORDER BY rowid"));
    for (const QVariantList& row : r.rows)
        out << QStringLiteral("%1|%2|%3").arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString());
    return out;
}

// The application-wide focus widget, compared with a named child to check where a step left the
// cursor.
QWidget* focus() { return QApplication::focusWidget(); }

// The note is a QPlainTextEdit, so its text is set directly on the child named "note".
void setNote(QWidget* w, const QString& text) { child<QPlainTextEdit>(w, "note")->setPlainText(text); }

} // namespace

class TestStampeAllegate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAdviceWindows(); }
    void storeBrowseAndPrint();
    void closingWhileEditingAsks();
};

// One scenario run in order: each step starts from the window state the step before left behind.
void TestStampeAllegate::storeBrowseAndPrint()
{
    test::Fixture f;
    QList<RecordedPage> printed;
    // The handler captures printed by reference. It is cleared before the test returns, so a later
    // print cannot write into this dead local.
    setPrintPreviewHandler([&](const QList<RecordedPage>& pages) { printed = pages; });

    QPointer<WorkWindow> w = open(QStringLiteral("STAMPE_ALLEGATE"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Ricezione"));
    QCOMPARE(child<QLabel>(w, "titolo")->text(), QStringLiteral("Ricezione apparecchiature"));
    // With an empty table only "nw" starts enabled; saving, editing, deleting and every navigation
    // button are off.
    QVERIFY(enabled(w, "nw"));
    for (const char* b : {"sav", "agg", "cancell", "anl", "prim", "indietro", "avanti", "ult"})
        QVERIFY2(!enabled(w, QString::fromLatin1(b)), b);

    // A sheet without a device is refused and keeps what was typed.
    QVERIFY(click(w, "nw"));
    QCOMPARE(focus(), child<QWidget>(w, "apparecchio"));
    type(w, "MODELLO", QStringLiteral("WX 200"));
    setNote(w, QStringLiteral("Pulire il filtro"));
    // Saving with an empty device must show one warning, give the device box the focus again, keep
    // the typed model and stay in editing.
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Il campo Apparecchio è OBBLIGATORIO")});
    QCOMPARE(f.messages().shown.last().icon, MsgIcon::Warning);
    QCOMPARE(focus(), child<QWidget>(w, "apparecchio"));
    QVERIFY(enabled(w, "sav"));
    QCOMPARE(text(w, "MODELLO"), QStringLiteral("WX 200"));
    QVERIFY(stored(f).isEmpty());

    // Printing before saving prints what the boxes hold.
    type(w, "apparecchio", QStringLiteral("Lavatrice"));
    // Printing while still editing goes through the handler; mid(1) skips the page's first text.
    // The device and model are joined by a space on one line, then come the heading and the note.
    QVERIFY(click(w, "stampo"));
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed[0].texts().mid(1), (QStringList{"Lavatrice WX 200", "Suggerimento", "Pulire il filtro"}));

    // Cleared so the next check sees only what this save shows.
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    // After a successful save the focus lands on the modify button.
    QCOMPARE(focus(), child<QWidget>(w, "agg"));

    // A device alone is enough; the sheets come back in the order they were stored.
    QVERIFY(click(w, "nw"));
    type(w, "apparecchio", QStringLiteral("Forno"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(stored(f), (QStringList{"Lavatrice|WX 200|Pulire il filtro", "Forno||"}));
    // After the second save the window shows the first sheet, not the one just stored.
    QCOMPARE(text(w, "apparecchio"), QStringLiteral("Lavatrice"));
    QVERIFY(click(w, "ult"));
    QCOMPARE(text(w, "apparecchio"), QStringLiteral("Forno"));
    QCOMPARE(child<QPlainTextEdit>(w, "note")->toPlainText(), QString());
    QVERIFY(click(w, "prim"));
    QCOMPARE(text(w, "MODELLO"), QStringLiteral("WX 200"));

    // Modify, then delete the first sheet: the other stays.
    QVERIFY(click(w, "agg"));
    QCOMPARE(focus(), child<QWidget>(w, "apparecchio"));
    setNote(w, QStringLiteral("Pulire il filtro\nOgni mese"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(stored(f).first(), QStringLiteral("Lavatrice|WX 200|Pulire il filtro\nOgni mese"));
    // The answer is queued before the click, so the delete confirmation gets Yes.
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "cancell"));
    QCOMPARE(stored(f), QStringList{QStringLiteral("Forno||")});
    // After the first sheet is deleted, the window moves to the remaining one.
    QCOMPARE(text(w, "apparecchio"), QStringLiteral("Forno"));

    // Walks the tab chain from the device box; an empty result means no problem, otherwise it is
    // the failure text.
    const QString tab = tabOrderProblem(w, child<QWidget>(w, "apparecchio"));
    QVERIFY2(tab.isEmpty(), qPrintable(tab));
    setPrintPreviewHandler({});
    delete w;
}

void TestStampeAllegate::closingWhileEditingAsks()
{
    test::Fixture f;
    // Inserted straight into the table so there is a sheet for "agg" to edit.
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO STAMPE_ALLEGATE (APPARECCHIO) VALUES ('Forno')")));
    QPointer<WorkWindow> w = open(QStringLiteral("STAMPE_ALLEGATE"));
    QVERIFY(click(w, "agg"));
    type(w, "apparecchio", QStringLiteral("Frigorifero"));

    const QString question = QStringLiteral(
        "Si tenta di chiudere un finestra nella quale risulta attiva un'operazione sui dati: Continuo?");
    // With No, closeWindow returns false. The question defaults to No, the program-wide SALTA_CLIC
    // flag is set, and the edited device stays in its box.
    f.messages().answer(MsgAnswer::No);
    QVERIFY(!w->closeWindow());
    QCOMPARE(f.messages().texts(), QStringList{question});
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
    QVERIFY(state().SALTA_CLIC);
    QCOMPARE(text(w, "apparecchio"), QStringLiteral("Frigorifero"));

    // With Yes the window closes without saving: the table still holds only the inserted sheet.
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(w->closeWindow());
    QCOMPARE(stored(f), QStringList{QStringLiteral("Forno||")});
    delete w;
}

QTEST_MAIN(TestStampeAllegate)
#include "test_stampeallegate.moc"
