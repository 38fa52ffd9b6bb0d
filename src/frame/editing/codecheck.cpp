#include "frame/editing/codecheck.h"

#include "platform/database.h"

namespace qv {

namespace {

bool codeInUseIn(Database& db, const QString& table, const QString& field, const QString& code, qint64 ignoreRowId)
{
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE TRIM(%2) = TRIM(?) COLLATE NOCASE AND rowid <> ? LIMIT 1")
                            .arg(Database::quoteName(table), Database::quoteName(field));
    return db.scalar(sql, {code, ignoreRowId}).isValid();
}

} // namespace

bool codeInUse(Database& db, const QString& table, const QString& code, qint64 ignoreRowId)
{
    return codeInUseIn(db, table, QStringLiteral("CODICE"), code, ignoreRowId);
}

bool codeInUse(Database& db, const EditedTable& edited, const QString& code, qint64 ignoreRowId)
{
    if (edited.table.isEmpty() || edited.codeField.isEmpty() || !db.tableExists(edited.table))
        return false;
    return codeInUseIn(db, edited.table, edited.codeField, code, ignoreRowId);
}

} // namespace qv
