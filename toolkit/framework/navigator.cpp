#include "toolkit/framework/navigator.h"

#include "toolkit/framework/route.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/framework/snack_bar_queue.h"
#include "toolkit/framework/snapshot.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>

namespace toolkit {

namespace {

// Whether receiver takes Escape for itself, as it tells the window's
// shortcuts before each press of the key.
bool takesEscape(QObject *receiver)
{
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    override.ignore();
    QCoreApplication::sendEvent(receiver, &override);
    return override.isAccepted();
}

void sendEscape(QObject *receiver)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(receiver, &key);
    }
}

} // namespace

Navigator::Navigator(QWidget *home, QWidget *parent)
    : QWidget(parent)
    , m_backKeys(new QShortcut(this))
    , m_snackBars(new SnackBarQueue([this] { return topScaffold(); }, this))
{
    auto *route = new PageRoute(this, home);
    m_routes.append(route);
    m_layers.append(route);
    route->showEntered();
    m_backKeys->setKeys({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Back)});
    m_backKeys->setContext(Qt::WindowShortcut);
    m_backKeys->setAutoRepeat(false);
    m_backKeys->setEnabled(false);
    connect(m_backKeys, &QShortcut::activated, this, [this] { pop(); });
}

Navigator::~Navigator()
{
    State::disposeTree(this);
}

Navigator *Navigator::of(const QWidget *from)
{
    for (const QWidget *widget = from; widget; widget = widget->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(const_cast<QWidget *>(widget)))
            return navigator;
    }
    return nullptr;
}

QFuture<QVariant> Navigator::pushPage(QWidget *page)
{
    return push(new PageRoute(this, page));
}

QFuture<QVariant> Navigator::showModalBottomSheet(QWidget *content)
{
    return push(new ModalBottomSheetRoute(this, content));
}

QFuture<QVariant> Navigator::openDrawer(QWidget *content)
{
    return push(new DrawerRoute(this, content));
}

QFuture<QVariant> Navigator::push(Route *route)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus) && !qobject_cast<Route *>(focus))
        route->previousFocus = focus;
    else
        route->previousFocus = m_pressedControl;
    m_routes.append(route);
    m_layers.append(route);
    m_backKeys->setEnabled(true);
    route->raise();
    route->show();              // which builds its views
    m_snackBars->hostChanged(); // before the motion takes its picture of the routes below
    // The route takes the focus as a popup does, and pop() gives it back the
    // same way: a control that the keyboard had reached shows its focus again.
    route->setFocus(Qt::PopupFocusReason);
    connect(route, &Route::entered, this, &Navigator::updateVisibility);
    connect(route, &Route::exited, this, [this, route] { removeLayer(route); });
    route->enter();
    return route->future();
}

void Navigator::pop(const QVariant &result)
{
    if (!canPop())
        return;
    Route *route = m_routes.takeLast();
    m_backKeys->setEnabled(canPop());
    updateVisibility();
    m_snackBars->hostChanged();
    route->complete(result);
    route->exit();
    if (route->previousFocus)
        route->previousFocus->setFocus(Qt::PopupFocusReason);
    else
        m_routes.last()->setFocus(Qt::OtherFocusReason);
}

Scaffold *Navigator::topScaffold() const
{
    for (auto route = m_routes.crbegin(); route != m_routes.crend(); ++route) {
        QWidget *panel = (*route)->panel();
        if (auto *scaffold = qobject_cast<Scaffold *>(panel))
            return scaffold;
        if (auto *scaffold = panel->findChild<Scaffold *>())
            return scaffold;
        if ((*route)->isOpaque())
            break; // it covers the routes below
    }
    return nullptr;
}

QFuture<bool> Navigator::showSnackBar(const QString &message, std::chrono::milliseconds duration)
{
    return m_snackBars->show(message, nullptr, duration);
}

QWidget *Navigator::controlAt(QPoint inWindow) const
{
    QWidget *widget = window()->childAt(inWindow);
    while (widget && widget != this && !(widget->focusPolicy() & Qt::TabFocus))
        widget = widget->parentWidget();
    return widget && widget != this && isAncestorOf(widget) ? widget : nullptr;
}

void Navigator::removeLayer(Route *route)
{
    m_layers.removeOne(route);
    State::disposeTree(route);
    route->hide();
    route->deleteLater();
}

void Navigator::updateVisibility()
{
    // From the top down, everything shows until a page that is at rest on
    // the stack: what lies below it cannot be seen.
    bool covered = false;
    for (auto it = m_layers.crbegin(); it != m_layers.crend(); ++it) {
        Route *route = *it;
        route->setVisible(!covered);
        if (route->isOpaque() && route->isAtRest() && m_routes.contains(route))
            covered = true;
    }
}

void Navigator::prepareCanvas() const
{
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = size() * dpr;
    if (m_canvas.size() != pixels || !m_canvas.isDetached())
        m_canvas = QPixmap(pixels);
    m_canvas.setDevicePixelRatio(dpr);
    m_canvas.fill(Theme::current().scaffoldBackgroundColor);
}

QPixmap Navigator::renderBelow(const Route *route) const
{
    prepareCanvas();
    for (Route *layer : m_layers) {
        if (layer == route)
            break;
        if (!layer->isHidden())
            renderSnapshot(m_canvas, layer, layer->pos());
    }
    return m_canvas; // shared with the motion until it lets go of it
}

void Navigator::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::current().scaffoldBackgroundColor);
}

void Navigator::showEvent(QShowEvent *)
{
    // A window activated with nothing focused gives the focus to its first
    // Tab stop, unlit, as no key brought it there: the top route holds the
    // focus instead, so that no control has it until a key moves it there.
    if (!this->window()->focusWidget())
        m_routes.last()->setFocus(Qt::OtherFocusReason);
    // The press of the mouse's back button is taken on the window, before
    // the widget under the pointer (a line edit keeps every press it gets).
    QWindow *window = this->window()->windowHandle();
    if (window == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window;
    if (window)
        window->installEventFilter(this);
}

void Navigator::resizeEvent(QResizeEvent *)
{
    for (Route *route : std::as_const(m_layers)) {
        route->setGeometry(rect());
        route->layoutPanel();
    }
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::MouseButtonPress)
        m_pressedControl = controlAt(static_cast<QMouseEvent *>(event)->position().toPoint());
    if (watched == m_watchedWindow && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
        // The back button does what Escape does: a widget with the focus that
        // takes Escape for itself gets it, otherwise the top route pops.
        if (QObject *focus = m_watchedWindow->focusObject(); focus && takesEscape(focus)) {
            sendEscape(focus);
            return true;
        }
        if (canPop()) {
            pop();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace toolkit
