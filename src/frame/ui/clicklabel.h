#pragma once
#include <QLabel>

namespace qv {

// A caption that acts on a click (the menus and entries of the main window).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text = {}, QWidget* parent = nullptr);
    void setCaptionColor(const QColor& c);
    QColor captionColor() const { return m_color; }
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QColor m_color;
};

} // namespace qv
