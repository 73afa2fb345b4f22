/*
 * Drives one value and passes each new value to a step callback: at once, along a linear tween, or
 * along a critically damped spring. A QVariantAnimation runs only a fraction from 0 to 1, and
 * run() maps each fraction through a curve to the real value. run() rewires the animation's
 * signals on every move, so a new move replaces the running one, and only the latest move emits
 * finished. The two free helpers resume a paused animation or pause a running one.
 */
#include "toolkit/framework/motion.h"

#include <QAbstractAnimation>
#include <QVariantAnimation>

#include <cmath>

namespace toolkit {

namespace {

// With mass 1, omega is the square root of 500, about 22.4 per second.
const qreal springStiffness = 500; // mass 1
const qreal springOvershoot = 0.01;
const qreal springStartSpeed = 1;

bool reached(qreal value, qreal from, qreal target)
{
    return target >= from ? value >= target : value <= target;
}

} // namespace

Motion::Motion(Step step, QObject *parent)
    : QObject(parent)
    , m_step(std::move(step))
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
}

bool Motion::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void Motion::setValue(qreal value)
{
    m_animation->stop();
    m_animation->disconnect(this);
    m_value = value;
    m_step(value);
}

void Motion::animateTo(qreal target, int fullDurationMs)
{
    const qreal from = m_value;
    // The duration scales with the distance: moving from 0.2 to 0.7 with a full duration of 300 ms
    // takes 150 ms.
    const int duration = qRound(std::abs(target - from) * fullDurationMs);
    run(duration, [from, target](qreal fraction) { return from + (target - from) * fraction; });
}

qreal Motion::springValue(qreal from, qreal target, qreal seconds)
{
    // Critically damped: x(t) = end + (c1 + c2 t) e^(-w t), with the end
    // placed a little past the target.
    const qreal direction = target >= from ? 1 : -1;
    // Because the spring heads for a point 0.01 past the target, it crosses the target instead of
    // only nearing it.
    const qreal end = target + direction * springOvershoot;
    const qreal omega = std::sqrt(springStiffness);
    const qreal c1 = from - end;
    const qreal c2 = direction * springStartSpeed + omega * c1;
    return end + (c1 + c2 * seconds) * std::exp(-omega * seconds);
}

void Motion::springTo(qreal target)
{
    const qreal from = m_value;
    int duration = 0;
    // Searches in whole milliseconds for the first moment the spring reaches the target, stopping
    // at 2000 ms.
    while (duration < 2000 && !reached(springValue(from, target, duration / 1000.0), from, target))
        ++duration;
    run(duration, [from, target, duration](qreal fraction) {
        const qreal value = springValue(from, target, fraction * duration / 1000.0);
        // Clamps to the target, so the overshoot past it is never shown.
        return reached(value, from, target) ? target : value;
    });
}

void Motion::run(int durationMs, std::function<qreal(qreal)> curve)
{
    m_animation->stop();
    // Disconnecting drops the previous move's curve and its link to finished, so a stopped move
    // never reports finished.
    m_animation->disconnect(this);
    // A duration of zero, as when the value is already at the target, jumps straight to the end
    // and still emits finished before returning.
    if (durationMs <= 0) {
        setValue(curve(1));
        emit finished();
        return;
    }
    m_animation->setDuration(durationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this, curve](const QVariant &fraction) {
        m_value = curve(fraction.toReal());
        m_step(m_value);
    });
    connect(m_animation, &QVariantAnimation::finished, this, &Motion::finished);
    m_animation->start();
}

void resumeOrStart(QAbstractAnimation &animation)
{
    if (animation.state() == QAbstractAnimation::Paused)
        animation.resume();
    else
        animation.start();
}

void pauseIfRunning(QAbstractAnimation &animation)
{
    if (animation.state() == QAbstractAnimation::Running)
        animation.pause();
}

} // namespace toolkit
