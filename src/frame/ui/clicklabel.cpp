#include "frame/ui/clicklabel.h"

#include <QMouseEvent>

namespace qv {

ClickLabel::ClickLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ClickLabel::setCaptionColor(const QColor& c)
{
    m_color = c;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.lighter(160));
    setPalette(p);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    if (isEnabled() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

} // namespace qv
