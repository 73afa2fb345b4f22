/*
 * A QLabel that lays out and paints its plain text itself with QTextLayout, wrapping at word
 * boundaries or inside a word. layOut() is shared by heightForWidth, sizeHint and paintEvent, so
 * measured and painted lines agree. The space around the text is the contents margins plus
 * margin() on each side.
 */
#include "toolkit/material/wrapped_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

namespace toolkit {

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

QMargins WrappedLabel::textMargins() const
{
    // Contents margins of 2 and a margin of 4 give 6 on each side.
    return contentsMargins() + QMargins(margin(), margin(), margin(), margin());
}

qreal WrappedLabel::layOut(QTextLayout &layout, qreal width) const
{
    // Leading or trailing alignment becomes left or right for the layout direction. Only the
    // horizontal bits go to the layout; paintEvent handles the vertical ones.
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    // Lines are created until the text is used up, each placed under the previous one, and their
    // heights are summed.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

int WrappedLabel::heightForWidth(int width) const
{
    const QMargins margins = textMargins();
    QTextLayout layout(text(), font(), this);
    // Clamped at zero so that margins wider than the widget never give a negative line width.
    const qreal height = layOut(layout, std::max(0, width - margins.left() - margins.right()));
    return int(std::ceil(height)) + margins.top() + margins.bottom();
}

QSize WrappedLabel::sizeHint() const
{
    const QMargins margins = textMargins();
    QTextLayout layout(text(), font(), this);
    // With an unbounded width no line wraps, so maximumWidth() is the widest line the text needs.
    layOut(layout, QWIDGETSIZE_MAX);
    return QSize(int(std::ceil(layout.maximumWidth())), int(std::ceil(layout.boundingRect().height())))
        .grownBy(margins);
}

QSize WrappedLabel::minimumSizeHint() const
{
    // Width zero, since the text can break anywhere; one font line high.
    return QSize(0, fontMetrics().height()).grownBy(textMargins());
}

void WrappedLabel::paintEvent(QPaintEvent *)
{
    const QRectF area = rect().marginsRemoved(textMargins());
    QTextLayout layout(text(), font(), this);
    const qreal height = layOut(layout, area.width());
    qreal top = area.top();
    if (alignment() & Qt::AlignBottom)
        top = area.bottom() - height;
    else if (alignment() & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    QPainter painter(this);
    // The pen follows the palette's foreground role.
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), top));
}

} // namespace toolkit
