#include "frame/schema/storeupgrades.h"
#include "printing/layouts.h"

namespace qv {

// The print layout tables with their protected layouts. An archive that can only be read is
// consulted as it is: a missing layout is reported when printing.
void registerLayoutStoreUpgrade()
{
    registerStoreUpgrade(StoreUpgradeOrder::Layouts, [](Database& db, const StoreUpgradeContext& c) {
        if (c.readOnly)
            return StoreUpgradeResult{};
        const LayoutStoreUpgrade u = upgradeLayoutStore(db);
        return StoreUpgradeResult{u.ok, u.error, {}};
    });
}

} // namespace qv
