/*
 * Draws a rounded surface with an elevation-1 shadow, inset by kMargin, and keeps a single child
 * widget sized to that surface. setChild and resizeEvent both place the child on surfaceRect, and
 * the size hints add the margin on each side to the child's own hints.
 */
#include "toolkit/material/card.h"

#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/elevation.h"

#include <QPainter>
#include <QPainterPath>

namespace toolkit {

Card::Card(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    setChild(child);
    Theme::changes().addListener(this, [this] { update(); });
}

void Card::setChild(QWidget *child)
{
    if (!replaceChild(this, m_child, child))
        return;
    // The child is placed here because resizeEvent only runs on later size changes.
    if (child)
        child->setGeometry(surfaceRect());
    updateGeometry();
}

QRect Card::surfaceRect() const
{
    return rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

QSize Card::sizeHint() const
{
    // An invalid hint such as (-1,-1) counts as (0,0), so a card with no usable hint asks for 8x8.
    const QSize inner = m_child ? m_child->sizeHint().expandedTo(QSize(0, 0)) : QSize(0, 0);
    return inner + QSize(2 * kMargin, 2 * kMargin);
}

QSize Card::minimumSizeHint() const
{
    const QSize inner = m_child ? m_child->minimumSizeHint().expandedTo(QSize(0, 0)) : QSize(0, 0);
    return inner + QSize(2 * kMargin, 2 * kMargin);
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(surfaceRect()), kRadius, kRadius);
    paintShadows(painter, QRectF(surfaceRect()), kRadius, elevationShadows(1));
    painter.fillPath(shape, Theme::current().colorScheme.surfaceContainerLow);
}

void Card::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(surfaceRect());
}

} // namespace toolkit
