#pragma once
// The drawing surface on which every print is laid out: millimetres from the page's top-left
// corner, a current position and a current font. Back-ends: the recording (tests and preview),
// a PDF file, the system printer and the screen.
//
// A text is drawn with the top of its line at the current Y. print() ends the line: the next
// text starts at X = 0, one line (of the current font) lower. printText() continues the line:
// the position moves just after the text. A new page and the end of the document put the
// position back at (0, 0). A page starts with its first drawing, so a new page or an end of
// document right after a new page leaves no empty page behind.
//
// Nothing here throws or stops a print: an operation that cannot be done is skipped.

#include "platform/drawing/printfont.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

namespace qv {

// Size of an A4 sheet in millimetres.
inline QSizeF a4SizeMm() { return {210.0, 297.0}; }

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    QSizeF pageSize() const { return m_pageSize; }

    // Font. A name that cannot be drawn leaves the previous name (and returns false);
    // a size of zero or less leaves the previous size.
    const PrintFont& font() const { return m_font; }
    void setFont(const PrintFont& font);
    bool setFontName(const QString& name);
    void setFontSize(double points);
    void setBold(bool on) { m_font.bold = on; }
    void setItalic(bool on) { m_font.italic = on; }
    void setUnderline(bool on) { m_font.underline = on; }

    // Current position in millimetres.
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }
    void moveTo(double x, double y) { m_x = x; m_y = y; }

    // Text at the current position.
    void print(const QString& text = {});   // ends the line
    void printText(const QString& text);    // continues the line
    // Text with the top-left of its line at (x, y); the position moves just after it.
    void textAt(double x, double y, const QString& text);

    // Measures in the current font, millimetres.
    double textWidth(const QString& text) const { return textWidthMm(m_font, text); }
    double textHeight() const { return fontMetricsMm(m_font).lineHeight; }

    // Lines and rectangles between two points; the pen is lineWidth() mm wide.
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double mm) { if (mm >= 0) m_lineWidth = mm; }
    void line(double x1, double y1, double x2, double y2);
    void rectangle(double x1, double y1, double x2, double y2);                 // outline
    void fillRectangle(double x1, double y1, double x2, double y2, const QColor& colour = Qt::black);
    // A picture stretched into the rectangle with top-left (x, y), width w and height h.
    void picture(const QImage& image, double x, double y, double w, double h);

    void newPage();
    // Ends the print job: the pages drawn since the last end form one document.
    void endDocument();

protected:
    explicit DrawingSurface(QSizeF pageSizeMm = a4SizeMm()) : m_pageSize(pageSizeMm) {}
    void setPageSize(QSizeF mm) { m_pageSize = mm; }

    // Called before the first drawing of a page; firstOfJob for the first page of a document.
    virtual void beginPage(bool firstOfJob) = 0;
    // Called by endDocument() when the document has at least one page.
    virtual void finishDocument() = 0;

    // The back-end's drawing; coordinates in millimetres, the page already begun.
    // For a text, (x, y) is the top-left of its line, width its advance in millimetres.
    virtual void drawText(double x, double y, double width, const QString& text, const PrintFont& font) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, double penWidth) = 0;
    virtual void drawRectangle(double x1, double y1, double x2, double y2, double penWidth,
                               const QColor* fill) = 0;
    virtual void drawPicture(const QImage& image, double x, double y, double w, double h) = 0;

private:
    void ensurePage();

    QSizeF m_pageSize;
    PrintFont m_font;
    double m_x = 0;
    double m_y = 0;
    double m_lineWidth = 0.2;
    bool m_pageOpen = false;
    int m_pagesInJob = 0;
};

} // namespace qv
