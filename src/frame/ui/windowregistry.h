#pragma once
// The working windows the menus open, by their names ("parametri", "Clienti", ...).
// Each area registers its windows once at start; a name with no window opens nothing.

#include <QString>
#include <functional>

class QWidget;

namespace qv {

class WorkWindow;

using WindowFactory = std::function<WorkWindow*()>;

void registerWindow(const QString& name, WindowFactory factory);
bool hasWindow(const QString& name);
// A new window of that name, or null when none is registered.
WorkWindow* createWindow(const QString& name);

// Registers the windows of every area (called once by the application and by GUI tests).
void registerAllWindows();

} // namespace qv
