#include "frame/navigation/webaddress.h"

#include "platform/database.h"

namespace qv {

bool rememberWebAddress(Database& db, const QString& address)
{
    const QString value = address.left(100);
    Transaction tx(db);
    if (!tx.ok())
        return false;
    const bool has = db.scalar(QStringLiteral("SELECT count(*) FROM WRITE")).toInt() > 0;
    const bool ok = has ? db.exec(QStringLiteral("UPDATE WRITE SET HTTP=? WHERE rowid=(SELECT min(rowid) FROM WRITE)"), {value})
                        : db.exec(QStringLiteral("INSERT INTO WRITE (HTTP) VALUES (?)"), {value});
    return ok && tx.commit();
}

} // namespace qv
