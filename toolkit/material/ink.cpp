/*
 * Implements the ink as state computed from time rather than as stored animations. The hover,
 * focus and pressed layers are Fades, each press adds a Ripple, and all of them are evaluated at
 * one clock time when painting. Each change calls animate(), which drops finished ripples, asks
 * the owner to repaint, and keeps the Clock running while anything still moves or stops it
 * otherwise. The running Clock calls animate() at each tick. InkResponse turns a widget's enter,
 * leave, focus, mouse and key events into those calls, and sends press keys on to buttons as
 * Space.
 */
#include "toolkit/material/ink.h"

#include "toolkit/framework/curves.h"
#include "toolkit/framework/theme_data.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

// How long a held ripple takes to grow to full size.
constexpr int kUnconfirmedRippleMs = 1000;
constexpr int kRadiusMs = 225;
constexpr int kAlphaMs = 75;
constexpr int kFadeOutMs = 375;
constexpr int kCancelMs = 75;
// The share of the release fade during which the ripple stays fully opaque. Of 375 ms, 225 pass
// before the alpha starts to drop, so it fades over the last 150 ms.
constexpr qreal kFadeOutIntervalStart = 225.0 / 375.0;

// The keypad's Enter carries KeypadModifier, so that modifier alone is ignored; any other
// modifier, as in Ctrl+Space, makes the key no press.
bool isPressKey(const QKeyEvent *event)
{
    const int key = event->key();
    return (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Focus that leaves for a popup, the menu strip or another window comes back
// from there.
bool isFocusAway(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason || reason == Qt::ActiveWindowFocusReason;
}

// The factor is clamped so that a fade or ripple value never pushes the alpha out of 0..1.
QColor scaledAlpha(const QColor &color, qreal factor)
{
    QColor result = color;
    result.setAlphaF(color.alphaF() * std::clamp(factor, 0.0, 1.0));
    return result;
}

} // namespace

// The ink's time in milliseconds. It runs on Qt's animation clock while the
// ink moves, asking the ink for a frame at each tick, and stands still while
// nothing moves: the ink then looks the same whatever the time.
class Ink::Clock : public QAbstractAnimation
{
public:
    explicit Clock(Ink *ink)
        : m_ink(ink)
    {}

    // The time advances only while the clock runs. standStill() folds the time run so far into
    // m_stillAt, so a stopped clock keeps its time, and a restart carries on from there.
    qint64 now() const { return m_stillAt + (state() == Running ? currentTime() : 0); }

    // Runs until stopped.
    int duration() const override { return -1; }

    void run()
    {
        // run() is called on every change but starts the animation only when it is stopped.
        if (state() != Running)
            start();
    }

    void standStill()
    {
        if (state() != Running)
            return;
        // The elapsed running time is banked before stopping, so now() reads the same just before
        // and just after.
        m_stillAt += currentTime();
        stop();
    }

protected:
    // Each tick repaints and re-checks whether anything still moves, which may stop the clock.
    void updateCurrentTime(int) override { m_ink->animate(); }

private:
    Ink *m_ink;
    qint64 m_stillAt = 0;
};

InkColors InkColors::fromTheme(const ThemeData &theme)
{
    return {theme.hoverColor, theme.focusColor, theme.highlightColor, theme.splashColor};
}

InkColors InkColors::fromContentColor(const QColor &content)
{
    // 0x14 of 255 is about 8 % and 0x1A about 10 %; the pressed colour serves for both the
    // highlight and the splash.
    const QColor pressed = withAlpha(content, 0x1A);
    return {withAlpha(content, 0x14), withAlpha(content, 0x1A), pressed, pressed};
}

Ink::Fade::Fade(int durationMs)
    : m_duration(durationMs)
{}

void Ink::Fade::setTarget(bool on, qint64 now)
{
    // Setting the same target again keeps the fade's progress instead of restarting it.
    if (on == m_on)
        return;
    // Reversing midway runs back from the current value. For example, hover at 0.6 when the
    // pointer leaves fades out from 0.6 and reaches 0 after 30 of the 50 ms.
    m_from = value(now);
    m_on = on;
    m_since = now;
}

qreal Ink::Fade::value(qint64 now) const
{
    const qreal moved = qreal(now - m_since) / m_duration;
    // Clamped to 0..1, so a fade long finished reads exactly 0 or 1.
    return m_on ? std::min(1.0, m_from + moved) : std::max(0.0, m_from - moved);
}

bool Ink::Fade::isMoving(qint64 now) const
{
    const qreal v = value(now);
    return m_on ? v < 1 : v > 0;
}

qreal Ink::Ripple::radiusFraction(qint64 now) const
{
    // A held ripple grows linearly over 1000 ms from the press. A confirmed one carries on from
    // its fraction at release at 1/225 per ms: released at 0.4, it is full 135 ms later.
    if (confirmedAt < 0)
        return std::min(1.0, qreal(now - start) / kUnconfirmedRippleMs);
    return std::min(1.0, radiusAtConfirm + qreal(now - confirmedAt) / kRadiusMs);
}

qreal Ink::Ripple::alpha(qint64 now) const
{
    const qreal fadeIn = std::min(1.0, qreal(now - start) / kAlphaMs);
    if (fadeStart < 0)
        return fadeIn;
    const qreal fade = std::min(1.0, qreal(now - fadeStart) / fadeDuration);
    // No fading happens before kFadeOutIntervalStart of the fade duration. For 375 ms, at 300 ms
    // the fade is 0.8 and the visible fade (0.8 − 0.6) / 0.4 = 0.5, so the alpha halves. A
    // cancelled 75 ms fade drops over its last 30 ms.
    const qreal visibleFade = std::max(0.0, (fade - kFadeOutIntervalStart) / (1 - kFadeOutIntervalStart));
    return fadeIn * (1 - visibleFade);
}

bool Ink::Ripple::isDone(qint64 now) const
{
    return fadeStart >= 0 && now - fadeStart >= fadeDuration;
}

bool Ink::Ripple::isMoving(qint64 now) const
{
    // A held ripple stops moving once its 1 s growth ends, so the clock can stand still while a
    // press is held.
    return fadeStart >= 0 ? !isDone(now) : now - start < kUnconfirmedRippleMs;
}

QColor focusRingColor(const ThemeData &theme, const QColor &ground)
{
    const QColor primary = theme.colorScheme.primary;
    // 4.5:1 leaves margin above the 3:1 that a focus ring needs.
    if (contrastRatio(primary, ground) >= 4.5)
        return primary;
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(black, ground) > contrastRatio(white, ground) ? black : white;
}

QPainterPath stadium(const QRectF &box)
{
    // Half the shorter side makes the ends fully round.
    const qreal radius = std::min(box.width(), box.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

Ink::Ink(std::function<void()> repaint)
    : m_repaint(std::move(repaint))
    , m_clock(std::make_unique<Clock>(this))
{}

// Defined where Clock is a complete type, since the unique_ptr must destroy it.
Ink::~Ink() = default;

qint64 Ink::now() const
{
    return m_clock->now();
}

void Ink::setHovered(bool hovered)
{
    m_hover.setTarget(hovered, now());
    animate();
}

void Ink::setFocused(bool focused)
{
    m_focus.setTarget(focused, now());
    animate();
}

void Ink::paint(QPainter &painter, const QPainterPath &shape, const InkColors &colors) const
{
    const qint64 t = now();
    // Most of the time nothing is lit: skip the clip, which costs more than
    // the rest of a list row's painting.
    if (m_ripples.empty() && m_hover.value(t) <= 0 && m_focus.value(t) <= 0 && m_highlight.value(t) <= 0)
        return;
    painter.save();
    // IntersectClip keeps any clip the painter already has.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    const QRectF box = shape.boundingRect();
    for (const auto &[fade, color] : {std::pair{&m_hover, colors.hover}, std::pair{&m_focus, colors.focus},
                                      std::pair{&m_highlight, colors.highlight}}) {
        const qreal value = fade->value(t);
        if (value > 0)
            painter.fillPath(shape, scaledAlpha(color, value));
    }
    // Half the box diagonal reaches every corner from the centre.
    const qreal targetRadius = std::hypot(box.width(), box.height()) / 2;
    for (const Ripple &ripple : m_ripples) {
        static const QEasingCurve ease = Curves::ease();
        const qreal growth = ease.valueForProgress(ripple.radiusFraction(t));
        // The radius grows from 30 % of targetRadius to 5 px past it. For example, a 40×40 box
        // gives a targetRadius of about 28.3, so the radius runs from about 8.5 to about 33.3.
        const qreal radius = targetRadius * 0.3 + (targetRadius + 5 - targetRadius * 0.3) * growth;
        // The centre slides from the press point to the box centre at the same eased rate.
        const QPointF centre = ripple.origin + (box.center() - ripple.origin) * growth;
        painter.setBrush(scaledAlpha(colors.splash, ripple.alpha(t)));
        painter.drawEllipse(centre, radius, radius);
    }
    painter.restore();
}

void Ink::paintFocusRing(QPainter &painter, const QPainterPath &shape, const QColor &color) const
{
    const qreal shown = m_focus.value(now());
    if (shown <= 0)
        return;
    QPainterPathStroker stroker;
    // The stroke is centred on the outline, so doubling its width and intersecting it with the
    // shape leaves a band kFocusRingWidth wide inside.
    stroker.setWidth(2 * kFocusRingWidth);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.fillPath(shape.intersected(stroker.createStroke(shape)), scaledAlpha(color, shown));
    painter.restore();
}

void Ink::press(const QPointF &position)
{
    const qint64 t = now();
    m_pressed = true;
    m_highlight.setTarget(true, t);
    Ripple ripple;
    ripple.origin = position;
    ripple.start = t;
    // Each press adds its own ripple; earlier ripples that are still fading carry on.
    m_ripples.push_back(ripple);
    animate();
}

void Ink::release(bool confirmed)
{
    const qint64 t = now();
    m_pressed = false;
    m_highlight.setTarget(false, t);
    for (Ripple &ripple : m_ripples) {
        // Ripples already released or cancelled keep their running fade.
        if (ripple.fadeStart >= 0)
            continue;
        if (confirmed) {
            // Recording the fraction at release lets radiusFraction() carry on from it without a
            // jump.
            ripple.radiusAtConfirm = ripple.radiusFraction(t);
            ripple.confirmedAt = t;
        }
        ripple.fadeStart = t;
        // A cancelled ripple keeps confirmedAt at −1, so it goes on growing at the slow held rate
        // while it fades out within 75 ms.
        ripple.fadeDuration = confirmed ? kFadeOutMs : kCancelMs;
    }
    animate();
}

bool Ink::isAnimating() const
{
    const qint64 t = now();
    return m_hover.isMoving(t) || m_focus.isMoving(t) || m_highlight.isMoving(t)
        || std::ranges::any_of(m_ripples, [t](const Ripple &ripple) { return ripple.isMoving(t); });
}

void Ink::animate()
{
    const qint64 t = now();
    // Finished ripples are removed before the repaint, so they are never painted again.
    std::erase_if(m_ripples, [t](const Ripple &ripple) { return ripple.isDone(t); });
    m_repaint();
    if (isAnimating())
        m_clock->run();
    else
        m_clock->standStill();
}

InkResponse::InkResponse(QWidget *host)
    : QObject(host)
    , m_host(host)
    , m_ink([host] { host->update(); })
{
    host->setFocusPolicy(Qt::TabFocus);
    host->setCursor(Qt::PointingHandCursor);
    // The filter sees the host's events before its own handlers. Only press keys can be consumed;
    // everything else passes on.
    host->installEventFilter(this);
}

void InkResponse::cancelPress()
{
    if (m_ink.isPressed())
        release(false);
}

bool InkResponse::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_host)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_hovered = true;
        m_ink.setHovered(true);
        break;
    case QEvent::Leave:
        m_hovered = false;
        m_ink.setHovered(false);
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A click gives the mouse focus reason and lights nothing. Focus coming back from a popup,
        // the menu bar or another window lights the layer only if it was lit when the focus left.
        m_focused = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || (isFocusAway(reason) && m_litWhileAway);
        m_litWhileAway = false;
        m_ink.setFocused(m_focused);
        break;
    }
    case QEvent::FocusOut:
        // A popup that the menu bar opened passes the focus on to the menu
        // bar when it closes by Escape: the host hears a second FocusOut,
        // which changes nothing.
        if (m_focused)
            m_litWhileAway = isFocusAway(static_cast<QFocusEvent *>(event)->reason());
        m_focused = false;
        m_ink.setFocused(false);
        // A key held as the focus leaves presses nothing.
        if (m_pressKey != 0)
            release(false);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return keyEvent(static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A double click counts as a fresh press and adds another ripple.
        if (mouse->button() == Qt::LeftButton)
            m_ink.press(m_host->mapFromGlobal(mouse->globalPosition()));
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_ink.isPressed())
            release(m_host->rect().contains(m_host->mapFromGlobal(mouse->globalPosition()).toPoint()));
        break;
    }
    case QEvent::EnabledChange:
        // A disabled host also drops its press, hover and focus layers at once.
        m_host->setCursor(m_host->isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (!m_host->isEnabled()) {
            cancelPress();
            m_hovered = m_focused = false;
            m_ink.setHovered(false);
            m_ink.setFocused(false);
        }
        break;
    default:
        break;
    }
    return false;
}

bool InkResponse::keyEvent(QKeyEvent *event)
{
    // m_forwardingKey lets the Space sent to a button below pass through this filter to the button
    // itself.
    if (m_forwardingKey || !isPressKey(event) || !m_host->isEnabled())
        return false;
    // A held key repeats: only its first press and its last release count.
    if (event->isAutoRepeat())
        return true;
    const bool down = event->type() == QEvent::KeyPress;
    // A second press while one is held, a release with nothing held, or the release of a key other
    // than the held one is swallowed. For example, Return down, Space down, Space up and Return up
    // give one press and one tap.
    if (down == (m_pressKey != 0) || (!down && event->key() != m_pressKey))
        return true;
    if (down) {
        m_ink.press(QRectF(m_host->rect()).center());
        m_pressKey = event->key();
    } else {
        release(true);
    }
    // The tap may delete the host, and the ink with it: nothing of the ink is
    // touched after it.
    if (auto *button = qobject_cast<QAbstractButton *>(m_host)) {
        // The button gets a plain Space of the same event type, so it goes down on key press and
        // clicks on key release.
        QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier);
        m_forwardingKey = true;
        QPointer<InkResponse> alive(this);
        QCoreApplication::sendEvent(button, &space);
        // If the click deleted the host, this child InkResponse went with it, so its flag is left
        // alone.
        if (alive)
            m_forwardingKey = false;
    } else if (!down) {
        // Fired on release only, once per held key.
        emit activated();
    }
    return true;
}

void InkResponse::release(bool confirmed)
{
    // Clearing the held key lets the next press key start a new press.
    m_pressKey = 0;
    m_ink.release(confirmed);
}

} // namespace toolkit
