#include "platform/ui/printpreviewpage.h"

#include "platform/drawing/paintersurface.h"

#include <QPainter>

namespace qv {

void paintRecordedPage(QPainter& painter, const RecordedPage& page, double zoom)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(zoom, zoom);
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    painter.fillRect(QRectF(0, 0, page.size.width() * dotsPerMm, page.size.height() * dotsPerMm), Qt::white);
    {
        PainterSurface surface(painter, page.size);
        replayPage(page, surface);
    }
    painter.restore();
}

PrintPreviewPage::PrintPreviewPage(QWidget* parent) : QWidget(parent)
{
    m_page.size = a4SizeMm();
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

void PrintPreviewPage::setPage(const RecordedPage& page)
{
    m_page = page;
    resize(sizeHint());
    update();
}

void PrintPreviewPage::setZoom(double zoom)
{
    if (zoom <= 0)
        return;
    m_zoom = zoom;
    resize(sizeHint());
    update();
}

QSize PrintPreviewPage::sizeHint() const
{
    const double dotsPerMm = logicalDpiX() / 25.4;
    return QSizeF(m_page.size.width() * dotsPerMm * m_zoom, m_page.size.height() * dotsPerMm * m_zoom)
        .toSize();
}

void PrintPreviewPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    paintRecordedPage(painter, m_page, m_zoom);
}

} // namespace qv
