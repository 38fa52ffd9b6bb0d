// The key filter on real boxes: what is typed, pasted (keys, context menu) and dropped
// into a box goes through the rules of its input kind.

#include "frame/ui/keyvalidator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QtTest>

using namespace qv;

class TestKeyValidator : public QObject {
    Q_OBJECT
private slots:
    void typingAndPastingGoThroughTheFilter();
    void contextMenuPasteAndDrop();
    void lockedComboAndPlainTextBoxes();

private:
    // Sends Ctrl+V as a key event, so the paste goes through the box's key handling and the filter
    // attached to it.
    static void pasteKeys(QWidget* w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); }
    // Opens the box's context menu and returns its "Paste" entry.
    static QAction* openMenuPaste(QLineEdit* box)
    {
        // Sends a mouse context-menu event at (2,2), so the box opens its standard menu as the
        // active popup. The "Paste" entry is found by its "&Paste" text. Null is returned when no
        // popup opens or no entry matches.
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &ev);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return nullptr;
        for (QAction* a : menu->actions()) {
            if (a->text().startsWith(QLatin1String("&Paste")))
                return a;
        }
        return nullptr;
    }
};

void TestKeyValidator::typingAndPastingGoThroughTheFilter()
{
    QWidget window;
    auto* amount = new QLineEdit(&window);
    auto* surname = new QLineEdit(&window);
    auto* code = new QLineEdit(&window);
    auto* free = new QLineEdit(&window);
    KeyValidator::attach(amount, QStringLiteral("Currency"));
    KeyValidator::attach(surname, QStringLiteral("Ana"));
    KeyValidator::attach(code, QStringLiteral("CodFisc"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Currency: the leading "." is dropped, the separator after "12" becomes the comma, the later
    // "," is dropped as a second separator, and "x" is dropped, giving "12,5".
    QTest::keyClicks(amount, QStringLiteral(".12.5,x"));
    QCOMPARE(amount->text(), QStringLiteral("12,5"));
    // Backspace still deletes through the filter.
    QTest::keyClick(amount, Qt::Key_Backspace);
    QCOMPARE(amount->text(), QStringLiteral("12,"));

    // Ana: the apostrophe is stored as "°", when typed and also when pasted later in this test.
    QTest::keyClicks(surname, QStringLiteral("O'Neil"));
    QCOMPARE(surname->text(), QStringLiteral("O°Neil"));

    // CodFisc upper-cases typed letters.
    QTest::keyClicks(code, QStringLiteral("rss1"));
    QCOMPARE(code->text(), QStringLiteral("RSS1"));

    QClipboard* clip = QGuiApplication::clipboard();
    clip->setText(QStringLiteral("abc"));
    // Pasted lowercase text is refused whole rather than upper-cased, leaving "RSS1"; "MRA" is
    // accepted and appended.
    pasteKeys(code);
    QCOMPARE(code->text(), QStringLiteral("RSS1"));
    pasteKeys(free);  // a box without a kind takes anything
    QCOMPARE(free->text(), QStringLiteral("abc"));
    clip->setText(QStringLiteral("MRA"));
    pasteKeys(code);
    QCOMPARE(code->text(), QStringLiteral("RSS1MRA"));

    clip->setText(QStringLiteral("D'Amico"));
    surname->clear();
    pasteKeys(surname);
    QCOMPARE(surname->text(), QStringLiteral("D°Amico"));
    // ",3" would add a second comma to "12,", so the whole paste is refused.
    clip->setText(QStringLiteral(",3"));
    pasteKeys(amount);
    QCOMPARE(amount->text(), QStringLiteral("12,"));
}

void TestKeyValidator::contextMenuPasteAndDrop()
{
    QWidget window;
    auto* code = new QLineEdit(&window);
    code->setProperty(KeyValidator::KindProperty, QStringLiteral("CodFisc"));
    // attachAll attaches the filter to each box whose KindProperty is set, here the CodFisc box.
    KeyValidator::attachAll(&window);  // the kind as a .ui file gives it
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Paste is triggered only when the menu enables it; the popup is then closed, so the next call
    // opens a fresh menu.
    auto menuPaste = [&](QLineEdit* box) {
        QAction* paste = openMenuPaste(box);
        QVERIFY(paste);
        if (paste->isEnabled())
            paste->trigger();
        QApplication::activePopupWidget()->close();
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    menuPaste(code);
    QCOMPARE(code->text(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("ABC"));
    menuPaste(code);
    QCOMPARE(code->text(), QStringLiteral("ABC"));

    // Sends a drag-enter and then a drop near the right edge of the box, and returns whether the
    // drop was accepted; accepted text goes at the end.
    auto drop = [&](const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPointF at(code->width() - 2, 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(code, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(code, &dropped);
        return dropped.isAccepted();
    };
    // Lowercase "x1" is refused and leaves "ABC"; "X1" is appended.
    QVERIFY(!drop(QStringLiteral("x1")));
    QCOMPARE(code->text(), QStringLiteral("ABC"));
    drop(QStringLiteral("X1"));
    QCOMPARE(code->text(), QStringLiteral("ABCX1"));
}

void TestKeyValidator::lockedComboAndPlainTextBoxes()
{
    QWidget window;
    auto* locked = new QLineEdit(QStringLiteral("fisso"), &window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    auto* notes = new QPlainTextEdit(&window);
    KeyValidator::attach(locked, QStringLiteral("Locked"));
    KeyValidator::attach(combo, QStringLiteral("Integer"));
    KeyValidator::attach(notes, QStringLiteral("UCase"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Locked: Backspace, Delete, typing and pasting all leave "fisso", while the cursor keys still
    // move the cursor and the menu's Paste is disabled.
    locked->setCursorPosition(2);
    QTest::keyClick(locked, Qt::Key_Backspace);
    QTest::keyClick(locked, Qt::Key_Delete);
    QTest::keyClicks(locked, QStringLiteral("x"));
    QGuiApplication::clipboard()->setText(QStringLiteral("y"));
    pasteKeys(locked);
    QCOMPARE(locked->text(), QStringLiteral("fisso"));
    QTest::keyClick(locked, Qt::Key_End);  // moving the cursor still works
    QCOMPARE(locked->cursorPosition(), 5);
    QAction* paste = openMenuPaste(locked);
    QVERIFY(paste);
    QVERIFY(!paste->isEnabled());
    QApplication::activePopupWidget()->close();

    combo->setFocus();
    // Integer on an editable combo box: the letter and the "." are dropped.
    QTest::keyClicks(combo, QStringLiteral("1a2.3"));
    QCOMPARE(combo->currentText(), QStringLiteral("123"));

    notes->setFocus();
    // UCase on a plain-text box: "ab1c" becomes "ABC", with the digit dropped, and the pasted
    // lowercase "de" adds nothing.
    QTest::keyClicks(notes, QStringLiteral("ab1c"));
    QGuiApplication::clipboard()->setText(QStringLiteral("de"));
    pasteKeys(notes);
    QCOMPARE(notes->toPlainText(), QStringLiteral("ABC"));
}

QTEST_MAIN(TestKeyValidator)
#include "test_keyvalidator.moc"
