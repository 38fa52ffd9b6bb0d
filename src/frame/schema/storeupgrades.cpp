#include "frame/schema/storeupgrades.h"

#include <map>

namespace qv {

namespace {

std::map<StoreUpgradeOrder, StoreUpgradeStep>& steps()
{
    static std::map<StoreUpgradeOrder, StoreUpgradeStep> registered;
    return registered;
}

} // namespace

void registerStoreUpgrade(StoreUpgradeOrder order, StoreUpgradeStep step)
{
    steps()[order] = std::move(step);
}

StoreUpgradeResult runStoreUpgrades(Database& db, const StoreUpgradeContext& context)
{
    StoreUpgradeResult out;
    for (const auto& [order, step] : steps()) {
        const StoreUpgradeResult r = step(db, context);
        if (!r.ok)
            return r;
        if (!r.notice.isEmpty())
            out.notice += (out.notice.isEmpty() ? QString() : QStringLiteral("\n\n")) + r.notice;
    }
    return out;
}

} // namespace qv
