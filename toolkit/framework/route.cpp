/*
 * Each route is a transparent widget over the whole navigator that holds one panel, and a Motion
 * moves its value between 0 and 1. On every step the panel is placed by the subclass's
 * panelGeometry and, when the route draws a scrim, repainted. While a scrimmed route moves, it
 * paints a snapshot of the layers below it under the scrim. enter() and exit() start the motion;
 * its end either emits exited, so the navigator deletes the route, or ends the moving state and
 * emits entered. Pages slide in linearly, sheets rise along a curve and follow drags, and drawers
 * spring.
 */
#include "toolkit/framework/route.h"

#include "toolkit/framework/curves.h"
#include "toolkit/framework/motion.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/single_child.h"
#include "toolkit/framework/theme_data.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace toolkit {

namespace {

const int pageDurationMs = 200;
const int sheetEnterMs = 250;
const int sheetExitMs = 200;
const int sheetMaxWidth = 640;
const qreal sheetCornerRadius = 28;
const qreal sheetCloseThreshold = 0.5;
const qreal sheetFlingVelocity = 700; // px/s downwards
const int drawerWidth = 304;
const qreal drawerCornerRadius = 16;
const int scrimMaxAlpha = 0x8A; // black54

// The sheet's surface: top corners rounded; a drag on it moves the sheet.
class SheetPanel : public QWidget
{
public:
    explicit SheetPanel(QWidget *content) { setSoleChild(this, content); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::current().colorScheme.surfaceContainerLow);
        // The lower corners run below the panel's edge: only the top ones show.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, sheetCornerRadius), sheetCornerRadius,
                                sheetCornerRadius);
    }

    // Other buttons are ignored and so pass on to the route; an accepted left press keeps the move
    // events on the panel.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        m_pressY = event->globalPosition().y();
        m_dragging = false;
        m_samples.clear();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const qreal y = event->globalPosition().y();
        // The drag begins only once the pointer has moved the platform's drag distance vertically,
        // so a click on the sheet does not move it.
        if (!m_dragging && std::abs(y - m_pressY) >= QApplication::startDragDistance()) {
            m_dragging = true;
            route()->dragStarted();
        }
        if (!m_dragging)
            return;
        m_samples.append({event->timestamp(), y});
        // dy is positive downwards, measured from the press rather than from the drag's start.
        route()->dragMoved(y - m_pressY);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !m_dragging)
            return;
        m_dragging = false;
        route()->dragEnded(velocity(event->timestamp(), event->globalPosition().y()));
    }

private:
    struct Sample
    {
        quint64 ms; // the input's timestamp
        qreal y;
    };

    ModalBottomSheetRoute *route() const { return static_cast<ModalBottomSheetRoute *>(parentWidget()); }

    // Pixels per second over the last 100 ms of the drag.
    qreal velocity(quint64 now, qreal releaseY) const
    {
        // Takes the oldest sample at most 100 ms old: with samples at 900 ms (y 300) and 980 ms (y
        // 340) and a release at 1000 ms at y 360, the speed is 60 * 1000 / 100 = 600 px/s.
        const auto first = std::find_if(m_samples.cbegin(), m_samples.cend(),
                                        [now](const Sample &sample) { return now - sample.ms <= 100; });
        // With no recent sample, or one at the release's own time, the speed is 0 and there is no
        // division by zero.
        if (first == m_samples.cend() || now == first->ms)
            return 0;
        return (releaseY - first->y) * 1000.0 / qreal(now - first->ms);
    }

    qreal m_pressY = 0;
    bool m_dragging = false;
    QList<Sample> m_samples;
};

// The drawer's surface: the corners facing the content rounded, drawn with
// antialiasing. A content that fills its own background (autoFillBackground)
// gives the surface its colour instead of painting a square over the corners.
class DrawerPanel : public QWidget
{
public:
    explicit DrawerPanel(QWidget *content)
        : m_content(content)
    {
        setSoleChild(this, content);
        // A content that set its fill before being wrapped gives it up here; one that sets it
        // later gives it up in childEvent.
        takeContentFill();
    }

protected:
    // A view sets its fill when it is first polished, before it is shown.
    void childEvent(QChildEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished && event->child() == m_content)
            takeContentFill();
        QWidget::childEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_contentColour ? m_content->palette().brush(m_content->backgroundRole())
                                         : QBrush(Theme::current().colorScheme.surfaceContainerLow));
        // The left corners run outside the panel: only the right ones show.
        painter.drawRoundedRect(QRectF(rect()).adjusted(-drawerCornerRadius, 0, 0, 0), drawerCornerRadius,
                                drawerCornerRadius);
    }

private:
    // The content's fill would paint a square over the corners: the surface
    // paints it instead.
    void takeContentFill()
    {
        // A content that never fills its background leaves the surface on the theme's colour; once
        // taken, the flag is never cleared.
        if (!m_content->autoFillBackground())
            return;
        m_contentColour = true;
        m_content->setAutoFillBackground(false);
    }

    QWidget *m_content;
    bool m_contentColour = false;
};

} // namespace

// The step ignores the value it gets, since layoutPanel and paintEvent read it back through
// value().
Route::Route(Navigator *navigator, QWidget *panel)
    : QWidget(navigator)
    , m_navigator(navigator)
    , m_panel(panel)
    , m_motion(new Motion([this](qreal) { step(); }, this))
{
    // The promise runs from the start, so the future that push() returns is pending until
    // complete() finishes it.
    m_promise.start();
    panel->setParent(this);
    // The panel stays hidden until enter() or showEntered() has placed it, so it never shows at a
    // stale position.
    panel->hide();
    setGeometry(navigator->rect());
    connect(m_motion, &Motion::finished, this, &Route::motionFinished);
}

Route::~Route()
{
    // A route destroyed before its pop still completes its push's future, with an invalid
    // QVariant.
    complete(QVariant());
}

void Route::complete(const QVariant &result)
{
    // Only the first completion counts: after a pop has given its result, the destructor's call
    // does nothing.
    if (m_promise.future().isFinished())
        return;
    m_promise.addResult(result);
    m_promise.finish();
}

bool Route::isAtRest() const
{
    // Only a fully entered, still route counts: a sheet dragged partly down or a leaving route is
    // not at rest, so the navigator keeps the layers below visible.
    return !m_moving && !m_exiting && m_motion->value() == 1;
}

qreal Route::value() const
{
    return m_motion->value();
}

void Route::enter()
{
    // At 0 the panel starts out of view (a page just right of the edge, a sheet below the bottom,
    // a drawer left of the edge) before it is shown.
    m_motion->setValue(0);
    beginMoving();
    m_panel->show();
    animateIn();
}

void Route::exit()
{
    m_exiting = true;
    beginMoving();
    animateOut();
}

void Route::showEntered()
{
    // The home page appears at once, with no motion, no backdrop and no entered signal.
    m_motion->setValue(1);
    layoutPanel();
    m_panel->show();
}

void Route::layoutPanel()
{
    m_panel->setGeometry(panelGeometry(value()));
}

void Route::beginMoving()
{
    // A drag that starts while the entry still runs finds the route already moving and keeps the
    // snapshot taken then.
    if (m_moving)
        return;
    m_moving = true;
    // Only a route that draws a scrim takes the picture of the layers below; while it holds one it
    // paints its whole area, so Qt need not paint beneath it.
    if (scrimAlpha(1) > 0) {
        m_backdrop = m_navigator->renderBelow(this);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    step();
}

void Route::endMoving()
{
    m_moving = false;
    // Releasing the pixmap lets the navigator's canvas be shared by nothing, so the next motion
    // reuses it instead of allocating.
    m_backdrop = QPixmap();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    layoutPanel();
    // From here the scrim is painted over the live layers below, as the route is transparent
    // again.
    update();
}

void Route::dismiss()
{
    // A route that is no longer on top, such as one already popped and leaving, does nothing, so a
    // second tap during the exit cannot pop the route beneath.
    if (m_navigator->isTopRoute(this))
        m_navigator->pop();
}

void Route::step()
{
    layoutPanel();
    // The panel moves by its own geometry; only the scrim's alpha needs the route repainted.
    if (scrimAlpha(1) > 0)
        update();
}

void Route::motionFinished()
{
    // An exiting route does not end its moving state: exited lets the navigator dispose of it and
    // delete it.
    if (m_exiting) {
        emit exited();
        return;
    }
    endMoving();
    emit entered();
}

void Route::paintEvent(QPaintEvent *)
{
    const int alpha = scrimAlpha(value());
    // With no scrim and no backdrop nothing is painted, and the layers below show through.
    if (alpha <= 0 && m_backdrop.isNull())
        return;
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawPixmap(0, 0, m_backdrop);
    // The alpha follows value(): a drawer at 0.5 gives qRound(138 * 0.5) = 69.
    painter.fillRect(rect(), QColor(0, 0, 0, alpha));
}

void Route::mousePressEvent(QMouseEvent *event)
{
    // Only a left press on the scrim, outside the panel, is taken; any other press is ignored and
    // goes on to the navigator.
    m_pressOnScrim = event->button() == Qt::LeftButton && scrimAlpha(1) > 0
        && !m_panel->geometry().contains(event->position().toPoint());
    event->setAccepted(m_pressOnScrim);
}

void Route::mouseReleaseEvent(QMouseEvent *event)
{
    // std::exchange clears the flag whatever follows, so a release counts only after its own
    // press.
    if (event->button() != Qt::LeftButton || !std::exchange(m_pressOnScrim, false))
        return;
    // As with a button, the tap dismisses only if the release is still on the scrim.
    if (rect().contains(event->position().toPoint()) && !m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

bool Route::focusNextPrevChild(bool next)
{
    QWidget *start = QApplication::focusWidget();
    // With the focus outside this route, the walk starts at the route itself.
    if (!start || !isAncestorOf(start))
        start = this;
    // The window's focus chain, walked round from the focus, holds every
    // control of the route; those of other layers are passed over.
    for (QWidget *widget = start;;) {
        widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
        // Back at the start with no other stop: the focus stays, and returning true keeps Qt from
        // moving it out of the route.
        if (widget == start)
            return true;
        if (isTabStop(widget)) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

bool Route::isTabStop(const QWidget *widget) const
{
    // isVisible also passes over controls inside hidden parents, and the ancestor test keeps Tab
    // within this route.
    return isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()
        && !widget->focusProxy();
}

PageRoute::PageRoute(Navigator *navigator, QWidget *page)
    : Route(navigator, page)
{
    page->setAutoFillBackground(true);
}

QRect PageRoute::panelGeometry(qreal t) const
{
    // With width 400, t 0.25 gives x = qRound(400 * 0.75) = 300, and t 1 gives x 0.
    return QRect(qRound(width() * (1 - t)), 0, width(), height());
}

void PageRoute::animateIn()
{
    motion()->animateTo(1, pageDurationMs);
}

void PageRoute::animateOut()
{
    motion()->animateTo(0, pageDurationMs);
}

ModalBottomSheetRoute::ModalBottomSheetRoute(Navigator *navigator, QWidget *content)
    : Route(navigator, new SheetPanel(content))
{}

int ModalBottomSheetRoute::sheetHeight(int width) const
{
    // Polishing first lets the style's size hints count before the sheet is first shown.
    panel()->ensurePolished();
    const int wanted = panel()->hasHeightForWidth() ? panel()->heightForWidth(width) : panel()->sizeHint().height();
    return std::min(wanted, height());
}

QRect ModalBottomSheetRoute::panelGeometry(qreal t) const
{
    const int sheetWidth = std::min(sheetMaxWidth, width());
    const int sheetHeight = this->sheetHeight(sheetWidth);
    // From the first drag on, the value maps linearly, so the sheet stays under the pointer,
    // through the settle and the exit too.
    const qreal shown = m_linear ? t : Curves::legacyDecelerate().valueForProgress(t);
    // In an 800 by 600 navigator with a 300 tall sheet: width 640, x 80, and y 450 at shown 0.5.
    return QRect((width() - sheetWidth) / 2, height() - qRound(sheetHeight * shown), sheetWidth, sheetHeight);
}

int ModalBottomSheetRoute::scrimAlpha(qreal t) const
{
    return qRound(scrimMaxAlpha * Curves::ease().valueForProgress(std::clamp(t, 0.0, 1.0)));
}

void ModalBottomSheetRoute::animateIn()
{
    motion()->animateTo(1, sheetEnterMs);
}

void ModalBottomSheetRoute::animateOut()
{
    motion()->animateTo(0, sheetExitMs);
}

void ModalBottomSheetRoute::dragStarted()
{
    if (isExiting())
        return;
    beginMoving();
    m_linear = true;
    m_dragStartValue = value();
    // Setting the current value stops any entry or settle animation, so the drag takes over from
    // where the sheet stands.
    motion()->setValue(m_dragStartValue);
}

void ModalBottomSheetRoute::dragMoved(qreal dy)
{
    if (isExiting())
        return;
    const int sheetHeight = panel()->height();
    // A panel with no height yet cannot turn pixels into a value.
    if (sheetHeight <= 0)
        return;
    // From 1 with a 300 tall sheet, a 120 px drag down gives 1 - 0.4 = 0.6; a drag upwards is
    // clamped at 1.
    motion()->setValue(std::clamp(m_dragStartValue - dy / sheetHeight, 0.0, 1.0));
}

void ModalBottomSheetRoute::dragEnded(qreal velocity)
{
    if (isExiting())
        return;
    // A fling down faster than 700 px/s closes the sheet even when most of it shows; otherwise it
    // closes below half shown.
    if (velocity > sheetFlingVelocity || value() < sheetCloseThreshold) {
        dismiss();
        return;
    }
    // animateTo shortens the 250 ms in proportion, to 50 ms from 0.8; at the end, motionFinished
    // ends the moving state and emits entered again.
    motion()->animateTo(1, sheetEnterMs);
}

DrawerRoute::DrawerRoute(Navigator *navigator, QWidget *content)
    : Route(navigator, new DrawerPanel(content))
{}

QRect DrawerRoute::panelGeometry(qreal t) const
{
    // At t 0 the 304 wide drawer sits at x -304, wholly left of the navigator.
    return QRect(qRound(-drawerWidth * (1 - t)), 0, drawerWidth, height());
}

int DrawerRoute::scrimAlpha(qreal t) const
{
    return qRound(scrimMaxAlpha * std::clamp(t, 0.0, 1.0));
}

void DrawerRoute::animateIn()
{
    motion()->springTo(1);
}

void DrawerRoute::animateOut()
{
    motion()->springTo(0);
}

} // namespace toolkit
