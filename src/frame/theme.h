#pragma once
// Theme colours of the windows, kept in the parameters record (PREFERENZE_EURO) as
// colour numbers red + 256 × green + 65536 × blue.

#include <QColor>

namespace qv {

class Database;

struct ThemeColors {
    QColor testo;   // text of fields and buttons (COLORE_TESTO)
    QColor campo;   // field background (COLORE_CAMPO)
    QColor label;   // labels (COLORE_LABEL)
    bool hasRecord = false;
};

// Reads the colours; without a record, or with an empty value, a colour takes the default
// theme (black text and labels, fields RGB(192,192,192)).
ThemeColors loadTheme(Database& db);
ThemeColors defaultTheme();

QColor colorFromLong(qint64 v);
qint64 longFromColor(const QColor& c);

// Colours of the frame.
inline QColor captionNormal() { return QColor(0, 0, 192); }
inline QColor captionSelected() { return QColor(250, 10, 46); }

} // namespace qv
