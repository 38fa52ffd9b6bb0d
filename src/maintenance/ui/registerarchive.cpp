#include "frame/ui/windowregistry.h"

namespace qv {

// The archive maintenance window: reset, repair, compaction and backup.
void registerArchiveWindows()
{
}

} // namespace qv
