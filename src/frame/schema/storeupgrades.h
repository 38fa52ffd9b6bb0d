#pragma once
// The areas' own upgrades of their tables (columns, indexes, renamed or renumbered records),
// run by openArchive() after the schema upgrade. An area registers its step; the archive runs
// the registered steps in the fixed order below, whatever the order of registration, and stops
// at the first that fails. The archive includes no area: each area's registration function is
// called by registerAllStoreUpgrades().
//
//   registerStoreUpgrade(StoreUpgradeOrder::Sales, [](Database& db, const StoreUpgradeContext&) {
//       const SalesStoreUpgrade u = upgradeSalesStore(db);
//       return StoreUpgradeResult{u.ok, u.error, {}};
//   });

#include <QString>

#include <functional>

namespace qv {

class Database;

struct StoreUpgradeContext {
    bool readOnly = false;      // the archive can only be read
};

struct StoreUpgradeResult {
    bool ok = true;
    QString error;              // Italian, cause first, when not ok
    QString notice;             // what to tell the user once (empty: nothing)
};

using StoreUpgradeStep = std::function<StoreUpgradeResult(Database&, const StoreUpgradeContext&)>;

// Where each area's step runs.
enum class StoreUpgradeOrder { Quotes = 10, Sales = 20, Layouts = 30, Commitments = 40 };

// Registers the step of an area; a second registration at the same place replaces the first.
void registerStoreUpgrade(StoreUpgradeOrder order, StoreUpgradeStep step);

// Calls every area's registration once.
void registerAllStoreUpgrades();

// Runs the registered steps in order. The first failure ends the run with its error; the
// notices of the steps that ran come back joined by a blank line.
StoreUpgradeResult runStoreUpgrades(Database& db, const StoreUpgradeContext& context);

} // namespace qv
