#pragma once

// The stack of routes inside the window: pages, modal bottom sheets and the
// side drawer, each closed by a pop. Every push returns a future that
// completes, with the result given to pop() (or an invalid QVariant), when
// that route is popped; it also completes, invalid, if the navigator goes
// away first.
//
// - Pages slide in from the right, linear, 200 ms each way, each on its
//   window background (a pushed page fills its background). Covered pages
//   stay alive (hidden while a page covers them) and keep their state.
// - A modal bottom sheet is as tall as its content wants (at most the
//   navigator), at most 640 wide, centred at the bottom, over a black54 scrim;
//   a tap on the scrim or a drag down (below half its height, or a fling
//   faster than 700 px/s) closes it. Pages may be pushed over a sheet; it
//   shows again when they pop.
// - The side drawer is 304 wide at the left over a scrim; a click on the
//   scrim closes it.
// - Escape, the Back key and the mouse's back button in the navigator's
//   window pop the top route (never the home page). A widget that takes
//   Escape itself, such as an open drop-down list, accepts it as a
//   QEvent::ShortcutOverride, and gets the mouse's back button as Escape.
// - The top route holds the keyboard focus while no control has it (from the
//   start, until a key moves it), so that no control takes it unseen when
//   the window is activated.
// - A pushed route takes the keyboard focus, and Tab stays inside it; its pop
//   gives the focus back to the control that had it before the push, when
//   that still exists, lit again if the keyboard had brought it there. A
//   route pushed while no control had the focus was opened by the mouse:
//   its pop gives the focus, unlit, to the control last pressed in the
//   window, so that Tab goes on from the control that opened it.
// A motion moves the live page, sheet or drawer: every frame shows what it
// holds at that moment. Popped routes are disposed (State::disposeTree) and
// deleted once their exit has run.
//
//     auto *navigator = new toolkit::Navigator(new HomePage);
//     ...
//     // anywhere below it:
//     toolkit::Navigator::of(this)->pushPage(new SearchPage(...)).then(this, [](const QVariant &) { ... });
//     toolkit::Navigator::of(this)->showModalBottomSheet(new DetailSheet(result));
//     toolkit::Navigator::of(this)->pop();

#include <QFuture>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <chrono>

class QShortcut;
class QWindow;

namespace toolkit {

class Route;
class Scaffold;
class SnackBarQueue;

class Navigator : public QWidget
{
    Q_OBJECT
public:
    // home: the first page, shown at once and never popped.
    explicit Navigator(QWidget *home, QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator at or above from; null when none.
    static Navigator *of(const QWidget *from);

    // The push of a page, a sheet's content or a drawer's content takes
    // ownership of the widget.
    QFuture<QVariant> pushPage(QWidget *page);
    QFuture<QVariant> showModalBottomSheet(QWidget *content);
    QFuture<QVariant> openDrawer(QWidget *content);

    // Pops the top route (not the home page), completing its push with result.
    void pop(const QVariant &result = QVariant());
    bool canPop() const { return m_routes.size() > 1; }
    // The routes on the stack, the home page included; a popped route that
    // is still leaving is no longer counted.
    int depth() const { return int(m_routes.size()); }

    // The scaffold of the topmost route that holds one and shows: a sheet's
    // own, else that of the page beneath the sheets and the drawer. Null when
    // there is none.
    Scaffold *topScaffold() const;
    // Shows a message that concerns the whole window at the foot of the top
    // scaffold, after the messages raised before it, and keeps it at the foot
    // of the top scaffold for its time as routes are pushed and popped. The
    // future ends with true once the message has had its time, with false
    // when it could not be seen for it: there was no scaffold to show it at,
    // or none to go on at.
    QFuture<bool> showSnackBar(const QString &message, std::chrono::milliseconds duration = std::chrono::seconds(4));

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Route;
    friend class Scaffold; // its messages go to the window's queue
    QFuture<QVariant> push(Route *route);
    bool isTopRoute(const Route *route) const { return !m_routes.isEmpty() && m_routes.last() == route; }
    // What the routes below route show, drawn into one pixmap: the canvas,
    // unless a motion still holds it.
    QPixmap renderBelow(const Route *route) const;
    // Makes the canvas the size of the navigator, touching all of its memory.
    void prepareCanvas() const;
    void updateVisibility();
    void removeLayer(Route *route);
    // The Tab stop of this navigator at a point of its window; null when none.
    QWidget *controlAt(QPoint inWindow) const;

    QList<Route *> m_routes;    // the stack, home first
    QList<Route *> m_layers;    // every route widget, bottom first; leaving ones too
    QShortcut *m_backKeys;      // enabled while there is a route to pop
    SnackBarQueue *m_snackBars; // the window's messages, at the foot of topScaffold()
    // The window that the mouse's back button and presses are watched on.
    QPointer<QWindow> m_watchedWindow;
    // The control (a Tab stop) under the last press of the mouse in it.
    QPointer<QWidget> m_pressedControl;
    // Kept from motion to motion: memory of a window's size that is fresh
    // costs a page fault per 4 KiB the first time it is drawn on, several
    // milliseconds that would fall into a motion's first frame.
    mutable QPixmap m_canvas;
};

} // namespace toolkit
