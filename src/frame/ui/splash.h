#pragma once
// The start-up picture (SPLASH): gives way to the main window after 3000 ms or at a click.

#include <QWidget>

class QTimer;

namespace qv {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);
    QTimer* timer() const { return m_timer; }

signals:
    void finished();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void finish();
    QTimer* m_timer;
    bool m_done = false;
};

} // namespace qv
