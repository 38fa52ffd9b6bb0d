#include "platform/drawing/surface.h"

namespace qv {

void DrawingSurface::setFont(const PrintFont& font)
{
    const QString previousName = m_font.name;
    const double previousPoints = m_font.points;
    m_font = font;
    if (!printFontKnown(font.name))
        m_font.name = previousName;
    if (!(font.points > 0))
        m_font.points = previousPoints;
}

bool DrawingSurface::setFontName(const QString& name)
{
    if (!printFontKnown(name))
        return false;
    m_font.name = name.trimmed();
    return true;
}

void DrawingSurface::setFontSize(double points)
{
    if (points > 0)
        m_font.points = points;
}

void DrawingSurface::ensurePage()
{
    if (m_pageOpen)
        return;
    beginPage(m_pagesInJob == 0);
    m_pageOpen = true;
    ++m_pagesInJob;
}

void DrawingSurface::printText(const QString& text)
{
    const double width = textWidth(text);
    if (!text.isEmpty()) {
        ensurePage();
        drawText(m_x, m_y, width, text, m_font);
    }
    m_x += width;
}

void DrawingSurface::print(const QString& text)
{
    printText(text);
    m_x = 0;
    m_y += textHeight();
}

void DrawingSurface::textAt(double x, double y, const QString& text)
{
    moveTo(x, y);
    printText(text);
}

void DrawingSurface::line(double x1, double y1, double x2, double y2)
{
    ensurePage();
    drawLine(x1, y1, x2, y2, m_lineWidth);
}

void DrawingSurface::rectangle(double x1, double y1, double x2, double y2)
{
    ensurePage();
    drawRectangle(x1, y1, x2, y2, m_lineWidth, nullptr);
}

void DrawingSurface::fillRectangle(double x1, double y1, double x2, double y2, const QColor& colour)
{
    ensurePage();
    drawRectangle(x1, y1, x2, y2, m_lineWidth, &colour);
}

void DrawingSurface::picture(const QImage& image, double x, double y, double w, double h)
{
    if (image.isNull() || w <= 0 || h <= 0)
        return;
    ensurePage();
    drawPicture(image, x, y, w, h);
}

void DrawingSurface::newPage()
{
    ensurePage();
    m_pageOpen = false;
    moveTo(0, 0);
}

void DrawingSurface::endDocument()
{
    if (m_pagesInJob > 0)
        finishDocument();
    m_pagesInJob = 0;
    m_pageOpen = false;
    moveTo(0, 0);
}

} // namespace qv
