#include "frame/schema/storeupgrades.h"
#include "masterdata/commitments/commitments.h"

namespace qv {

// The commitments' numbers become unique; numbers shared in an older archive are renumbered
// once, and the user is told which.
void registerCommitmentStoreUpgrade()
{
    registerStoreUpgrade(StoreUpgradeOrder::Commitments, [](Database& db, const StoreUpgradeContext&) {
        const CommitmentStoreUpgrade u = upgradeCommitmentStore(db);
        return StoreUpgradeResult{u.ok, u.error, u.report};
    });
}

} // namespace qv
