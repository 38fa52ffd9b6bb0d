#include "frame/schema/storeupgrades.h"

// Each area's store upgrades; an area adds its line here when it has tables of its own to bring
// up at every start.
namespace qv {
void registerDocumentStoreUpgrades();
void registerLayoutStoreUpgrade();
void registerCommitmentStoreUpgrade();

void registerAllStoreUpgrades()
{
    static const bool done = [] {
        registerDocumentStoreUpgrades();
        registerLayoutStoreUpgrade();
        registerCommitmentStoreUpgrade();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace qv
