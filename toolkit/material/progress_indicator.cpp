/*
 * Draws an indeterminate circular spinner. A looping QVariantAnimation, whose duration is the
 * common multiple of the grow and shrink cycle and the rotation period, only drives repaints; each
 * paint derives the arc from the animation's current time through arcAt(). The animation runs only
 * while the widget is shown, and a theme change repaints it in the new primary colour.
 */
#include "toolkit/material/progress_indicator.h"

#include "toolkit/framework/curves.h"
#include "toolkit/framework/motion.h"
#include "toolkit/framework/theme_data.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>
#include <numeric>

namespace toolkit {

namespace {

constexpr int kSize = 36;
constexpr qreal kStroke = 4;
constexpr int kCycleMs = 1333;
constexpr int kRotationMs = 2222;
// The arc is the same again after whole numbers of cycles and turns alike.
constexpr int kRepeatMs = std::lcm(kCycleMs, kRotationMs);

} // namespace

CircularProgressIndicator::CircularProgressIndicator(QWidget *parent)
    : QWidget(parent)
    , m_spin(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(1.0);
    // 1333 and 2222 share no factor, so one loop lasts 2961926 ms; the wrap back to zero then
    // falls where both cycle and turn restart, and the arc does not jump.
    m_spin->setDuration(kRepeatMs);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    Theme::changes().addListener(this, [this] { update(); });
}

CircularProgressIndicator::Arc CircularProgressIndicator::arcAt(qint64 elapsedMs)
{
    // t is the phase within one grow and shrink cycle, from 0 to just under 1.
    const qreal t = qreal(elapsedMs % kCycleMs) / kCycleMs;
    static const QEasingCurve fastOutSlowIn = Curves::fastOutSlowIn();
    // The head runs ahead in the first half of the cycle and the tail catches up in the second: at
    // t = 0.25 the tail is still 0, and at t = 0.75 the head is already 1.
    const qreal head = fastOutSlowIn.valueForProgress(std::clamp(t * 2, 0.0, 1.0));     // first half
    const qreal tail = fastOutSlowIn.valueForProgress(std::clamp(t * 2 - 1, 0.0, 1.0)); // second half
    const qreal rotation = qreal(elapsedMs % kRotationMs) / kRotationMs;
    // As t nears 1, the tail is 1, so tail * 270 + t * 90 reaches 360, which equals the 0 at the
    // next cycle's start: the arc carries on without a jump.
    const qreal start = tail * 270 + rotation * 360 + t * 90;
    // When head and tail meet, as at t = 0, the sweep is held at 0.06 degrees so a dot stays
    // visible.
    const qreal sweep = std::max((head - tail) * 270, 0.06);
    return {std::fmod(start, 360.0), sweep};
}

QSize CircularProgressIndicator::sizeHint() const
{
    return {kSize, kSize};
}

QSize CircularProgressIndicator::minimumSizeHint() const
{
    return {kSize, kSize};
}

void CircularProgressIndicator::paintEvent(QPaintEvent *)
{
    // currentTime() is the time within the current loop, and the arc's degrees run clockwise from
    // 12 o'clock, which drawArc below converts.
    const Arc arc = arcAt(m_spin->currentTime());
    // The circle is the largest centred square, inset by half the stroke so the pen stays inside
    // the widget.
    const qreal side = std::min(width(), height());
    const QRectF circle = QRectF((width() - side) / 2, (height() - side) / 2, side, side)
                              .adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::current().colorScheme.primary, kStroke, Qt::SolidLine, Qt::SquareCap));
    // Qt angles run counter-clockwise from 3 o'clock in 1/16 degree.
    painter.drawArc(circle, qRound((90 - arc.startDegrees) * 16), qRound(-arc.sweepDegrees * 16));
}

void CircularProgressIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing resumes the animation from where it was paused, or starts it if it has not run yet.
    resumeOrStart(*m_spin);
}

void CircularProgressIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    pauseIfRunning(*m_spin);
}

} // namespace toolkit
