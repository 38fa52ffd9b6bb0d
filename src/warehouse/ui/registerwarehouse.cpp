#include "frame/ui/windowregistry.h"
#include "warehouse/ui/articoli.h"
#include "warehouse/ui/avvisa.h"
#include "warehouse/ui/lista.h"
#include "warehouse/ui/inventario.h"
#include "warehouse/ui/movimenti.h"
#include "warehouse/ui/movintario.h"
#include "warehouse/ui/storico.h"

namespace qv {

// The warehouse windows: articles (menu ANAGRAFICHE), stock movements, the article history, the
// inventory and its history grid, the reorder list and the stock list (menu MAGAZZINO).
void registerWarehouseWindows()
{
    registerWindow(QStringLiteral("articoli"), [] { return new Articoli; });
    registerWindow(QStringLiteral("movimenti"), [] { return new Movimenti; });
    registerWindow(QStringLiteral("storico"), [] { return new Storico; });
    registerWindow(QStringLiteral("AVVISA"), [] { return new Avvisa; });
    registerWindow(QStringLiteral("ListA"), [] { return new Lista; });
    registerWindow(QStringLiteral("inventario"), [] { return new Inventario; });
    registerWindow(QStringLiteral("movintario"), [] { return new Movintario; });
}

} // namespace qv
