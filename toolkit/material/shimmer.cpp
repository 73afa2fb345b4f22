#include "toolkit/material/shimmer.h"

#include "toolkit/framework/motion.h"
#include "toolkit/framework/snapshot.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cstdlib>

namespace toolkit {

namespace {

// A frame of the sweep moves no pixel's colour by more than this many
// levels of 255: steps that the eye does not see.
constexpr int levelsPerFrame = 4;

// The largest difference of the two colours in one channel, alpha included.
int largestChannelStep(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                     std::abs(a.alpha() - b.alpha())});
}

} // namespace

// Paints the child's picture as a mask filled with the gradient. The
// picture is kept until the shimmer drops it.
class ShimmerEffect : public QGraphicsEffect
{
public:
    explicit ShimmerEffect(Shimmer *shimmer)
        : QGraphicsEffect(shimmer)
        , m_shimmer(shimmer)
    {}

    void dropPicture() { m_picture = QPixmap(); }

protected:
    void draw(QPainter *painter) override
    {
        if (m_picture.isNull()) {
            m_picture = sourcePixmap(Qt::LogicalCoordinates, &m_offset, QGraphicsEffect::NoPad);
            // The source picture is a render of the child.
            restoreUpdates(m_shimmer);
        }
        if (m_picture.isNull())
            return;
        QPixmap pixmap = m_picture;
        const qreal width = sourceBoundingRect(Qt::LogicalCoordinates).width();
        const qreal dx = -width + 2 * width * m_shimmer->phase();
        QLinearGradient gradient(QPointF(dx - width, 0), QPointF(dx + 2 * width, 0));
        gradient.setColorAt(0, m_shimmer->baseColor());
        gradient.setColorAt(0.5, m_shimmer->highlightColor());
        gradient.setColorAt(1, m_shimmer->baseColor());
        {
            QPainter mask(&pixmap);
            mask.setCompositionMode(QPainter::CompositionMode_SourceIn);
            // The gradient is in the child's coordinates; the pixmap starts at offset.
            mask.translate(-m_offset);
            mask.fillRect(QRectF(m_offset, pixmap.deviceIndependentSize()), gradient);
        }
        painter->drawPixmap(m_offset, pixmap);
    }

    void sourceChanged(ChangeFlags) override { dropPicture(); }

private:
    Shimmer *m_shimmer;
    QPixmap m_picture;
    QPoint m_offset;
};

Shimmer::Shimmer(QWidget *child, const QColor &base, const QColor &highlight, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_effect(new ShimmerEffect(this))
    , m_sweep(new QVariantAnimation(this))
    , m_base(base)
    , m_highlight(highlight)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    child->setGraphicsEffect(m_effect);
    watch(child);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(3000);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, &Shimmer::advance);
}

void Shimmer::watch(QObject *object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject *inner : object->children())
        watch(inner);
}

bool Shimmer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent *>(event)->child());
        refresh();
        break;
    case QEvent::ChildRemoved:
    case QEvent::LayoutRequest:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
        refresh();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

int Shimmer::frameMs() const
{
    // The colour runs from base to highlight over one and a half widths of
    // the child while the gradient moves two widths a period: a pixel's
    // colour changes by 4/3 · step / period levels a millisecond.
    const int step = largestChannelStep(m_base, m_highlight);
    if (step == 0)
        return 1000;
    return std::clamp(3 * levelsPerFrame * period() / (4 * step), 16, 1000);
}

void Shimmer::advance()
{
    // The animation clock ticks at the display's rate; the soft, slow
    // gradient shows as smooth in fewer frames, each a repaint.
    const int frame = m_sweep->currentTime() / frameMs();
    if (frame == m_shownFrame)
        return;
    m_shownFrame = frame;
    m_effect->update();
}

bool Shimmer::event(QEvent *event)
{
    // The child asks this for a layout when its size hint may have changed
    // (a label given a new text).
    if (event->type() == QEvent::LayoutRequest)
        refresh();
    return QWidget::event(event);
}

void Shimmer::refresh()
{
    m_effect->dropPicture();
    m_child->update();
}

void Shimmer::setColors(const QColor &base, const QColor &highlight)
{
    m_base = base;
    m_highlight = highlight;
    m_effect->update();
}

void Shimmer::setPeriod(int milliseconds)
{
    m_sweep->setDuration(std::max(1, milliseconds));
}

int Shimmer::period() const
{
    return m_sweep->duration();
}

qreal Shimmer::phase() const
{
    if (m_stoppedPhase >= 0)
        return m_stoppedPhase;
    return m_sweep->currentValue().toReal();
}

void Shimmer::setPhase(qreal phase)
{
    m_stoppedPhase = std::clamp(phase, 0.0, 1.0);
    m_sweep->stop();
    m_effect->update();
}

void Shimmer::resume()
{
    m_stoppedPhase = -1;
    if (isVisible())
        m_sweep->start();
}

void Shimmer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stoppedPhase >= 0)
        return;
    resumeOrStart(*m_sweep);
}

void Shimmer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    pauseIfRunning(*m_sweep);
}

} // namespace toolkit
