#include "sales/salespages.h"

#include "platform/drawing/surface.h"

namespace qv {

namespace {

constexpr double kTop = 10;
constexpr double kBottomMargin = 15;

// Moves to the next line, on a new page when the sheet is full.
void nextLine(DrawingSurface& s, double& y, double height)
{
    y += height;
    if (y + height > s.pageSize().height() - kBottomMargin) {
        s.newPage();
        s.setFont(listFont());
        y = kTop;
    }
}

} // namespace

PrintFont listFont()
{
    PrintFont f;
    f.name = QStringLiteral("Courier New");
    f.points = 10;
    return f;
}

void drawIssuedListing(DrawingSurface& s, const IssuedListing& listing)
{
    s.setFont(listFont());
    const double h = s.textHeight();
    double y = kTop;
    s.textAt(kListNameX, y, listing.heading);
    nextLine(s, y, h);                       // the empty line under the heading
    for (const QStringList& record : listing.records) {
        for (int i = 0; i < listing.columns.size(); ++i) {
            nextLine(s, y, h);
            s.textAt(kListNameX, y, listing.columns.at(i).leftJustified(20, u' ', true) + QStringLiteral("    "));
            s.textAt(kListValueX, y, i < record.size() ? record.at(i).trimmed() : QString());
        }
        nextLine(s, y, h);
        s.textAt(kListNameX, y, QString(57, u'_'));
    }
}

int barsThatFit(double widthMm)
{
    // The chart keeps 31 mm left of its first bar for the axis and 5 mm at its right.
    return std::max(1, int((widthMm - 36) / kBarPitchMm));
}

void drawSalesPrint(DrawingSurface& s, const SalesFigures& f)
{
    const BarChart chart = salesChart(f);
    const QRectF area(0, 0, 202, 120);
    const int perChart = barsThatFit(area.width());
    drawBarChart(s, area, chart, 0, perChart);

    // The figures follow their captions after blanks: a fixed-pitch font keeps them in one column.
    s.setFont(listFont());
    const double h = s.textHeight();
    const QString from = f.from.toString(QStringLiteral("dd/MM/yyyy"));
    const QString to = f.to.toString(QStringLiteral("dd/MM/yyyy"));
    const QString total = f.count > 0 ? figureText(f.total) : QString();
    const QStringList lines = {
        QStringLiteral("Analisi vendite da   ") + from + QStringLiteral(" a   ") + to,
        QStringLiteral("Numero giorni analizzati      ") + QString::number(f.days),
        QStringLiteral("Totale importi                ") + total,
        QStringLiteral("Importo medio                 ") + figureText(f.average),
    };
    double y = 135;
    for (const QString& l : lines) {
        s.textAt(10, y, l);
        y += 2 * h;                          // each figure is followed by an empty line
    }

    // The bars that did not fit go on, two charts to a sheet.
    const int n = int(chart.values.size());
    int slot = 0;
    for (int first = perChart; first < n; first += perChart) {
        if (slot % 2 == 0)
            s.newPage();
        const QRectF more(0, 10 + (slot % 2) * 135, 202, 120);
        drawBarChart(s, more, chart, first, perChart);
        ++slot;
    }
}

} // namespace qv
