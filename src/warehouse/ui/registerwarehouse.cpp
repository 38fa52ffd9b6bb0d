#include "frame/ui/windowregistry.h"
#include "warehouse/ui/articoli.h"
#include "warehouse/ui/avvisa.h"
#include "warehouse/ui/lista.h"
#include "warehouse/ui/movimenti.h"
#include "warehouse/ui/storico.h"

namespace qv {

// The warehouse windows: articles (menu ANAGRAFICHE), stock movements and the article
// history (menu MAGAZZINO).
void registerWarehouseWindows()
{
    registerWindow(QStringLiteral("articoli"), [] { return new Articoli; });
    registerWindow(QStringLiteral("movimenti"), [] { return new Movimenti; });
    registerWindow(QStringLiteral("storico"), [] { return new Storico; });
    registerWindow(QStringLiteral("AVVISA"), [] { return new Avvisa; });
    registerWindow(QStringLiteral("ListA"), [] { return new Lista; });
}

} // namespace qv
