#pragma once
// The print font and the measures of text in millimetres.
// Print fonts are named as the user knows them (Arial, Times New Roman ...); on this system
// they are drawn with metric twins: Liberation for Arial, Times New Roman and Courier New,
// DejaVu Sans for Tahoma and Verdana. Any other name is used as it is.

#include <QFont>
#include <QString>

namespace qv {

struct PrintFont {
    QString name = QStringLiteral("Arial");
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const PrintFont&) const = default;
};

// The installed family that draws a print font name ("Arial" -> "Liberation Sans").
QString printFamily(const QString& name);

// Whether a font name can be drawn here (after the mapping above).
bool printFontKnown(const QString& name);

// The Qt font of a print font, sized in points (it keeps its size whatever the page scale).
QFont toQFont(const PrintFont& font);

// Measures of a font in millimetres, the same for every back-end: they are taken at a fixed
// high resolution, so positions on the recording, the PDF and the printer agree.
struct TextMetricsMm {
    double lineHeight = 0; // the distance from one text line to the next
    double ascent = 0;     // from the top of a line to its baseline
};
TextMetricsMm fontMetricsMm(const PrintFont& font);
double textWidthMm(const PrintFont& font, const QString& text);

} // namespace qv
