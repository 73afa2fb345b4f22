/*
 * Paints a horizontal line of m_thickness, centred vertically in a box of fixed height and inset
 * by the two indents, in the set colour or else the theme's outlineVariant; each setter stores its
 * value, then repaints or fixes the height.
 */
#include "toolkit/material/divider.h"

#include "toolkit/framework/theme_data.h"

#include <QPainter>

namespace toolkit {

Divider::Divider(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(m_height);
    Theme::changes().addListener(this, [this] { update(); });
}

void Divider::setHeight(int height)
{
    m_height = height;
    setFixedHeight(height);
}

void Divider::setThickness(qreal thickness)
{
    m_thickness = thickness;
    update();
}

void Divider::setIndents(int indent, int endIndent)
{
    m_indent = indent;
    m_endIndent = endIndent;
    update();
}

void Divider::setColor(std::optional<QColor> color)
{
    m_color = color;
    update();
}

QColor Divider::effectiveColor() const
{
    return m_color.value_or(Theme::current().colorScheme.outlineVariant);
}

QSize Divider::sizeHint() const
{
    // Width 0 because the Expanding horizontal policy supplies the width.
    return {0, m_height};
}

void Divider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With height 16 and thickness 1, the line spans y 7.5 to 8.5.
    const QRectF line(m_indent, (height() - m_thickness) / 2, width() - m_indent - m_endIndent, m_thickness);
    painter.fillRect(line, effectiveColor());
}

} // namespace toolkit
