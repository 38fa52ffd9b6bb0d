#include "support/windowdriver.h"

#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace qv::test {

QWidget* findControl(QWidget* w, const QString& name, const QMetaObject& type)
{
    if (!w)
        qFatal("no window to look for %s in", qPrintable(name));
    for (QWidget* c : w->findChildren<QWidget*>(name)) {
        if (type.cast(c))
            return c;
    }
    qFatal("no control %s of type %s", qPrintable(name), type.className());
    return nullptr;
}

bool click(QWidget* w, const QString& button)
{
    auto* b = child<QAbstractButton>(w, button);
    if (!b->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("button %1 is disabled").arg(button)), __FILE__, __LINE__);
        return false;
    }
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
    return true;
}

bool enabled(QWidget* w, const QString& name)
{
    return child<QWidget>(w, name)->isEnabled();
}

void type(QWidget* w, const QString& box, const QString& value)
{
    auto* e = child<QLineEdit>(w, box);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, value);
    QCoreApplication::processEvents();
}

QString text(QWidget* w, const QString& box)
{
    return child<QLineEdit>(w, box)->text();
}

void enter(QWidget* w, const QString& box)
{
    QTest::keyClick(child<QWidget>(w, box), Qt::Key_Return);
    QCoreApplication::processEvents();
}

void leave(QWidget* w, const QString& box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(child<QWidget>(w, box), &out);
    QCoreApplication::processEvents();
}

void showActive(WorkWindow* w, QSize size)
{
    w->resize(size);
    w->show();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("window %s not active", qPrintable(w->objectName()));
    w->activate();
}

QPointer<WorkWindow> open(const QString& name, QSize size)
{
    QPointer<WorkWindow> w = createWindow(name);
    if (!w)
        qFatal("window %s not registered", qPrintable(name));
    showActive(w, size);
    return w;
}

void settle()
{
    QCoreApplication::processEvents();
    QTest::qWait(0);
}

} // namespace qv::test
