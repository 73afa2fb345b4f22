/*
 * Draws a fixed-size button with a rounded outline and measures and paints its label in the
 * theme's labelLarge font. sizeHint and paintEvent both read Theme::current() when they run, so
 * they always follow the latest theme. The constructor's listener makes a theme change request new
 * geometry and a repaint. Painting is layered in this order: fill, ink, border, focus ring and
 * then the elided label.
 */
#include "toolkit/material/action_chip.h"

#include "toolkit/framework/theme_data.h"
#include "toolkit/material/ink.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace toolkit {

namespace {

constexpr qreal kRadius = 8;
// Together with kLabelPadding this gives 16 px between the chip's edge and its label on each side.
constexpr int kPadding = 8;      // inside the border, every side
constexpr int kLabelPadding = 8; // either side of the label

} // namespace

ActionChip::ActionChip(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , m_ink(new InkResponse(this))
{
    setText(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A new theme can change the label font and so the chip's width, so the size hint is offered
    // to the layout again.
    Theme::changes().addListener(this, [this] {
        updateGeometry();
        update();
    });
}

QSize ActionChip::sizeHint() const
{
    const QFontMetricsF metrics(Theme::current().textTheme.labelLarge.font());
    // A label 40 px wide gives 40 + 2 * (8 + 8) = 72, which is rounded up to a whole pixel; the
    // height is always kHeight.
    const qreal width = metrics.horizontalAdvance(text()) + 2 * (kPadding + kLabelPadding);
    return {int(std::ceil(width)), kHeight};
}

QSize ActionChip::minimumSizeHint() const
{
    return sizeHint();
}

void ActionChip::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = Theme::current();
    const ColorScheme &scheme = theme.colorScheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border on whole pixels inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    // The fill goes down before the ink so that the state layer blends over the canvas colour.
    painter.fillPath(shape, theme.canvasColor);
    m_ink->paint(painter, shape, InkColors::fromTheme(theme));
    painter.setPen(QPen(isEnabled() ? scheme.outlineVariant : withAlpha(scheme.onSurface, 0x1F), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    // The ring uses the uninset rectangle, so it lies on the widget's outer edge outside the
    // border.
    m_ink->paintFocusRing(painter, outer, focusRingColor(theme, theme.canvasColor));

    const TextStyle &style = theme.textTheme.labelLarge;
    const QColor ink = style.color.value_or(scheme.onSurface);
    painter.setPen(isEnabled() ? ink : withAlpha(scheme.onSurface, 0x61));
    painter.setFont(style.font());
    // Text that is wider than the space left after 16 px on each side ends in an ellipsis and does
    // not run over the padding.
    const QRectF label = QRectF(rect()).adjusted(kPadding + kLabelPadding, 0, -(kPadding + kLabelPadding), 0);
    painter.drawText(label, Qt::AlignCenter,
                     QFontMetricsF(painter.font()).elidedText(text(), Qt::ElideRight, label.width()));
}

} // namespace toolkit
