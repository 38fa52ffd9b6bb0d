#include "frame/ui/azienda.h"
#include "frame/ui/parametri.h"
#include "frame/ui/windowregistry.h"

namespace qv {

// The windows of the procedure parameters and of the company data (menu FILE).
void registerParameterWindows()
{
    registerWindow(QStringLiteral("parametri"), [] { return new Parametri; });
    registerWindow(QStringLiteral("Azienda"), [] { return new Azienda; });
}

} // namespace qv
