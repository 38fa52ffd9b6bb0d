#pragma once
// The back-end shared by the PDF file, the printer and the screen: it draws with a QPainter
// on any paint device, turning millimetres into the device's dots. Fonts are set in points and
// resolved by the device, so they keep their size whatever the resolution.

#include "platform/drawing/surface.h"

#include <QPainter>

class QPagedPaintDevice;

namespace qv {

class PainterSurface : public DrawingSurface {
public:
    // Draws on a painter that is already open (a page on screen): one page, no page breaks;
    // new page and end of document only move the position back to the top.
    explicit PainterSurface(QPainter& painter, QSizeF pageSizeMm = a4SizeMm());
    // Opens its own painter on a paged device (PDF writer, printer) at the first drawing;
    // a new page asks the device for one, the end of the document closes the painter.
    PainterSurface(QPagedPaintDevice& device, QSizeF pageSizeMm);
    ~PainterSurface() override;

    // The device refused to open (a file that cannot be written, a printer that is gone).
    bool failed() const { return m_failed; }

protected:
    explicit PainterSurface(QSizeF pageSizeMm) : DrawingSurface(pageSizeMm) {}
    void setDevice(QPagedPaintDevice* device) { m_device = device; }

    void beginPage(bool firstOfJob) override;
    void finishDocument() override;
    void drawText(double x, double y, double width, const QString& text, const PrintFont& font) override;
    void drawLine(double x1, double y1, double x2, double y2, double penWidth) override;
    void drawRectangle(double x1, double y1, double x2, double y2, double penWidth, const QColor* fill) override;
    void drawPicture(const QImage& image, double x, double y, double w, double h) override;

private:
    QPainter* active();
    QPointF dev(double x, double y) const { return {x * m_dotsPerMm, y * m_dotsPerMm}; }
    QPen pen(double penWidth, const QPainter& painter) const;

    QPagedPaintDevice* m_device = nullptr;
    QPainter m_ownPainter;
    QPainter* m_external = nullptr;
    double m_dotsPerMm = 1;
    bool m_failed = false;
};

} // namespace qv
