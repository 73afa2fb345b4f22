#pragma once

// A value that moves between 0 and 1 over time, as a route's animation
// controller does: linearly over a duration, or along the critically damped
// spring of the side drawer. The owner maps the value to positions and
// colours (with a curve of its choice) in the step callback.

#include <QObject>

#include <functional>

class QAbstractAnimation;
class QVariantAnimation;

namespace toolkit {

class Motion : public QObject
{
    Q_OBJECT
public:
    using Step = std::function<void(qreal value)>;

    Motion(Step step, QObject *parent);

    qreal value() const { return m_value; }
    bool isAnimating() const;

    // Stops any animation and jumps to value.
    void setValue(qreal value);
    // Linear from the current value to target; fullDurationMs is the time
    // for the whole way from 0 to 1, shortened in proportion for less.
    void animateTo(qreal target, int fullDurationMs);
    // A critically damped spring (mass 1, stiffness 500) from the current
    // value towards target, starting at 1 per second in its direction and
    // aiming 0.01 past it; done when it reaches target (about 296 ms for
    // the whole way).
    void springTo(qreal target);

    // The spring's value after `seconds` from `from` towards `target`.
    static qreal springValue(qreal from, qreal target, qreal seconds);

signals:
    // The animation reached its target.
    void finished();

private:
    void run(int durationMs, std::function<qreal(qreal elapsedFraction)> curve);

    Step m_step;
    qreal m_value = 0;
    QVariantAnimation *m_animation;
};

// A looping animation that runs while its widget is shown (a spinner, a
// shimmer) calls these from the widget's show and hide events: a paused one
// goes on where it stopped, and one that runs pauses.
void resumeOrStart(QAbstractAnimation &animation);
void pauseIfRunning(QAbstractAnimation &animation);

} // namespace toolkit
