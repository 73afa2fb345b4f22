/*
 * Shimmer puts its child in a zero-margin layout and installs ShimmerEffect on it. A 16 ms precise
 * timer repaints the child, and on each repaint the effect reads phase() from the clock, places
 * the gradient from it and recolours the child's pixmap. Showing starts the timer unless a phase
 * is pinned, hiding stops it, setPhase pins a phase and stops it, and resume clears the pin.
 */
#include "toolkit/shimmer.h"

#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace toolkit {

// Paints the child's pixmap as a mask filled with the gradient.
class ShimmerEffect : public QGraphicsEffect
{
public:
    explicit ShimmerEffect(Shimmer *shimmer)
        : QGraphicsEffect(shimmer)
        , m_shimmer(shimmer)
    {}

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull())
            return;
        const qreal width = sourceBoundingRect(Qt::LogicalCoordinates).width();
        // For example, at width 100 and phase 0.25, dx is −50, so the gradient runs from −150 to
        // 150 with the highlight at 0.
        const qreal dx = -width + 2 * width * m_shimmer->phase();
        QLinearGradient gradient(QPointF(dx - width, 0), QPointF(dx + 2 * width, 0));
        gradient.setColorAt(0, m_shimmer->m_base);
        gradient.setColorAt(0.5, m_shimmer->m_highlight);
        gradient.setColorAt(1, m_shimmer->m_base);
        {
            QPainter mask(&pixmap);
            // SourceIn keeps each pixel's alpha from the child and takes its colour from the
            // gradient, so transparent pixels stay transparent.
            mask.setCompositionMode(QPainter::CompositionMode_SourceIn);
            // The gradient is in the child's coordinates; the pixmap starts at offset.
            mask.translate(-offset);
            mask.fillRect(QRectF(offset, pixmap.deviceIndependentSize()), gradient);
        }
        painter->drawPixmap(offset, pixmap);
    }

private:
    Shimmer *m_shimmer;
};

Shimmer::Shimmer(QWidget *child, const QColor &base, const QColor &highlight, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_base(base)
    , m_highlight(highlight)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    child->setGraphicsEffect(new ShimmerEffect(this));
    m_ticker.setInterval(16);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, child, qOverload<>(&QWidget::update));
    m_clock.start();
}

void Shimmer::setColors(const QColor &base, const QColor &highlight)
{
    m_base = base;
    m_highlight = highlight;
    m_child->update();
}

void Shimmer::setPeriod(int milliseconds)
{
    // The period is at least 1 ms because phase() takes the clock modulo it and divides by it.
    m_periodMs = std::max(1, milliseconds);
}

qreal Shimmer::phase() const
{
    if (m_stoppedPhase >= 0)
        return m_stoppedPhase;
    // For example, 4500 ms elapsed with a 3000 ms period gives 0.5.
    return qreal(m_clock.elapsed() % m_periodMs) / m_periodMs;
}

void Shimmer::setPhase(qreal phase)
{
    m_stoppedPhase = std::clamp(phase, 0.0, 1.0);
    m_ticker.stop();
    m_child->update();
}

void Shimmer::resume()
{
    // A negative value marks the sweep as running; a hidden view starts its timer in showEvent
    // instead.
    m_stoppedPhase = -1;
    if (isVisible())
        m_ticker.start();
}

void Shimmer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stoppedPhase < 0)
        m_ticker.start();
}

void Shimmer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_ticker.stop();
}

} // namespace toolkit
