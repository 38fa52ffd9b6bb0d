#include "platform/liveupdate.h"

#include <QDir>

namespace qv {

LiveUpdateResult liveUpdate(const QString& productCode, const QString& productName, const QString& programFolder)
{
    LiveUpdateResult r;
    if (productCode.isEmpty() || productName.isEmpty() || !QDir(programFolder).exists()) {
        r.ok = false;
        r.message = QStringLiteral("Impossibile verificare gli aggiornamenti: dati del prodotto incompleti.");
        return r;
    }
    const QString feed = qEnvironmentVariable("QUARVELLO_UPDATE_URL");
    r.message = QStringLiteral("%1 (%2) versione %3.\n").arg(productName, productCode, QStringLiteral(QUARVELLO_VERSION));
    if (feed.isEmpty())
        r.message += QStringLiteral("Gli aggiornamenti arrivano con i pacchetti del sistema: nessun aggiornamento da installare qui.");
    else
        r.message += QStringLiteral("Gli aggiornamenti sono pubblicati su %1.").arg(feed);
    return r;
}

} // namespace qv
