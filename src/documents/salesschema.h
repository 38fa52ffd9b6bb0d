#pragma once
// The sales tables' own upgrade, run at every start through the archive's registered store
// upgrades (frame/schema/storeupgrades.h).

#include <QString>

namespace qv {

class Database;

// Brings an archive's sales tables to what the store needs; run at every start, after the
// archive upgrade and beside upgradeQuoteStore, in one transaction (it changes nothing on an
// archive already brought up): the delivery-note number ID_DDT.NUM_DDT, the delivery-note code
// of a deferred invoice ID_FATTURA.RIF_DDT, the row sequence FATTURE.RIGA and the indexes that
// find heads and rows by trimmed code.
struct SalesStoreUpgrade {
    bool ok = true;
    QString error;              // Italian, cause first
};
SalesStoreUpgrade upgradeSalesStore(Database& db);

} // namespace qv
