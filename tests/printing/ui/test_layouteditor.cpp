// The layout editors and the print set-up window, driven as a user does: a new layout stamped
// with its family, "Applica valori predefiniti" only while editing and keeping the name, the
// protected layouts kept, three digits at most in reading order, a layout off the sheet refused by
// its field, and the set-up window closing the others before opening an editor.

#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "printing/layouts.h"
#include "printing/ui/layouteditor.h"
#include "support/tabchain.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

const QString kEmptyName = QStringLiteral("Il campo Salva con nome non puo' essere vuoto!");
const QString kProtected = QStringLiteral("E' sconsigliabile cancellare le impostazioni predefinite!");

// Moves the editor to the record named name (table order).
void goTo(WorkWindow* w, const QString& name)
{
    click(w, QStringLiteral("prim"));
    for (int i = 0; i < 20 && text(w, QStringLiteral("MODULO")) != name; ++i)
        click(w, QStringLiteral("avanti"));
    QCOMPARE(text(w, QStringLiteral("MODULO")), name);
}

QVariant stored(Database& db, const QString& table, const QString& field, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE MODULO = ? COLLATE BINARY").arg(field, table), {name});
}

} // namespace

class TestLayoutEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    void newLayoutIsStampedWithItsFamily();
    void defaultsKeepTheNameAndWaitForSalva();
    void protectedLayoutsStay();
    void coordinatesTakeThreeDigits();
    void offSheetLayoutIsRefused();
    void setupWindowOpensAnEditorAlone();
};

void TestLayoutEditor::newLayoutIsStampedWithItsFamily()
{
    Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("stampe_prev"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Moduli di stampa"));
    QVERIFY(!enabled(w, QStringLiteral("PRED")));
    // The quote editor has no customer fiscal code.
    QVERIFY(!static_cast<LayoutEditor*>(w.data())->coordinateBox(QStringLiteral("CFCLI_TOP")));

    click(w, QStringLiteral("nw"));
    QVERIFY(enabled(w, QStringLiteral("PRED")));
    click(w, QStringLiteral("PRED"));
    QCOMPARE(text(w, QStringLiteral("QT_LEFT")), QStringLiteral("145"));
    type(w, QStringLiteral("TOTALE_TOP"), QStringLiteral("250"));

    // No name: refused, still editing with what was typed.
    click(w, QStringLiteral("sav"));
    QCOMPARE(f.messages().lastText(), kEmptyName);
    QCOMPARE(f.messages().shown.last().icon, MsgIcon::Error);
    QVERIFY(enabled(w, QStringLiteral("sav")));
    QCOMPARE(text(w, QStringLiteral("TOTALE_TOP")), QStringLiteral("250"));

    type(w, QStringLiteral("MODULO"), QStringLiteral("Carta A4"));
    click(w, QStringLiteral("sav"));
    QVERIFY(!enabled(w, QStringLiteral("PRED")));
    QCOMPARE(stored(f.db(), QStringLiteral("MODULO_PREV"), QStringLiteral("MODELLO"), QStringLiteral("Carta A4")).toString(),
             QStringLiteral("PREVENTIVO"));
    const LayoutRead back = readLayout(f.db(), LayoutKind::Quote, QStringLiteral("Carta A4"));
    QVERIFY(back.ok());
    PrintLayout expected = defaultLayout(LayoutKind::Quote, QStringLiteral("Carta A4"));
    expected.total.top = 250;
    QCOMPARE(*back.layout, expected);
    QVERIFY(listLayouts(f.db(), LayoutKind::Quote).names.contains(QStringLiteral("Carta A4")));
    QVERIFY(!listLayouts(f.db(), LayoutKind::Fiscal).names.contains(QStringLiteral("Carta A4")));
    delete w;
}

void TestLayoutEditor::defaultsKeepTheNameAndWaitForSalva()
{
    Fixture f;
    PrintLayout moved = defaultLayout(LayoutKind::Fiscal, QStringLiteral("Carta vecchia"));
    moved.company = {33, 44};
    moved.firstRow.top = 95;
    QVERIFY(storeLayout(f.db(), LayoutKind::Fiscal, moved, 0, nullptr));

    QPointer<WorkWindow> w = open(QStringLiteral("moduli_fiscali"));
    QCOMPARE(child<QLabel>(w, QStringLiteral("titolo"))->text(), QStringLiteral("Modulo doc. Fiscali"));
    goTo(w, QStringLiteral("Carta vecchia"));
    QCOMPARE(text(w, QStringLiteral("ESERC_LEFT")), QStringLiteral("44"));

    // Defaults then "Annulla": nothing stored.
    click(w, QStringLiteral("agg"));
    click(w, QStringLiteral("PRED"));
    QCOMPARE(text(w, QStringLiteral("ESERC_TOP")), QStringLiteral("10"));
    QCOMPARE(text(w, QStringLiteral("QT_TOP")), QStringLiteral("80"));
    QCOMPARE(text(w, QStringLiteral("MODULO")), QStringLiteral("Carta vecchia"));
    QCOMPARE(*readLayout(f.db(), LayoutKind::Fiscal, QStringLiteral("Carta vecchia")).layout, moved);
    click(w, QStringLiteral("anl"));
    QVERIFY(!enabled(w, QStringLiteral("PRED")));
    QCOMPARE(*readLayout(f.db(), LayoutKind::Fiscal, QStringLiteral("Carta vecchia")).layout, moved);

    // Defaults then "Salva": every coordinate back, the name kept.
    goTo(w, QStringLiteral("Carta vecchia"));
    click(w, QStringLiteral("agg"));
    click(w, QStringLiteral("PRED"));
    click(w, QStringLiteral("sav"));
    QCOMPARE(*readLayout(f.db(), LayoutKind::Fiscal, QStringLiteral("Carta vecchia")).layout,
             defaultLayout(LayoutKind::Fiscal, QStringLiteral("Carta vecchia")));
    delete w;
}

void TestLayoutEditor::protectedLayoutsStay()
{
    Fixture f;
    QVERIFY(storeLayout(f.db(), LayoutKind::Quote, defaultLayout(LayoutKind::Quote, QStringLiteral("predefinito")), 0, nullptr));
    QPointer<WorkWindow> w = open(QStringLiteral("stampe_prev"));
    for (const QString& name : {QStringLiteral("Predefinito"), QStringLiteral("Preventivo senza intestazione")}) {
        goTo(w, name);
        f.messages().clear();
        click(w, QStringLiteral("cancell"));
        QCOMPARE(f.messages().texts(), QStringList{kProtected});
        QVERIFY(stored(f.db(), QStringLiteral("MODULO_PREV"), QStringLiteral("MODULO"), name).isValid());
    }
    // Another case of the same name is an ordinary layout: asked, then deleted.
    goTo(w, QStringLiteral("predefinito"));
    f.messages().clear();
    f.messages().answer(MsgAnswer::Yes);
    click(w, QStringLiteral("cancell"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Confermi cancellazione del prospetto di stampa predefinito?")});
    QVERIFY(!stored(f.db(), QStringLiteral("MODULO_PREV"), QStringLiteral("MODULO"), QStringLiteral("predefinito")).isValid());
    QCOMPARE(listLayouts(f.db(), LayoutKind::Quote).names.size(), 2);
    delete w;
}

void TestLayoutEditor::coordinatesTakeThreeDigits()
{
    Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("moduli_fiscali"));
    click(w, QStringLiteral("agg"));
    // Tab runs through the name, then the coordinates row by row across both halves.
    const QString tab = tabOrderProblem(w, child<QWidget>(w, QStringLiteral("MODULO")));
    QVERIFY2(tab.isEmpty(), qPrintable(tab));
    auto* box = child<QLineEdit>(w, QStringLiteral("TOTALIVA_TOP"));
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("1a2-345"));
    QCOMPARE(box->text(), QStringLiteral("123"));
    // A pasted text with letters does not get in either.
    box->selectAll();
    box->insert(QStringLiteral("7x"));
    QCOMPARE(box->text(), QStringLiteral("123"));
    click(w, QStringLiteral("sav"));
    QCOMPARE(stored(f.db(), QStringLiteral("MODULO_FATT"), QStringLiteral("TOTALIVA_TOP"), QStringLiteral("Predefinito")).toInt(), 123);
    delete w;
}

// Three digits fit a box but not always the sheet: a layout whose rows or number would leave the
// paper is refused with the field named, the focus on its box, the record still in edit and
// nothing stored.
void TestLayoutEditor::offSheetLayoutIsRefused()
{
    Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("moduli_fiscali"));
    click(w, QStringLiteral("nw"));
    type(w, QStringLiteral("MODULO"), QStringLiteral("Carta lunga"));
    struct Case {
        QString field;
        QString value;
        QString reason;
    };
    for (const Case& c : {Case{"QT_TOP", "999", "(QT_TOP) è 999 mm, fuori da un foglio alto 297 mm"},
                          Case{"QT_TOP", "215", "(QT_TOP) è 215 mm: le righe devono iniziare almeno 30 mm sopra"},
                          Case{"NRO_LEFT", "250", "(NRO_LEFT) è 250 mm, fuori da un foglio largo 210 mm"}}) {
        click(w, QStringLiteral("PRED"));
        type(w, c.field, c.value);
        f.messages().clear();
        click(w, QStringLiteral("sav"));
        QCOMPARE(f.messages().texts().size(), 1);
        QVERIFY2(f.messages().lastText().startsWith(QStringLiteral("Il modulo non entra nel foglio: "))
                     && f.messages().lastText().contains(c.reason),
                 qPrintable(f.messages().lastText()));
        QCOMPARE(f.messages().shown.last().icon, MsgIcon::Error);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, c.field));
        QVERIFY(enabled(w, QStringLiteral("sav")));
        QVERIFY(!listLayouts(f.db(), LayoutKind::Fiscal).names.contains(QStringLiteral("Carta lunga")));
    }
    click(w, QStringLiteral("PRED"));
    click(w, QStringLiteral("sav"));
    QVERIFY(readLayout(f.db(), LayoutKind::Fiscal, QStringLiteral("Carta lunga")).ok());
    delete w;
}

void TestLayoutEditor::setupWindowOpensAnEditorAlone()
{
    Fixture f;
    MainWindow main;
    main.setPausesEnabled(false);
    main.resize(1200, 800);
    main.show();
    settle();
    main.openWindow(QStringLiteral("stampe_prev"));
    QPointer<WorkWindow> setup = main.openWindow(QStringLiteral("GESTPRN"));
    settle();
    QCOMPARE(setup->windowTitle(), QStringLiteral("Moduli di Stampa"));
    click(setup, QStringLiteral("np"));
    settle();
    QVERIFY(setup.isNull());
    QStringList open;
    for (WorkWindow* w : main.workWindows())
        open << w->objectName();
    QCOMPARE(open, QStringList{QStringLiteral("moduli_fiscali")});

    // An editor that refuses to close (its close question answered No) stays beside the new one.
    click(main.activeWorkWindow(), QStringLiteral("agg"));
    main.openWindow(QStringLiteral("GESTPRN"));
    settle();
    f.messages().answer(MsgAnswer::No);
    click(main.activeWorkWindow(), QStringLiteral("ap"));
    settle();
    open.clear();
    for (WorkWindow* w : main.workWindows())
        open << w->objectName();
    open.sort();
    QCOMPARE(open, (QStringList{QStringLiteral("moduli_fiscali"), QStringLiteral("stampe_prev")}));
}

QTEST_MAIN(TestLayoutEditor)
#include "test_layouteditor.moc"
