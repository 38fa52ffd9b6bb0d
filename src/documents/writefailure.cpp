#include "documents/writefailure.h"

#include "platform/database.h"

namespace qv {

QString writeFailureMessage(const Database& db, const QString& what)
{
    return db.failureMessage(QStringLiteral("impossibile %1").arg(what));
}

QString writeFailureMessage(const Statement& st, const QString& what)
{
    return sqlFailureMessage(QStringLiteral("impossibile %1").arg(what), st.errorCode(), st.error());
}

} // namespace qv
