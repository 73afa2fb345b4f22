/*
 * Draws the switch from two linear 0..1 motions: m_toggle restarts from 0 after each setValue()
 * while visible, and m_press after each press and release. position(), colorPosition() and
 * thumbSize() turn those values into the thumb's travel, colour mix and size through easing
 * curves, and paintEvent and the public trackColor(), thumbColor() and thumbRect() read them
 * afresh, so the update() that each motion step calls is all the animation needs. Colours come
 * from lookOf() for the off and on ends under the current theme, mixed by colorPosition(). A click
 * never changes m_value; it only emits changed() with the opposite value.
 */
#include "toolkit/material/switch.h"

#include "toolkit/framework/curves.h"
#include "toolkit/framework/motion.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/ink.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace toolkit {

namespace {

// The track sits 4 px inside the 60×40 widget on every side: 4 + 52 + 4 = 60 and 4 + 32 + 4 = 40.
constexpr QRectF kTrack(4, 4, 52, 32);
constexpr qreal kTrackRadius = 16;
constexpr qreal kOutlineWidth = 2;
constexpr qreal kOffThumb = 16;
constexpr qreal kOnThumb = 24;
constexpr qreal kPressedThumb = 28;
constexpr QSizeF kTransitionalThumb(34, 22);
// The overlay circle is centred on the thumb at y 20 and x 20 (off) or 40 (on), so at either end
// it just reaches the widget's edges.
constexpr qreal kOverlayRadius = 20;
constexpr int kToggleMs = 300;
constexpr int kPressMs = 100;

// A Bézier easing curve from (0, 0) to (1, 1) with the two given control points.
QEasingCurve cubic(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// Mixes each float channel, alpha included; t is clamped, so any position outside 0..1 holds the
// end colour.
QColor lerp(const QColor &a, const QColor &b, qreal t)
{
    const auto mix = [t](float x, float y) {
        return x + (y - x) * float(std::clamp(t, 0.0, 1.0));
    };
    QColor result;
    result.setRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                   mix(a.alphaF(), b.alphaF()));
    return result;
}

// Not clamped: a t outside 0..1 extrapolates.
QSizeF lerp(const QSizeF &a, const QSizeF &b, qreal t)
{
    return a + (b - a) * t;
}

// Colours of one position of the switch.
struct Look
{
    QColor track, outline, thumb;
};

// The disabled looks ignore `active`; the theme's track and thumb overrides replace those colours
// in every state, while the outline always comes from the scheme.
Look lookOf(const ThemeData &theme, bool on, bool enabled, bool active)
{
    const ColorScheme &s = theme.colorScheme;
    Look look;
    if (!enabled) {
        look = on ? Look{withAlpha(s.onSurface, 0x1F), Qt::transparent, s.surface}
                  : Look{withAlpha(s.surfaceContainerHighest, 0x1F), withAlpha(s.onSurface, 0x1F),
                         withAlpha(s.onSurface, 0x61)};
    } else if (on) {
        look = {s.primary, Qt::transparent, active ? s.primaryContainer : s.onPrimary};
    } else {
        look = {s.surfaceContainerHighest, s.outline, active ? s.onSurfaceVariant : s.outline};
    }
    if (theme.switchTrackColor)
        look.track = *theme.switchTrackColor;
    if (theme.switchThumbColor)
        look.thumb = *theme.switchThumbColor;
    return look;
}

} // namespace

Switch::Switch(QWidget *parent)
    : QAbstractButton(parent)
    , m_ink(new InkResponse(this))
    , m_toggle(new Motion([this](qreal) { update(); }, this))
    , m_press(new Motion([this](qreal) { update(); }, this))
{
    // Both motions start settled at 1, so the first paint shows the current value without a toggle
    // or press running.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(kSize);
    m_toggle->setValue(1);
    m_press->setValue(1);
    // Only asks the owner: m_value changes through setValue() alone.
    connect(this, &QAbstractButton::clicked, this, [this] { emit changed(!m_value); });
    connect(this, &QAbstractButton::pressed, this, [this] { setPressed(true); });
    connect(this, &QAbstractButton::released, this, [this] { setPressed(false); });
    Theme::changes().addListener(this, [this] { update(); });
}

void Switch::setValue(bool value)
{
    // Setting the shown value again restarts nothing.
    if (value == m_value)
        return;
    m_value = value;
    // A hidden switch jumps to the new position, as there is nothing to watch.
    if (isVisible()) {
        m_toggle->setValue(0);
        m_toggle->animateTo(1, kToggleMs);
    } else {
        m_toggle->setValue(1);
    }
}

// Each press and release restarts m_press from 0; thumbSize() reads m_pressed to grow towards 28
// px or shrink back.
void Switch::setPressed(bool pressed)
{
    m_pressed = pressed;
    m_press->setValue(0);
    m_press->animateTo(1, kPressMs);
}

qreal Switch::progress() const
{
    return m_toggle->value();
}

qreal Switch::position() const
{
    // Towards the new position along easeOutBack; turning off runs the
    // curve flipped, so the overshoot is past the off end.
    static const QEasingCurve easeOutBack = Curves::easeOutBack();
    // Example: at progress 0 turning on, eased is 0 (the off end); turning off, 1 − 0 = 1 (the on
    // end). At progress 1 the ends swap.
    const qreal eased = easeOutBack.valueForProgress(progress());
    return m_value ? eased : 1 - eased;
}

qreal Switch::colorPosition() const
{
    static const QEasingCurve easeOut = Curves::easeOut();
    static const QEasingCurve easeIn = Curves::easeIn();
    // Turning on uses easeOut; turning off uses 1 − easeIn. Both give 0 at the off end and 1 at
    // the on end when settled.
    return m_value ? easeOut.valueForProgress(progress()) : 1 - easeIn.valueForProgress(progress());
}

QSizeF Switch::thumbSizeAt(qreal t, bool turningOn)
{
    static const QEasingCurve toTransitional = cubic(0.31, 0, 0.56, 1);
    static const QEasingCurve toFinal = cubic(0.2, 0, 0, 1);
    const QSizeF off(kOffThumb, kOffThumb);
    const QSizeF on(kOnThumb, kOnThumb);
    const QSizeF from = turningOn ? off : on;
    const QSizeF to = turningOn ? on : off;
    // Three phases: up to 0.11 the thumb goes to the 34×22 pill, until 0.83 from the pill to the
    // end size, then holds. Dividing by 0.72 (0.83 − 0.11) maps the middle phase to 0..1: t = 0.47
    // reads toFinal at 0.5.
    if (t < 0.11)
        return lerp(from, kTransitionalThumb, toTransitional.valueForProgress(t / 0.11));
    if (t < 0.83)
        return lerp(kTransitionalThumb, to, toFinal.valueForProgress((t - 0.11) / 0.72));
    return to;
}

QSizeF Switch::thumbSize() const
{
    const QSizeF size = thumbSizeAt(progress(), m_value);
    // The press growth runs over 100 ms after each press and release.
    const qreal moved = m_press->value();
    // At rest m_press is 1 and m_pressed false, so grow is 0 and the toggle size shows.
    const qreal grow = m_pressed ? moved : 1 - moved;
    return lerp(size, QSizeF(kPressedThumb, kPressedThumb), std::clamp(grow, 0.0, 1.0));
}

QColor Switch::trackColor() const
{
    const ThemeData &theme = Theme::current();
    // Hovered, keyboard-focused or held down selects the active thumb colours.
    const bool active = m_ink->isHovered() || m_ink->hasKeyboardFocus() || isDown();
    return lerp(lookOf(theme, false, isEnabled(), active).track, lookOf(theme, true, isEnabled(), active).track,
                colorPosition());
}

QColor Switch::thumbColor() const
{
    const ThemeData &theme = Theme::current();
    const bool active = m_ink->isHovered() || m_ink->hasKeyboardFocus() || isDown();
    return lerp(lookOf(theme, false, isEnabled(), active).thumb, lookOf(theme, true, isEnabled(), active).thumb,
                colorPosition());
}

QRectF Switch::thumbRect() const
{
    const QSizeF size = thumbSize();
    // Travel is 52 − 32 = 20, so the thumb's centre runs from x 20 (off) to x 40 (on), past either
    // end while the curve overshoots.
    const qreal travel = kTrack.width() - 2 * kTrackRadius;
    const QPointF centre(kTrack.left() + kTrackRadius + travel * position(), kTrack.center().y());
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

QSize Switch::sizeHint() const
{
    return kSize;
}

QSize Switch::minimumSizeHint() const
{
    return kSize;
}

void Switch::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = Theme::current();
    const bool active = m_ink->isHovered() || m_ink->hasKeyboardFocus() || isDown();
    const Look off = lookOf(theme, false, isEnabled(), active);
    const Look on = lookOf(theme, true, isEnabled(), active);
    const qreal c = colorPosition();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(lerp(off.track, on.track, c));
    painter.drawRoundedRect(kTrack, kTrackRadius, kTrackRadius);
    const QColor outline = lerp(off.outline, on.outline, c);
    // The on end's outline is transparent, so the outline fades out as the switch turns on and is
    // skipped once it is gone.
    if (outline.alpha() > 0) {
        // Insetting by half the 2 px pen keeps the stroke inside the track; the radius shrinks by
        // the same amount to stay concentric.
        const qreal inset = kOutlineWidth / 2;
        painter.setPen(QPen(outline, kOutlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(kTrack.adjusted(inset, inset, -inset, -inset), kTrackRadius - inset,
                                kTrackRadius - inset);
        painter.setPen(Qt::NoPen);
    }

    const QRectF thumb = thumbRect();
    QPainterPath overlay;
    overlay.addEllipse(thumb.center(), kOverlayRadius, kOverlayRadius);
    m_ink->paint(painter, overlay,
                 InkColors::fromContentColor(m_value ? theme.colorScheme.primary : theme.colorScheme.onSurface));

    // The thumb is composited over the surface colour.
    const qreal radius = std::min(thumb.width(), thumb.height()) / 2;
    // The surface goes down first so a translucent thumb colour (the disabled off thumb) shows
    // over the surface, not over the track.
    painter.setBrush(theme.colorScheme.surface);
    painter.drawRoundedRect(thumb, radius, radius);
    painter.setBrush(lerp(off.thumb, on.thumb, c));
    painter.drawRoundedRect(thumb, radius, radius);

    // Around the track, in the room the switch leaves beside it.
    QPainterPath around;
    // The ring's rounded rectangle spans the whole 60×40 widget with a radius of 20.
    around.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    m_ink->paintFocusRing(painter, around, focusRingColor(theme, theme.scaffoldBackgroundColor));
}

} // namespace toolkit
