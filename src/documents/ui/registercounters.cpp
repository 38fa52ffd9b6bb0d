#include "documents/ui/cambionum.h"
#include "frame/ui/windowregistry.h"

namespace qv {

// The counters window, opened by the "Progressivi" button of the document windows.
void registerCounterWindows()
{
    registerWindow(QStringLiteral("cambionum"), [] { return new Cambionum; });
}

} // namespace qv
