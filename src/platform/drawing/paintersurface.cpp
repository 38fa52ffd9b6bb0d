/*
 * Draws the surface's millimetre coordinates with a QPainter, either one the caller already opened
 * or one it opens itself on a paged device. beginPage and finishDocument open, advance and close
 * that own painter, and every drawing call first asks active() for an open painter and does
 * nothing without one. Millimetres become dots through m_dotsPerMm, taken from the device's
 * logical resolution when the painter opens.
 */
#include "platform/drawing/paintersurface.h"

#include <QPagedPaintDevice>

namespace qv {

namespace {
// A null device gives 1 dot per mm; a 1200 dpi device gives 1200 / 25.4, about 47.24.
double dotsPerMm(const QPaintDevice* d) { return d ? d->logicalDpiX() / 25.4 : 1.0; }
} // namespace

PainterSurface::PainterSurface(QPainter& painter, QSizeF pageSizeMm)
    : DrawingSurface(pageSizeMm), m_external(&painter), m_dotsPerMm(dotsPerMm(painter.device()))
{
}

PainterSurface::PainterSurface(QPagedPaintDevice& device, QSizeF pageSizeMm)
    : DrawingSurface(pageSizeMm), m_device(&device)
{
}

PainterSurface::~PainterSurface()
{
    // A document left open is still a document: close it so that its pages come out.
    endDocument();
}

QPainter* PainterSurface::active()
{
    if (m_external)
        return m_external->isActive() ? m_external : nullptr;
    return m_ownPainter.isActive() ? &m_ownPainter : nullptr;
}

void PainterSurface::beginPage(bool firstOfJob)
{
    // An external painter is opened and closed by its owner, so pages are not handled here.
    if (m_external || !m_device)
        return;
    // The first page of a job, or any page with no open painter, opens the painter, which starts
    // the device's first page; later pages ask the device for a new one.
    if (firstOfJob || !m_ownPainter.isActive()) {
        if (m_ownPainter.isActive())
            m_ownPainter.end();
        if (!m_ownPainter.begin(m_device)) {
            m_failed = true;
            return;
        }
        m_dotsPerMm = dotsPerMm(m_device);
        m_ownPainter.setRenderHint(QPainter::Antialiasing);
        m_ownPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        return;
    }
    if (!m_device->newPage())
        m_failed = true;
}

void PainterSurface::finishDocument()
{
    if (m_external)
        return;
    if (m_ownPainter.isActive() && !m_ownPainter.end())
        m_failed = true;
}

QPen PainterSurface::pen(double penWidth, const QPainter& painter) const
{
    QPen p(Qt::black);
    // A line never gets thinner than one dot of the device, so that it shows on screen.
    const double scale = painter.transform().m11();
    // Example: 0.1 mm at 96 dpi (3.78 dots/mm) and scale 1 gives 0.38 dots, below one, so width 0,
    // Qt's cosmetic one-dot pen; at 1200 dpi it stays 4.72 dots.
    p.setWidthF(penWidth * m_dotsPerMm * scale < 1 ? 0 : penWidth * m_dotsPerMm);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void PainterSurface::drawText(double x, double y, double, const QString& text, const PrintFont& font)
{
    QPainter* p = active();
    if (!p)
        return;
    p->setFont(toQFont(font));
    p->setPen(Qt::black);
    // y is the top of the text line; the baseline lies one ascent lower, measured in millimetres
    // as for every back-end.
    p->drawText(dev(x, y + fontMetricsMm(font).ascent), text);
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2, double penWidth)
{
    QPainter* p = active();
    if (!p)
        return;
    p->setPen(pen(penWidth, *p));
    p->drawLine(dev(x1, y1), dev(x2, y2));
}

void PainterSurface::drawRectangle(double x1, double y1, double x2, double y2, double penWidth,
                                   const QColor* fill)
{
    QPainter* p = active();
    if (!p)
        return;
    const QRectF r = QRectF(dev(x1, y1), dev(x2, y2)).normalized();
    if (fill) {
        p->fillRect(r, *fill);
        return;
    }
    p->setPen(pen(penWidth, *p));
    p->setBrush(Qt::NoBrush);
    p->drawRect(r);
}

void PainterSurface::drawPicture(const QImage& image, double x, double y, double w, double h)
{
    QPainter* p = active();
    if (!p)
        return;
    p->drawImage(QRectF(dev(x, y), dev(x + w, y + h)), image);
}

} // namespace qv
