#pragma once

#include <QTimer>
#include <QWidget>

namespace jov {

// The start-up picture `info`: a borderless window centred on the screen that unrolls downwards,
// stays a second and closes itself (a double-click closes it sooner). It does not hold up the
// main window, which is ready behind it.
class Splash : public QWidget
{
    Q_OBJECT
public:
    static constexpr int StartTwips = 10;
    static constexpr int StepTwips = 45;
    static constexpr int FullTwips = 1590;

    explicit Splash(QWidget *parent = nullptr);
    // Shows a splash that deletes itself when it closes.
    static Splash *showOver(QWidget *mainWindow);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void grow();
    QTimer m_grow;
    QTimer m_close;
    int m_heightTwips = StartTwips;
};

} // namespace jov
