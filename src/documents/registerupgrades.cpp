#include "documents/quotestore.h"
#include "documents/salesschema.h"
#include "frame/schema/storeupgrades.h"

namespace qv {

// The quote store's columns and indexes (quotes whose names collide in an older archive are
// renamed once, and the user is told which), then the sales documents' delivery-note number,
// sequence of rows and look-ups by code.
void registerDocumentStoreUpgrades()
{
    registerStoreUpgrade(StoreUpgradeOrder::Quotes, [](Database& db, const StoreUpgradeContext&) {
        const QuoteStoreUpgrade u = upgradeQuoteStore(db);
        return StoreUpgradeResult{u.ok, u.error, u.report};
    });
    registerStoreUpgrade(StoreUpgradeOrder::Sales, [](Database& db, const StoreUpgradeContext&) {
        const SalesStoreUpgrade u = upgradeSalesStore(db);
        return StoreUpgradeResult{u.ok, u.error, {}};
    });
}

} // namespace qv
