#include "toolkit/material/elided_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace toolkit {

namespace {

// No line on any screen shows more characters than this: the part after it
// is never measured, so a text of a million characters costs what a short
// one does.
constexpr qsizetype longestShownLength = 2000;

} // namespace

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

QStringView ElidedLabel::shownPart() const
{
    QStringView shown = QStringView(text()).left(longestShownLength);
    if (shown.size() == longestShownLength && shown.back().isHighSurrogate())
        shown.chop(1);
    return shown;
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    return {int(std::ceil(metrics.horizontalAdvance(shownPart().toString()))) + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = shownPart().toString();
    // Placed as a label places its text: a text that starts right to left
    // sits at the right of a left-aligned label.
    const Qt::Alignment alignment = QStyle::visualAlignment(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                                            this->alignment());
    style()->drawItemText(&painter, area, int(alignment), palette(), isEnabled(),
                          QFontMetricsF(font()).elidedText(shown, Qt::ElideRight, area.width()), foregroundRole());
}

} // namespace toolkit
