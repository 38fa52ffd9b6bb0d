#include "frame/theme.h"

#include "frame/parameters/procedureparameters.h"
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

ThemeColors defaultTheme()
{
    ThemeColors t;
    t.testo = defaultTextColor();
    t.campo = defaultFieldColor();
    t.label = defaultLabelColor();
    return t;
}

ThemeColors loadTheme(Database& db)
{
    // Colours not set yet (no parameters record, or an empty value) take the default theme:
    // black text and labels on grey fields. Black fields with black text could not be read.
    ThemeColors t = defaultTheme();
    const SqlRows r = db.query(QStringLiteral(
        "SELECT COLORE_TESTO, COLORE_CAMPO, COLORE_LABEL FROM PREFERENZE_EURO ORDER BY rowid LIMIT 1"));
    if (!r.ok || r.rows.empty())
        return t;
    t.hasRecord = true;
    const QVariantList& row = r.rows.front();
    auto pick = [](const QVariant& v, const QColor& unset) {
        return v.isNull() || v.toString().isEmpty() ? unset : colorFromLong(v.toLongLong());
    };
    t.testo = pick(row.at(0), t.testo);
    t.campo = pick(row.at(1), t.campo);
    t.label = pick(row.at(2), t.label);
    return t;
}

} // namespace qv
