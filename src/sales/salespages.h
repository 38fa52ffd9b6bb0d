#pragma once
// The prints of the issued documents and of the sales analysis, drawn on any surface (printer,
// PDF, the recording that the preview shows). Long lists and charts go on to further pages.

#include "sales/issued.h"
#include "platform/drawing/printfont.h"
#include "sales/salesfigures.h"

namespace qv {

class DrawingSurface;

// Where the list print puts its two columns, and its font.
inline constexpr double kListNameX = 5;
inline constexpr double kListValueX = 50;
PrintFont listFont();

// The list of issued documents: the heading and an empty line, then for each record one line per
// column (its name in 20 characters and four blanks at 5 mm, its value at 50 mm) and a rule of 57
// underscores. A page that is full goes on to the next.
void drawIssuedListing(DrawingSurface& s, const IssuedListing& listing);

// The sales analysis: the chart at the top of the sheet (202 x 120 mm), then the range, the days,
// the total and the average. When the bars do not fit the first chart, they go on in charts of
// the same scale on further pages.
void drawSalesPrint(DrawingSurface& s, const SalesFigures& f);

// How many bars a chart area of the given width holds.
int barsThatFit(double widthMm);

} // namespace qv
