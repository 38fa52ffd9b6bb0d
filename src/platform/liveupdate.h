#pragma once
// The update service: called with the product code, the product name and the program folder.
// Updates of Quarvello arrive through the system's packages; the service tells the user which
// version is installed and where a newer one would come from. An address of an update feed can
// be set in the environment (QUARVELLO_UPDATE_URL) and is then shown to the user.

#include <QString>

namespace qv {

struct LiveUpdateResult {
    bool ok = true;
    QString message;
};

LiveUpdateResult liveUpdate(const QString& productCode, const QString& productName, const QString& programFolder);

} // namespace qv
