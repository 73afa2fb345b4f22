#pragma once

// The routes of the Navigator (internal to the toolkit). A route is a layer
// as large as the navigator that holds one panel: a page, a bottom sheet or
// a drawer. The motion moves the live panel, so every frame shows what the
// panel holds at that moment: what its views build, lay out or receive while
// it moves is drawn in the next frame. A page stands on its window
// background and is opaque, so Qt moves what is already drawn of it and
// paints only the strip the motion brings into view. While a route with a
// scrim moves, it paints a picture of the routes beneath it under the scrim,
// so they keep their look and are not painted again in every frame; at rest
// the scrim is painted over the live routes below.
//
// A route is a layer for the keyboard too: Tab and Shift+Tab move the focus
// round the controls inside the route that holds it, so nothing beneath a
// sheet, the drawer or a pushed page takes the focus from the keyboard.

#include <QFuture>
#include <QPixmap>
#include <QPointer>
#include <QPromise>
#include <QVariant>
#include <QWidget>

namespace toolkit {

class Motion;
class Navigator;

class Route : public QWidget
{
    Q_OBJECT
public:
    ~Route() override;

    QFuture<QVariant> future() { return m_promise.future(); }
    // Ends the future of the push with result.
    void complete(const QVariant &result);

    // True when, once entered, it hides everything below it.
    virtual bool isOpaque() const = 0;
    // Entered and not moving.
    bool isAtRest() const;
    bool isExiting() const { return m_exiting; }

    // Starts the entrance; the route is already the navigator's top layer.
    void enter();
    // Starts the exit; exited() follows when it is done.
    void exit();
    // Shows the route at rest without an entrance (the home page).
    void showEntered();
    // Places the panel for the route's current size.
    void layoutPanel();

    // The page, sheet or drawer that the route moves.
    QWidget *panel() const { return m_panel; }

    QPointer<QWidget> previousFocus;

signals:
    void entered();
    void exited();

protected:
    Route(Navigator *navigator, QWidget *panel);

    Navigator *navigator() const { return m_navigator; }
    qreal value() const;
    Motion *motion() const { return m_motion; }

    // Where the panel stands at animation value t (0 gone, 1 entered).
    virtual QRect panelGeometry(qreal t) const = 0;
    // The scrim's alpha (0..255) at t; 0 for a route without a scrim.
    virtual int scrimAlpha(qreal t) const = 0;
    virtual void animateIn() = 0;
    virtual void animateOut() = 0;

    // Switches to moving (idempotent): the scrim over a picture of what
    // lies beneath.
    void beginMoving();
    // Back to the scrim over the live routes below.
    void endMoving();
    void dismiss();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Whether widget, inside the route, is a stop of Tab now.
    bool isTabStop(const QWidget *widget) const;
    void step();
    void motionFinished();

    Navigator *m_navigator;
    QWidget *m_panel;
    Motion *m_motion;
    QPixmap m_backdrop;
    QPromise<QVariant> m_promise;
    bool m_moving = false;
    bool m_exiting = false;
    bool m_pressOnScrim = false;
};

// A page: slides in from the right, linear, 200 ms each way, on its window
// background (the page fills its background).
class PageRoute : public Route
{
    Q_OBJECT
public:
    PageRoute(Navigator *navigator, QWidget *page);
    bool isOpaque() const override { return true; }

protected:
    QRect panelGeometry(qreal t) const override;
    int scrimAlpha(qreal) const override { return 0; }
    void animateIn() override;
    void animateOut() override;
};

// A modal bottom sheet whose height follows its content.
class ModalBottomSheetRoute : public Route
{
    Q_OBJECT
public:
    ModalBottomSheetRoute(Navigator *navigator, QWidget *content);
    bool isOpaque() const override { return false; }

    // The sheet panel's drag: follows the pointer, then settles or closes.
    void dragStarted();
    void dragMoved(qreal dy);
    void dragEnded(qreal velocityPixelsPerSecond);

protected:
    QRect panelGeometry(qreal t) const override;
    int scrimAlpha(qreal t) const override;
    void animateIn() override;
    void animateOut() override;

private:
    int sheetHeight(int width) const;
    bool m_linear = false; // after a drag the position follows the value linearly
    qreal m_dragStartValue = 1;
};

// The side drawer.
class DrawerRoute : public Route
{
    Q_OBJECT
public:
    DrawerRoute(Navigator *navigator, QWidget *content);
    bool isOpaque() const override { return false; }

protected:
    QRect panelGeometry(qreal t) const override;
    int scrimAlpha(qreal t) const override;
    void animateIn() override;
    void animateOut() override;
};

} // namespace toolkit
