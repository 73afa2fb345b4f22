#pragma once

// Shared pieces of the toolkit's widget tests: a plain coloured page, the
// colour a user sees at a point of a widget, the message bar a user sees at
// its foot, mouse input through the window as a user's would arrive
// (hit-testing, implicit grab, timestamps), and a clock that moves
// animations on only when the test says so.

#include "toolkit/framework/theme_data.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace testing_support {

// A page that fills itself with one colour.
inline QWidget *colouredPage(const QColor &colour, QWidget *parent = nullptr)
{
    auto *page = new QWidget(parent);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, colour);
    page->setPalette(palette);
    page->setAutoFillBackground(true);
    return page;
}

inline QColor colourAt(QWidget *widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
}

// colour with `alpha` of black laid over it.
inline QColor underScrim(const QColor &colour, int alpha)
{
    const auto channel = [alpha](int value) {
        return qRound(value * (255 - alpha) / 255.0);
    };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

// True when the two colours differ by at most `tolerance` in every channel.
inline bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The message bar at the foot of an image of a window or a widget, in the
// current theme, in the image's pixels: its height (rows of inverseSurface
// from the bottom edge up, at x = 4), the columns that its text's ink
// (onInverseSurface) reaches and how many pixels the ink covers.
struct FootBar
{
    int height = 0;
    int inkLeft = -1; // -1: no ink
    int inkRight = -1;
    int inkPixels = 0;
};

inline FootBar footBar(const QImage &shown)
{
    const toolkit::ColorScheme &colours = toolkit::Theme::current().colorScheme;
    FootBar bar;
    for (int y = shown.height() - 1; y >= 0 && near(shown.pixelColor(4, y), colours.inverseSurface); --y)
        ++bar.height;
    for (int y = shown.height() - bar.height; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (near(shown.pixelColor(x, y), colours.onInverseSurface, 60)) {
                bar.inkLeft = bar.inkLeft < 0 ? x : std::min(bar.inkLeft, x);
                bar.inkRight = std::max(bar.inkRight, x);
                ++bar.inkPixels;
            }
        }
    }
    return bar;
}

// The message bar at the foot of widget, as the widget paints itself.
inline FootBar footBar(QWidget *widget)
{
    return footBar(widget->grab().toImage());
}

// Mouse input at a point of widget, delivered through its window.
inline QPoint inWindow(QWidget *widget, QPoint point)
{
    return widget->mapTo(widget->window(), point);
}

inline void press(QWidget *widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget->window()->windowHandle(), button, {}, inWindow(widget, point));
}

inline void release(QWidget *widget, QPoint point, Qt::MouseButton button = Qt::LeftButton, int delayMs = -1)
{
    QTest::mouseRelease(widget->window()->windowHandle(), button, {}, inWindow(widget, point), delayMs);
}

// delayMs: the time since the previous input, as the event's timestamp tells.
inline void move(QWidget *widget, QPoint point, int delayMs = -1)
{
    QTest::mouseMove(widget->window()->windowHandle(), inWindow(widget, point), delayMs);
}

inline void click(QWidget *widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    press(widget, point, button);
    release(widget, point, button);
}

// Shows widget as a window of the given size and waits until it is exposed.
inline bool showWindow(QWidget *widget, QSize size)
{
    widget->resize(size);
    widget->show();
    return QTest::qWaitForWindowExposed(widget);
}

// While it exists, Qt's animations move only when the test passes time, so
// what a frame shows does not depend on the machine's load.
class ManualAnimationClock : public QAnimationDriver
{
public:
    ManualAnimationClock() { install(); }
    ~ManualAnimationClock() override { uninstall(); }

    qint64 elapsed() const override { return m_elapsed; }

    // Moves time on by ms in frames of 16 ms, handling the events (and the
    // deferred deletions) each frame posts. An animation started before a
    // frame moves in it; once no animation runs, Qt stops the clock
    // (isRunning() is false) and frames pass without a tick.
    void pass(int ms)
    {
        handleEvents();
        for (int done = 0; done < ms; done += frameMs) {
            m_elapsed += std::min(frameMs, ms - done);
            if (isRunning())
                advance();
            handleEvents();
        }
    }

protected:
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    // Qt starts an animation, and this clock with the first, through a
    // queued call that queues another; stopping goes the same way. Both
    // calls are made here.
    static void handleEvents()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static constexpr int frameMs = 16;
    qint64 m_elapsed = 0;
};

} // namespace testing_support
