#include "frame/ui/windowregistry.h"

namespace qv {

// The e-mail window.
void registerMailWindows()
{
}

} // namespace qv
