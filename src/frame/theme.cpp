#include "frame/theme.h"

#include "platform/database.h"

namespace qv {

QColor colorFromLong(qint64 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 longFromColor(const QColor& c)
{
    return qint64(c.red()) + 256 * qint64(c.green()) + 65536 * qint64(c.blue());
}

ThemeColors loadTheme(Database& db)
{
    ThemeColors t;
    t.testo = t.campo = t.label = QColor(0, 0, 0);
    const SqlRows r = db.query(QStringLiteral(
        "SELECT COLORE_TESTO, COLORE_CAMPO, COLORE_LABEL FROM PREFERENZE_EURO ORDER BY rowid LIMIT 1"));
    if (!r.ok || r.rows.empty())
        return t;
    t.hasRecord = true;
    const QVariantList& row = r.rows.front();
    auto pick = [](const QVariant& v) { return v.isNull() || v.toString().isEmpty() ? QColor(0, 0, 0) : colorFromLong(v.toLongLong()); };
    t.testo = pick(row.at(0));
    t.campo = pick(row.at(1));
    t.label = pick(row.at(2));
    return t;
}

} // namespace qv
