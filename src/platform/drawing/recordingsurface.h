#pragma once
// A surface that keeps what is drawn, page by page: each text with its position and font,
// each line, rectangle and picture with its millimetre coordinates. Tests read it; the
// preview shows it and replays it on the printer or into a PDF file.

#include "platform/drawing/surface.h"

#include <QList>
#include <QPointF>

namespace qv {

struct DrawOp {
    enum class Kind { Text, Line, Rectangle, Picture };
    Kind kind = Kind::Text;
    // Text: p1 is the top-left of its line, p2 = p1 + (advance, line height).
    // Line and rectangle: the two points as drawn. Picture: top-left and bottom-right.
    QPointF p1;
    QPointF p2;
    QString text;
    PrintFont font;
    double penWidth = 0;
    bool filled = false;
    QColor fill;
    QImage image;

    double x() const { return p1.x(); }
    double y() const { return p1.y(); }
};

struct RecordedPage {
    QSizeF size;       // millimetres
    int document = 0;  // which document (print job) of the recording the page belongs to
    QList<DrawOp> ops;

    // The texts of the page in drawing order.
    QStringList texts() const;
    // The first text equal to `text`, or nullptr.
    const DrawOp* findText(const QString& text) const;
};

class RecordingSurface : public DrawingSurface {
public:
    explicit RecordingSurface(QSizeF pageSizeMm = a4SizeMm()) : DrawingSurface(pageSizeMm) {}

    const QList<RecordedPage>& pages() const { return m_pages; }
    // Documents ended so far.
    int documentCount() const { return m_documents; }
    void clear();

protected:
    void beginPage(bool firstOfJob) override;
    void finishDocument() override { ++m_documents; }
    void drawText(double x, double y, double width, const QString& text, const PrintFont& font) override;
    void drawLine(double x1, double y1, double x2, double y2, double penWidth) override;
    void drawRectangle(double x1, double y1, double x2, double y2, double penWidth, const QColor* fill) override;
    void drawPicture(const QImage& image, double x, double y, double w, double h) override;

private:
    QList<RecordedPage> m_pages;
    int m_documents = 0;
};

// Draws recorded pages again on another surface, a new page between two of them.
// The document is not ended: the caller ends it (one job) or goes on drawing.
void replay(const QList<RecordedPage>& pages, DrawingSurface& target);
void replayPage(const RecordedPage& page, DrawingSurface& target);

} // namespace qv
