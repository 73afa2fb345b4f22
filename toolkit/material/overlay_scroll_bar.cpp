/*
 * Replaces the area's vertical bar with itself and keeps a single-shot 600 ms timer, m_lingering,
 * that counts as use while it runs. A value change, a slider release or the pointer leaving the
 * area restarts the timer and repaints; the timeout only repaints, so the style sees the bar no
 * longer in use. isInUse() combines the timer, a held thumb and the pointer over the area, and
 * initStyleOption hands it to the style as State_On.
 */
#include "toolkit/material/overlay_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QStyleOptionSlider>

#include <chrono>

namespace toolkit {

namespace {

// How long the thumb stays after the bar was last in use.
constexpr std::chrono::milliseconds lingering{600};

} // namespace

OverlayScrollBar::OverlayScrollBar(QAbstractScrollArea *area)
    : QScrollBar(Qt::Vertical, area)
    , m_area(area)
{
    m_lingering.setSingleShot(true);
    m_lingering.setInterval(lingering);
    // Once the timer has run out, isInUse() can turn false, and this repaint lets the thumb
    // disappear.
    connect(&m_lingering, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractSlider::sliderReleased, this, &OverlayScrollBar::keepShowing);
    area->setVerticalScrollBar(this);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Watching the area supplies the Enter and Leave events that isInUse() depends on.
    area->installEventFilter(this);
}

bool OverlayScrollBar::isInUse() const
{
    return m_lingering.isActive() || isSliderDown() || m_area->underMouse();
}

void OverlayScrollBar::initStyleOption(QStyleOptionSlider *option) const
{
    QScrollBar::initStyleOption(option);
    option->state.setFlag(QStyle::State_On, isInUse());
    // Held while the thumb is dragged, even with the pointer beside the bar.
    if (isSliderDown())
        option->state |= QStyle::State_Sunken;
}

bool OverlayScrollBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area) {
        // On Enter, underMouse() is now true, so a repaint suffices; on Leave, the timer keeps the
        // thumb for another 600 ms.
        if (event->type() == QEvent::Enter)
            update();
        else if (event->type() == QEvent::Leave)
            keepShowing();
    }
    return QScrollBar::eventFilter(watched, event);
}

void OverlayScrollBar::sliderChange(SliderChange change)
{
    QScrollBar::sliderChange(change);
    if (change == SliderValueChange)
        keepShowing();
}

void OverlayScrollBar::keepShowing()
{
    m_lingering.start();
    update();
}

} // namespace toolkit
