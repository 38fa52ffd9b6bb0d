#include "frame/ui/windowregistry.h"
#include "repair/ui/ricezione.h"

namespace qv {

// The repair windows: the intake card ("Ricezione Apparecchi") and its internal version
// ("Documenti interni").
void registerRepairWindows()
{
    registerWindow(QStringLiteral("RICEZIONE"), [] { return new Ricezione(AcceptanceVariant::Customer); });
    registerWindow(QStringLiteral("RIC_interno"), [] { return new Ricezione(AcceptanceVariant::Internal); });
}

} // namespace qv
