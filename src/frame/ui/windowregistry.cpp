/*
 * Maps window names, lower-cased so letter case never matters, to factories kept in one
 * process-wide table; each createWindow call runs the factory again.
 */
#include "frame/ui/windowregistry.h"

#include "frame/ui/workwindow.h"

#include <QHash>

namespace qv {

namespace {
QHash<QString, WindowFactory>& registry()
{
    // Built on first use, so a registration made during static initialisation elsewhere still
    // finds the table ready.
    static QHash<QString, WindowFactory> r;
    return r;
}
} // namespace

void registerWindow(const QString& name, WindowFactory factory)
{
    // QHash::insert replaces: registering "Clienti" after "clienti" keeps only the later factory.
    registry().insert(name.toLower(), std::move(factory));
}

bool hasWindow(const QString& name)
{
    return registry().contains(name.toLower());
}

WorkWindow* createWindow(const QString& name)
{
    const auto it = registry().constFind(name.toLower());
    return it == registry().constEnd() ? nullptr : (*it)();
}

} // namespace qv
