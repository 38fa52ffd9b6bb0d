#pragma once
// A recorded page on screen: a white sheet drawn at a zoom (1 = its real size), with the same
// millimetre positions and fonts as on paper.

#include "platform/drawing/recordingsurface.h"

#include <QWidget>

class QPainter;

namespace qv {

// Paints a recorded page with its top-left at the painter's origin; zoom 1 is the real size.
void paintRecordedPage(QPainter& painter, const RecordedPage& page, double zoom);

class PrintPreviewPage : public QWidget {
    Q_OBJECT
public:
    explicit PrintPreviewPage(QWidget* parent = nullptr);

    void setPage(const RecordedPage& page);
    const RecordedPage& page() const { return m_page; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RecordedPage m_page;
    double m_zoom = 1.0;
};

} // namespace qv
