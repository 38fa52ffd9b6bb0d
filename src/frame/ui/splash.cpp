#include "frame/ui/splash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace qv {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SPLASH"));
    setFixedSize(520, 300);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(3000);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SplashWindow::finish);
    m_timer->start();
}

void SplashWindow::mousePressEvent(QMouseEvent*)
{
    finish();
}

void SplashWindow::finish()
{
    if (m_done)
        return;
    m_done = true;
    m_timer->stop();
    close();
    emit finished();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(rect(), QPixmap(QStringLiteral(":/pictures/splash.svg")));
}

} // namespace qv
