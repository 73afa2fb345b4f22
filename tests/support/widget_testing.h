#pragma once

// Shared pieces of the toolkit's widget tests: a plain coloured page, the
// colour a user sees at a point of a widget, and mouse input through the
// window as a user's would arrive (hit-testing, implicit grab).

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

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

// Mouse input at a point of widget, delivered through its window.
inline QPoint inWindow(QWidget *widget, QPoint point)
{
    return widget->mapTo(widget->window(), point);
}

inline void press(QWidget *widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(widget->window()->windowHandle(), button, {}, inWindow(widget, point));
}

inline void release(QWidget *widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(widget->window()->windowHandle(), button, {}, inWindow(widget, point));
}

inline void move(QWidget *widget, QPoint point)
{
    QTest::mouseMove(widget->window()->windowHandle(), inWindow(widget, point));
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

} // namespace testing_support
