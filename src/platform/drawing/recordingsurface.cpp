#include "platform/drawing/recordingsurface.h"

namespace qv {

QStringList RecordedPage::texts() const
{
    QStringList out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Text)
            out << op.text;
    return out;
}

const DrawOp* RecordedPage::findText(const QString& text) const
{
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Kind::Text && op.text == text)
            return &op;
    return nullptr;
}

void RecordingSurface::clear()
{
    endDocument();
    m_pages.clear();
    m_documents = 0;
}

void RecordingSurface::beginPage(bool)
{
    RecordedPage page;
    page.size = pageSize();
    page.document = m_documents;
    m_pages << page;
}

void RecordingSurface::drawText(double x, double y, double width, const QString& text, const PrintFont& font)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.p1 = {x, y};
    op.p2 = {x + width, y + fontMetricsMm(font).lineHeight};
    op.text = text;
    op.font = font;
    m_pages.last().ops << op;
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, double penWidth)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Line;
    op.p1 = {x1, y1};
    op.p2 = {x2, y2};
    op.penWidth = penWidth;
    m_pages.last().ops << op;
}

void RecordingSurface::drawRectangle(double x1, double y1, double x2, double y2, double penWidth,
                                     const QColor* fill)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Rectangle;
    op.p1 = {x1, y1};
    op.p2 = {x2, y2};
    op.penWidth = penWidth;
    op.filled = fill != nullptr;
    if (fill)
        op.fill = *fill;
    m_pages.last().ops << op;
}

void RecordingSurface::drawPicture(const QImage& image, double x, double y, double w, double h)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Picture;
    op.p1 = {x, y};
    op.p2 = {x + w, y + h};
    op.image = image;
    m_pages.last().ops << op;
}

void replayPage(const RecordedPage& page, DrawingSurface& target)
{
    const double savedWidth = target.lineWidth();
    for (const DrawOp& op : page.ops) {
        switch (op.kind) {
        case DrawOp::Kind::Text:
            target.setFont(op.font);
            target.textAt(op.p1.x(), op.p1.y(), op.text);
            break;
        case DrawOp::Kind::Line:
            target.setLineWidth(op.penWidth);
            target.line(op.p1.x(), op.p1.y(), op.p2.x(), op.p2.y());
            break;
        case DrawOp::Kind::Rectangle:
            target.setLineWidth(op.penWidth);
            if (op.filled)
                target.fillRectangle(op.p1.x(), op.p1.y(), op.p2.x(), op.p2.y(), op.fill);
            else
                target.rectangle(op.p1.x(), op.p1.y(), op.p2.x(), op.p2.y());
            break;
        case DrawOp::Kind::Picture:
            target.picture(op.image, op.p1.x(), op.p1.y(), op.p2.x() - op.p1.x(), op.p2.y() - op.p1.y());
            break;
        }
    }
    target.setLineWidth(savedWidth);
}

void replay(const QList<RecordedPage>& pages, DrawingSurface& target)
{
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0)
            target.newPage();
        replayPage(pages[i], target);
    }
}

} // namespace qv
