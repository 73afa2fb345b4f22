#pragma once

// The routes of the Navigator (internal to the toolkit). A route is a layer
// as large as the navigator that holds one panel: a page, a bottom sheet or
// a drawer. While it moves, the route shows a snapshot of its panel in place
// of the live panel, and a route with a scrim paints a snapshot of what lies
// beneath it, so that a frame of the motion costs two pixmap copies and a
// fill however heavy the pages are. When a round of builds (BuildScheduler)
// has built a view inside the panel of a moving route, the route takes the
// panel's snapshot again, so the change shows before the motion ends. At
// rest the live panel shows and the scrim is painted over the live routes
// below.

#include <QFuture>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QPromise>
#include <QVariant>
#include <QWidget>

namespace toolkit {

class Motion;
class Navigator;
class State;

// Paints one pixmap at its top-left corner; opaque.
class SnapshotView : public QWidget
{
    Q_OBJECT
public:
    explicit SnapshotView(QWidget *parent);
    void setPixmap(const QPixmap &pixmap);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
};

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

    QPointer<QWidget> previousFocus;

signals:
    void entered();
    void exited();

protected:
    Route(Navigator *navigator, QWidget *panel);

    QWidget *panel() const { return m_panel; }
    Navigator *navigator() const { return m_navigator; }
    qreal value() const;
    Motion *motion() const { return m_motion; }

    // Where the panel stands at animation value t (0 gone, 1 entered).
    virtual QRect panelGeometry(qreal t) const = 0;
    // The scrim's alpha (0..255) at t; 0 for a route without a scrim.
    virtual int scrimAlpha(qreal t) const = 0;
    virtual void animateIn() = 0;
    virtual void animateOut() = 0;

    // Switches to moving (idempotent): the scrim over a snapshot of what
    // lies beneath, and with snapshotPanel the panel's snapshot in its place.
    void beginMoving(bool snapshotPanel = true);
    // Back to the live panel at rest.
    void endMoving();
    void dismiss();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The panel as the route shows it while moving: a page on its window
    // background, a sheet or a drawer only as it paints.
    QPixmap panelSnapshot() const;
    // While moving, takes the panel's snapshot again if a view in it was built.
    void buildsEnded(const QList<QPointer<State>> &built);
    void step();
    void motionFinished();

    Navigator *m_navigator;
    QWidget *m_panel;
    SnapshotView *m_panelSnapshot;
    Motion *m_motion;
    QPixmap m_backdrop;
    QPromise<QVariant> m_promise;
    bool m_moving = false;
    bool m_exiting = false;
    bool m_pressOnScrim = false;
};

// A page: slides in from the right, linear, 200 ms each way.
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
