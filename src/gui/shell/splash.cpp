/*
 * Shows a borderless start-up window that begins StartTwips tall and grows by StepTwips every 40
 * ms until it reaches FullTwips. Then a single-shot timer closes it after a second, and
 * WA_DeleteOnClose frees it. showOver creates it, centres it on the main window's screen (or the
 * primary screen) and starts the growth. paintEvent always draws the full-height picture, so
 * growing only reveals more of it. A double-click stops the growth and closes it after half a
 * second.
 */
#include "gui/shell/splash.h"

#include "gui/shell/main_window.h"
#include "gui/platform/grid.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace jov {

namespace {
constexpr int WidthPx = 360;
}

Splash::Splash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("info"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_grow.setInterval(40);
    connect(&m_grow, &QTimer::timeout, this, &Splash::grow);
    m_close.setSingleShot(true);
    m_close.setInterval(1000);
    connect(&m_close, &QTimer::timeout, this, &QWidget::close);
    setFixedSize(WidthPx, Grid::toPixels(m_heightTwips));
}

Splash *Splash::showOver(QWidget *mainWindow)
{
    auto *s = new Splash(mainWindow);
    const QScreen *screen = mainWindow && mainWindow->screen() ? mainWindow->screen()
                                                               : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect r = screen->availableGeometry();
        // Centred by the full height rather than the starting one. The top edge therefore stays
        // put while the window grows downwards.
        s->move(r.center().x() - WidthPx / 2, r.center().y() - Grid::toPixels(FullTwips) / 2);
    }
    s->show();
    s->m_grow.start();
    return s;
}

void Splash::grow()
{
    // From 10 twips in steps of 45, the height passes 1590 on the 36th tick (10 + 36 × 45 = 1630).
    // That is about 1.44 s of growth before the close timer starts.
    m_heightTwips += StepTwips;
    setFixedSize(WidthPx, Grid::toPixels(m_heightTwips));
    if (m_heightTwips >= FullTwips) {
        m_grow.stop();
        m_close.start();
    }
}

void Splash::mouseDoubleClickEvent(QMouseEvent *)
{
    m_grow.stop();
    // start(500) replaces the one-second interval, so the window closes half a second after the
    // double-click.
    m_close.start(500);
}

void Splash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int full = Grid::toPixels(FullTwips);
    // The gradient and the fill span the full height whatever the current height is, so the
    // colours do not shift while the window grows.
    QLinearGradient g(0, 0, 0, full);
    g.setColorAt(0, QColor(30, 80, 50));
    g.setColorAt(1, QColor(120, 190, 140));
    p.fillRect(QRect(0, 0, width(), full), g);
    p.setPen(QColor(224, 255, 224));
    QFont f = font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 12, width(), 40), Qt::AlignCenter, QStringLiteral("JOV433"));
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 52, width(), 20), Qt::AlignCenter,
               QStringLiteral("for Radioshack PRO-433 / PRO-528 / PRO-2051"));
    p.drawText(QRect(0, 74, width(), 20), Qt::AlignCenter,
               QStringLiteral("Version %1").arg(MainWindow::versionText()));
    p.setPen(QPen(QColor(224, 255, 224), 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace jov
