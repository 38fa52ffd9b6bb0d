#include "frame/ui/windowregistry.h"

namespace qv {

// The windows of the master data (menu ANAGRAFICHE).
void registerMasterDataWindows()
{
}

} // namespace qv
