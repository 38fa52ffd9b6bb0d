#include "platform/drawing/barchart.h"

#include "platform/drawing/surface.h"
#include "platform/numberformats.h"

#include <QColor>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace qv {

QStringList uniqueLabels(const QStringList& labels)
{
    QStringList out;
    out.reserve(labels.size());
    QHash<QString, int> seen;
    for (const QString& l : labels) {
        if (l.isEmpty()) {
            out << l;
            continue;
        }
        const int n = ++seen[l];
        QString label = n == 1 ? l : l + QStringLiteral(" (%1)").arg(n);
        // A made-up label may itself be a real one further on ("Rossi (2)"): count it too.
        while (n > 1 && seen.contains(label) && label != l)
            label = l + QStringLiteral(" (%1)").arg(++seen[l]);
        if (label != l)
            seen[label] += 1;
        out << label;
    }
    return out;
}

QSizeF barChartPageSize(size_t n, double heightMm)
{
    // The last label may reach as far right as the rows make it wide.
    const double width = std::max(297.0, 30.0 + double(n) * kBarPitchMm + kMaxLabelRows * kBarPitchMm);
    return {width, heightMm};
}

namespace {

// A round step for an axis spanning `span`: 1, 2 or 5 times a power of ten, about five steps.
double roundStep(double span)
{
    if (span <= 0)
        return 1;
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

QString axisText(double v)
{
    // Axis steps are round numbers: whole ones print without decimals.
    if (std::abs(v - std::round(v)) < 1e-9)
        return formatPattern(Decimal(qint64(std::llround(v))), u"#,##0");
    return formatA(Decimal::parse(QString::number(v, 'f', 2).replace(u'.', u',')).value_or(Decimal(0)));
}

// The label as it fits the width it has: whole, or its longest start that fits followed by an
// ellipsis, so that a cut label shows it is one.
QString fitted(DrawingSurface& s, const QString& text, double width)
{
    if (s.textWidth(text) <= width)
        return text;
    const QChar ellipsis(0x2026);
    // The longest start that fits, found by halving: a chart of thousands of bars measures each
    // label a few times instead of once per character.
    qsizetype fits = 0, tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype mid = (fits + tooLong) / 2;
        if (s.textWidth(text.left(mid) + ellipsis) <= width)
            fits = mid;
        else
            tooLong = mid;
    }
    return fits > 0 ? text.left(fits) + ellipsis : QString();
}

} // namespace

void drawBarChart(DrawingSurface& s, const QRectF& area, const BarChart& chart, int first, int count)
{
    const int n = int(chart.values.size());
    first = std::clamp(first, 0, n);
    const int last = count < 0 ? n : std::min(n, first + count);

    PrintFont font;
    font.name = QStringLiteral("Arial");
    font.points = 11;
    font.bold = true;
    s.setFont(font);
    s.textAt(area.left() + 5, area.top() + 3, chart.title);

    // The scale covers every value of the chart, so that a chart drawn in parts (one part per
    // page) keeps one scale on every page.
    double low = 0, high = 0;
    for (const Decimal& d : chart.values) {
        const double v = d.toDouble();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    const double step = roundStep(high - low);
    low = std::floor(low / step) * step;
    high = std::max(step, std::ceil(high / step) * step);

    // The labels stand in staggered rows under the bars, each as wide as as many bars as there
    // are rows: as many rows as the widest label needs, within a limit.
    font.points = kLabelPoints;
    font.bold = false;
    s.setFont(font);
    const QStringList labels = uniqueLabels(chart.labels);
    double widest = 0;
    for (int i = first; i < last && i < labels.size(); ++i)
        widest = std::max(widest, s.textWidth(labels.at(i)));
    const int rows = std::clamp(int(std::ceil((widest + 1) / kBarPitchMm)), 2, kMaxLabelRows);
    const double labelRoom = rows * kBarPitchMm - 1;
    const double labelLine = s.textHeight();

    const double axisX = area.left() + 28;
    const double top = area.top() + 15;
    const double bottom = area.bottom() - 3 - rows * labelLine;
    const auto y = [&](double v) { return bottom - (v - low) / (high - low) * (bottom - top); };

    s.setLineWidth(0.1);
    for (double v = low; v <= high + step / 2; v += step) {
        const QString t = axisText(v);
        s.textAt(axisX - 2 - s.textWidth(t), y(v) - s.textHeight() / 2, t);
        s.line(axisX, y(v), area.right() - 5, y(v));
    }
    s.setLineWidth(0.3);
    s.line(axisX, top, axisX, bottom);
    s.line(axisX, y(0), area.right() - 5, y(0));

    const QColor colours[] = {QColor(0x1d, 0x4e, 0x89), QColor(0xd9, 0x8c, 0x1f)};
    for (int i = first; i < last; ++i) {
        const double x = axisX + 3 + double(i - first) * kBarPitchMm;
        const double v = chart.values[size_t(i)].toDouble();
        const double y0 = y(0), y1 = y(v);
        if (std::abs(y1 - y0) > 0.01)
            s.fillRectangle(x, std::min(y0, y1), x + kBarPitchMm * 0.7, std::max(y0, y1), colours[i % 2]);
        const QString label = i < labels.size() ? labels.at(i) : QString();
        const double row = bottom + 2 + ((i - first) % rows) * labelLine;
        // The last labels of a page keep inside the area.
        s.textAt(x, row, fitted(s, label, std::min(labelRoom, area.right() - x)));
    }
}

} // namespace qv
