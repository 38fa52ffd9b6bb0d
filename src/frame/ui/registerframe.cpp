#include "frame/ui/cambiopasw.h"
#include "frame/ui/infowindows.h"
#include "frame/ui/windowregistry.h"

namespace qv {

void registerParameterWindows();

void registerFrameWindows()
{
    registerParameterWindows();
    registerWindow(QStringLiteral("CAMBIOPASW"), [] { return new CambioPasw(); });
    registerWindow(QStringLiteral("browser"), [] { return new BrowserWindow(); });
    registerWindow(QStringLiteral("about"), [] { return new AboutWindow(); });
    registerWindow(QStringLiteral("servizio"), [] { return new ServizioWindow(); });
}

} // namespace qv
