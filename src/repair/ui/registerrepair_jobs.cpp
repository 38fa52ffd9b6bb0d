#include "frame/ui/windowregistry.h"
#include "repair/ui/lavorazioni.h"
#include "repair/ui/programmazione.h"

namespace qv {

// The planning of the work ("Programmazione") and the jobs of each collaborator
// ("Lav/chiusura").
void registerJobsWindows()
{
    registerWindow(QStringLiteral("programmazione"), [] { return new Programmazione; });
    registerWindow(QStringLiteral("lavorazioni"), [] { return new Lavorazioni; });
}

} // namespace qv
