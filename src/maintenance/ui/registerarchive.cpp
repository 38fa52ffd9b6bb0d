#include "frame/ui/windowregistry.h"
#include "maintenance/ui/resetta.h"

namespace qv {

// The archive maintenance window: reset, repair, compaction and backup (menu UTILITA', "Archivi").
void registerArchiveWindows()
{
    registerWindow(QStringLiteral("resetta"), [] { return new Resetta; });
}

} // namespace qv
