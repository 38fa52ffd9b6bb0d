#include "communication/ui/emailing.h"
#include "frame/ui/windowregistry.h"

namespace qv {

// The e-mail window (menu UTILITA', "E-mailing").
void registerMailWindows()
{
    registerWindow(QStringLiteral("Emailing"), [] { return new Emailing; });
}

} // namespace qv
