/*
 * Registers the two sales windows under their names, each factory creating a new window.
 */
#include "frame/ui/windowregistry.h"
#include "sales/ui/emessi.h"
#include "sales/ui/vendite.h"

namespace qv {

void registerSalesWindows()
{
    registerWindow(QStringLiteral("emessi"), [] { return new Emessi; });
    registerWindow(QStringLiteral("VENDITE"), [] { return new Vendite; });
}

} // namespace qv
