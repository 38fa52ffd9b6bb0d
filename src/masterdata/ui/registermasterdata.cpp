#include "frame/ui/windowregistry.h"
#include "masterdata/ui/clienti.h"

namespace qv {

// The windows of the master data (menu ANAGRAFICHE).
void registerMasterDataWindows()
{
    registerWindow(QStringLiteral("Clienti"), [] { return new Clienti; });
}

} // namespace qv
