#include "frame/ui/windowregistry.h"
#include "repair/ui/inserimento.h"

namespace qv {

// The operations catalogue (menu LAVORAZIONI, "Inserimento").
void registerOperationsWindows()
{
    registerWindow(QStringLiteral("inserimento"), [] { return new Inserimento; });
}

} // namespace qv
