#pragma once
// Walks the Tab chain of a shown, active window as a user does (pressing Tab) and checks it
// against what the eye sees: the text boxes first, each one after the box before it in reading
// order (top to bottom, left to right on a row), then the check boxes, in reading order too.
// Buttons may come anywhere after the text boxes.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

namespace qv::test {

// The controls Tab visits from `first`, once round the chain.
inline QList<QWidget*> tabChain(QWidget* first)
{
    QList<QWidget*> chain;
    first->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QWidget* current = QApplication::focusWidget();
    while (current && !chain.contains(current) && chain.size() < 500) {
        chain << current;
        QTest::keyClick(current, Qt::Key_Tab);
        QCoreApplication::processEvents();
        current = QApplication::focusWidget();
    }
    return chain;
}

// The controls of `names` in the order the focus chain visits them, from the first one (a chain
// walked without key presses, for windows whose boxes react to Tab).
inline QStringList tabOrder(QWidget* w, const QStringList& names)
{
    QStringList seen;
    QWidget* start = w->findChild<QWidget*>(names.first());
    QWidget* c = start;
    do {
        if (names.contains(c->objectName()) && !seen.contains(c->objectName()))
            seen << c->objectName();
        c = c->nextInFocusChain();
    } while (c && c != start);
    return seen;
}

inline bool isTextBox(const QWidget* w)
{
    if (auto* co = qobject_cast<const QComboBox*>(w))
        return co->isEditable();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Whether a comes before b in reading order inside window: a row above, or the same row (the
// two overlap vertically by half a box) and further left.
inline bool readsBefore(QWidget* window, QWidget* a, QWidget* b)
{
    const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
    const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
    const int overlap = qMin(ra.bottom(), rb.bottom()) - qMax(ra.top(), rb.top());
    if (overlap * 2 >= qMin(ra.height(), rb.height()))
        return ra.left() < rb.left();
    return ra.top() < rb.top();
}

// What is wrong with the Tab chain of window starting from first; empty when nothing is.
inline QString tabOrderProblem(QWidget* window, QWidget* first)
{
    const QList<QWidget*> chain = tabChain(first);
    const auto name = [](QWidget* w) { return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(); };
    QStringList visited;
    for (QWidget* w : chain)
        visited << name(w);
    const QString where = QStringLiteral(" (Tab: %1)").arg(visited.join(QLatin1String(", ")));
    QWidget* lastText = nullptr;
    QWidget* lastCheck = nullptr;
    for (QWidget* w : chain) {
        if (isTextBox(w)) {
            if (lastCheck)
                return QStringLiteral("text box %1 after check box %2").arg(name(w), name(lastCheck)) + where;
            if (lastText && !readsBefore(window, lastText, w))
                return QStringLiteral("text box %1 before %2 out of reading order").arg(name(lastText), name(w)) + where;
            lastText = w;
        } else if (qobject_cast<QCheckBox*>(w)) {
            if (lastCheck && !readsBefore(window, lastCheck, w))
                return QStringLiteral("check box %1 before %2 out of reading order").arg(name(lastCheck), name(w)) + where;
            lastCheck = w;
        }
    }
    return {};
}

} // namespace qv::test
