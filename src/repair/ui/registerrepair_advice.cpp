#include "frame/ui/windowregistry.h"
#include "repair/ui/stampeallegate.h"

namespace qv {

// The advice sheets (menu LAVORAZIONI, "Stampe allegate").
void registerAdviceWindows()
{
    registerWindow(QStringLiteral("STAMPE_ALLEGATE"), [] { return new StampeAllegate; });
}

} // namespace qv
