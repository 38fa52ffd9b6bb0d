#pragma once
// Drives windows as a user does, by the objectName of their controls: find a control, click a
// button, type into a box, press Enter, leave a box, open a registered window. Every UI test uses
// these instead of copies of its own.

#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace qv {
class WorkWindow;
}

namespace qv::test {

// The control named `name` inside `w`; a missing control ends the test program with its name.
QWidget* findControl(QWidget* w, const QString& name, const QMetaObject& type);

template <typename T = QWidget>
T* child(QWidget* w, const QString& name)
{
    return static_cast<T*>(findControl(w, name, T::staticMetaObject));
}
template <typename T = QWidget>
T* child(QWidget& w, const QString& name)
{
    return child<T>(&w, name);
}

// Clicks an enabled button (a disabled one fails the test) and lets queued work run.
bool click(QWidget* w, const QString& button);
inline bool click(QWidget& w, const QString& button) { return click(&w, button); }

// Whether the control is enabled.
bool enabled(QWidget* w, const QString& name);

// Replaces the text of a line edit by typing, key by key, as a user does.
void type(QWidget* w, const QString& box, const QString& text);
inline void type(QWidget& w, const QString& box, const QString& text) { type(&w, box, text); }

// The text of a line edit.
QString text(QWidget* w, const QString& box);
inline QString text(QWidget& w, const QString& box) { return text(&w, box); }

// Presses Enter in a box.
void enter(QWidget* w, const QString& box);

// The user leaves a box with Tab; what runs once the focus has settled runs too.
void leave(QWidget* w, const QString& box);

// Shows a window at a working size, waits until it is active and runs its activation.
void showActive(WorkWindow* w, QSize size = QSize(1150, 720));

// Creates a window registered under `name`, shown and activated as above.
QPointer<WorkWindow> open(const QString& name, QSize size = QSize(1150, 720));

// Lets queued events and zero-length timers run.
void settle();

} // namespace qv::test
