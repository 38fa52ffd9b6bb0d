#include "accounting/ui/scadenze.h"
#include "frame/ui/windowregistry.h"

namespace qv {

// The due-dates calendar.
void registerDueDateWindows()
{
    registerWindow(QStringLiteral("scadenze"), [] { return new Scadenze; });
}

} // namespace qv
