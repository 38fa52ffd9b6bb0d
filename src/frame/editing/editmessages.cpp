#include "frame/editing/editmessages.h"

namespace qv {

// The archive's error does not yet say its cause in Italian; when the database layer can
// name it (disk full, read-only, locked), it goes before these words.
QString saveFailureText(const QString& detail)
{
    Q_UNUSED(detail);
    return QString::fromUtf8(kMsgSalvataggioFallito);
}

QString deleteFailureText(const QString& detail)
{
    Q_UNUSED(detail);
    return QString::fromUtf8(kMsgCancellazioneFallita);
}

} // namespace qv
