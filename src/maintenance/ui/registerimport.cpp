#include "frame/ui/windowregistry.h"
#include "maintenance/ui/importana.h"

namespace qv {

// The data import window (menu FILE, "Importazione dati"); the whole-archive import of an older
// Access archive is its button "Importa archivio Access...".
void registerImportWindows()
{
    registerWindow(QStringLiteral("importana"), [] { return new Importana; });
}

} // namespace qv
