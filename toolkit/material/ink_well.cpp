/*
 * Wraps one child widget that fills the whole area and lends the well its size hints, paints the
 * ink and the focus ring of an InkResponse inside a rounded rectangle, and turns a left click
 * released inside the area into tapped(). The InkResponse's activated signal is forwarded as
 * tapped() as well.
 */
#include "toolkit/material/ink_well.h"

#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/ink.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace toolkit {

InkWell::InkWell(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_ink(new InkResponse(this))
{
    setChild(child);
    connect(m_ink, &InkResponse::activated, this, &InkWell::tapped);
}

void InkWell::setChild(QWidget *child)
{
    // Returns early when replaceChild returns false, leaving geometry and size hints as they were.
    if (!replaceChild(this, m_child, child))
        return;
    if (child)
        child->setGeometry(rect());
    updateGeometry();
}

void InkWell::setBorderRadius(qreal radius)
{
    m_radius = radius;
    update();
}

QSize InkWell::sizeHint() const
{
    return m_child ? m_child->sizeHint() : QSize();
}

QSize InkWell::minimumSizeHint() const
{
    return m_child ? m_child->minimumSizeHint() : QSize();
}

void InkWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The same rounded shape bounds both the ink and the focus ring; with a radius of 0 it is the
    // plain rectangle.
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    const ThemeData &theme = Theme::current();
    m_ink->paint(painter, shape, InkColors::fromTheme(theme));
    // A well that fills its own ground (a coloured banner) rings against it.
    const QColor ground = autoFillBackground() ? palette().color(backgroundRole()) : theme.scaffoldBackgroundColor;
    m_ink->paintFocusRing(painter, shape, focusRingColor(theme, ground));
}

void InkWell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
}

void InkWell::mousePressEvent(QMouseEvent *event)
{
    // Only a left press is accepted; other buttons go on to the parent and clear any pending tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->setAccepted(m_pressed);
}

void InkWell::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the area and released outside it is no tap.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        emit tapped();
}

} // namespace toolkit
