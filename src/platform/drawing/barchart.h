#pragma once
// A bar chart drawn on the drawing surface, so that the same chart is shown on screen (a recorded
// page in a preview), printed and written into a PDF as lines and texts, never as a screen grab.
// One bar per value, each with its label under it; a value axis with round steps at the left.
//
//   BarChart c{QStringLiteral("Quantità in magazzino"), labels, values};
//   RecordingSurface rec(barChartPageSize(c.values.size()));
//   drawBarChart(rec, QRectF(QPointF(0, 0), rec.pageSize()), c);
//   rec.endDocument();                                   // rec.pages() for the preview, a PDF, a PNG
//
// Values are exact decimals; only the bar heights are worked out in floating point, as drawing
// coordinates.

#include "platform/decimal.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

class DrawingSurface;

struct BarChart {
    QString title;
    QStringList labels;            // one per value; missing ones are empty
    std::vector<Decimal> values;
};

// Labels made unique: a label seen before gets " (2)", " (3)" ... in order of appearance, so that
// two customers of the same name remain two bars one can tell apart. Empty labels stay empty.
QStringList uniqueLabels(const QStringList& labels);

// The distance between two bars, in millimetres.
inline constexpr double kBarPitchMm = 8.0;
// The labels' size, readable on paper and on a screen that shows the chart at its real size,
// and the most rows they are staggered in (a label has the width of as many bars as rows).
inline constexpr double kLabelPoints = 8;
inline constexpr int kMaxLabelRows = 5;

// A page that holds every bar of a chart of n values at kBarPitchMm, at least as wide as
// landscape A4, of the given height (a window draws the chart as high as its view, so that it
// shows at its real size).
QSizeF barChartPageSize(size_t n, double heightMm = 210.0);

// Draws the chart into the area (millimetres): the title on top, the axis with round steps, the
// bars (negative values go below the zero line) and the labels under them in staggered rows; a
// label too long for its room ends with an ellipsis.
// Bars [first, first + count) are drawn, on the scale of all the values; count < 0 draws them all.
void drawBarChart(DrawingSurface& s, const QRectF& area, const BarChart& chart, int first = 0, int count = -1);

} // namespace qv
