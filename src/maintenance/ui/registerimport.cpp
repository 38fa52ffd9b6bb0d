#include "frame/ui/windowregistry.h"

namespace qv {

// The data import window.
void registerImportWindows()
{
}

} // namespace qv
