#include "frame/ui/windowregistry.h"

namespace qv {

// The due-dates calendar.
void registerDueDateWindows()
{
}

} // namespace qv
