#include "frame/ui/windowregistry.h"
#include "warehouse/ui/articoli.h"
#include "warehouse/ui/inventario.h"
#include "warehouse/ui/movimenti.h"
#include "warehouse/ui/movintario.h"
#include "warehouse/ui/storico.h"

namespace qv {

// The warehouse windows: articles (menu ANAGRAFICHE), stock movements and the article
// history (menu MAGAZZINO).
void registerWarehouseWindows()
{
    registerWindow(QStringLiteral("articoli"), [] { return new Articoli; });
    registerWindow(QStringLiteral("movimenti"), [] { return new Movimenti; });
    registerWindow(QStringLiteral("storico"), [] { return new Storico; });
    registerWindow(QStringLiteral("inventario"), [] { return new Inventario; });
    registerWindow(QStringLiteral("movintario"), [] { return new Movintario; });
}

} // namespace qv
