#include "frame/ui/windowregistry.h"
#include "purchasing/ui/ordini.h"

namespace qv {

// The buying windows (menu ACQUISTI): the supplier orders.
void registerPurchasingWindows()
{
    registerWindow(QStringLiteral("ordini"), [] { return new Ordini; });
}

} // namespace qv
