#include "frame/theme.h"

#include "frame/parameters/parametersstore.h"
#include "frame/parameters/procedureparameters.h"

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
    const Parameters p = loadParameters(db);
    t.hasRecord = p.exists;
    t.testo = p.colori.testo.value_or(t.testo);
    t.campo = p.colori.campo.value_or(t.campo);
    t.label = p.colori.label.value_or(t.label);
    return t;
}

} // namespace qv
