#include "masterdata/customers/maintenance.h"

#include "platform/database.h"

namespace qv::customers {

namespace {
QString fixed(const QString& s, int width)
{
    return s.leftJustified(width, QLatin1Char(' '), true);
}

QString rightTrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}
} // namespace

QString operationEntry(const QString& operazione, const QString& costo)
{
    return fixed(operazione, 50) + QLatin1Char(' ') + fixed(costo, 14);
}

QStringList operationEntries(Database& db)
{
    QStringList out;
    const SqlRows r = db.query(QStringLiteral("SELECT OPERAZIONE, COSTO FROM LAVORAZIONI_EURO ORDER BY rowid"));
    for (const QVariantList& row : r.rows)
        out << operationEntry(row.value(0).toString(), row.value(1).toString());
    return out;
}

SlotFill slotFillOf(const QString& entry)
{
    return {rightTrimmed(entry.left(50)), entry.right(14).trimmed()};
}

} // namespace qv::customers
