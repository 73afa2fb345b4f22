/*
 * Wraps Fusion in a proxy style that changes three things. standardIcon returns vector chevrons
 * from ChevronIconEngine for the two tool bar extension icons. For an OverlayScrollBar, polish,
 * styleHint, pixelMetric, subControlRect and drawComplexControl together give a transient strip
 * without arrows. Both hit-testing and painting take the thumb's place from overlayThumbRect, so
 * the thumb that is drawn and the thumb that is clicked coincide. drawControl draws the menu bar
 * item that has keyboard focus as sunken, and useApplicationStyle installs the style once.
 */
#include "toolkit/material/application_style.h"

#include "toolkit/framework/theme_data.h"
#include "toolkit/material/overlay_scroll_bar.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>

namespace toolkit {

namespace {

// A chevron pointing right (or down), in the window text colour.
class ChevronIconEngine : public QIconEngine
{
public:
    explicit ChevronIconEngine(Qt::Orientation orientation)
        : m_orientation(orientation)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // A disabled icon takes its stroke colour from the palette's Disabled group.
        const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Normal;
        // The chevron fills the middle third across and the middle half down; a 24x24 rect gives a
        // box spanning x 8..16 and y 6..18.
        const QRectF box = QRectF(rect).adjusted(rect.width() / 3.0, rect.height() / 4.0, -rect.width() / 3.0,
                                                 -rect.height() / 4.0);
        QPainterPath path;
        if (m_orientation == Qt::Horizontal) {
            path.moveTo(box.topLeft());
            path.lineTo(box.right(), box.center().y());
            path.lineTo(box.bottomLeft());
        } else {
            // The box's width and height are swapped around its centre, so the down chevron keeps
            // the proportions of the right one. The 8x12 box above becomes 12x8, spanning x 6..18
            // and y 8..16.
            const QRectF turned(box.center().x() - box.height() / 2, box.center().y() - box.width() / 2, box.height(),
                                box.width());
            path.moveTo(turned.topLeft());
            path.lineTo(turned.center().x(), turned.bottom());
            path.lineTo(turned.topRight());
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The colour is read from the application palette at each paint, so a palette change shows
        // at the next repaint.
        painter->setPen(QPen(QApplication::palette().color(group, QPalette::WindowText), 1.5));
        painter->drawPath(path);
        painter->restore();
    }

    // A copy must keep the orientation, or copies of the QIcon would point the other way.
    QIconEngine *clone() const override { return new ChevronIconEngine(m_orientation); }

private:
    Qt::Orientation m_orientation;
};

// The overlay scroll bar's strip and thumb.
constexpr int stripWidth = 12;
constexpr int thumbWidth = 8;
// A 12-wide strip therefore leaves 12 - 2 - 8 = 2 px to the thumb's left.
constexpr int thumbInset = 2; // from the strip's right edge
// pixelMetric reports this same value as PM_ScrollBarSliderMin, so Qt's slider logic and the
// drawing agree.
constexpr int minThumbLength = 48;

bool isOverlayScrollBar(const QWidget *widget)
{
    return qobject_cast<const OverlayScrollBar *>(widget) != nullptr;
}

// Where the thumb lies along the strip, across the strip's whole width: as
// long as the page's share of the content, and at least minThumbLength.
QRect overlayThumbRect(const QStyleOptionSlider &bar)
{
    const QRect strip = bar.rect;
    const int range = bar.maximum - bar.minimum;
    // The length follows the page's share of the content. A 600 px strip with pageStep 600 and
    // range 1800 gives 600 * 600 / 2400 = 150. The 64-bit product avoids overflow, and the max
    // with 1 avoids dividing by zero.
    const int share = int(qint64(strip.height()) * bar.pageStep / std::max(range + bar.pageStep, 1));
    // The length is clamped to at least 48 but never more than the strip, so the travel below is
    // never negative.
    const int length = std::min(std::max(share, minThumbLength), strip.height());
    const int travel = strip.height() - length;
    // The slider position is mapped from [minimum, maximum] onto [0, travel]. With travel 450 and
    // the position halfway along, top is 225.
    const int top = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, travel);
    // The full strip width is returned so the whole strip responds to the pointer; the narrower
    // painted thumb is derived from it in drawOverlayThumb.
    return {strip.left(), strip.top() + top, strip.width(), length};
}

QRect overlaySubControlRect(const QStyleOptionSlider &bar, QStyle::SubControl subControl)
{
    const QRect thumb = overlayThumbRect(bar);
    switch (subControl) {
    case QStyle::SC_ScrollBarGroove:
        return bar.rect;
    case QStyle::SC_ScrollBarSlider:
        return thumb;
    case QStyle::SC_ScrollBarSubPage:
        // QRect corners are inclusive, hence the -1 here and the +1 below, which keep the page
        // areas from overlapping the thumb.
        return {bar.rect.topLeft(), QPoint(bar.rect.right(), thumb.top() - 1)};
    case QStyle::SC_ScrollBarAddPage:
        return {QPoint(bar.rect.left(), thumb.bottom() + 1), bar.rect.bottomRight()};
    default:
        // Empty rectangles give the arrow sub-controls no area to draw or hit.
        return {}; // no arrow buttons
    }
}

void drawOverlayThumb(const QStyleOptionSlider &bar, QPainter *painter)
{
    // State_On is absent while the transient bar is idle, and then nothing at all is drawn.
    if (!(bar.state & QStyle::State_On))
        return;
    // A press on a page area also sets Sunken, but only a press on the slider counts as a drag.
    const bool dragged = (bar.state & QStyle::State_Sunken) && (bar.activeSubControls & QStyle::SC_ScrollBarSlider);
    QColor color = Theme::current().colorScheme.onSurface;
    color.setAlphaF(dragged ? 0.6 : (bar.state & QStyle::State_MouseOver) ? 0.5 : 0.3);
    const QRect slider = overlayThumbRect(bar);
    // For a strip starting at x 0, right() is 11, so x = 11 + 1 - 2 - 8 = 2 and the thumb spans x
    // 2..10.
    const QRectF thumb(slider.right() + 1 - thumbInset - thumbWidth, slider.top(), thumbWidth, slider.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    // A radius of half the width makes both ends fully round.
    painter->drawRoundedRect(thumb, thumbWidth / 2.0, thumbWidth / 2.0);
    painter->restore();
}

} // namespace

// The proxy is built on Fusion, and QProxyStyle takes ownership of the base style it is given.
ApplicationStyle::ApplicationStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{}

QIcon ApplicationStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton:
        return QIcon(new ChevronIconEngine(Qt::Horizontal));
    case SP_ToolBarVerticalExtensionButton:
        return QIcon(new ChevronIconEngine(Qt::Vertical));
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

void ApplicationStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (isOverlayScrollBar(widget)) {
        // The view shows through the strip beside the thumb, and the thumb
        // is drawn anew as the pointer enters and leaves it.
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
        widget->setAttribute(Qt::WA_Hover);
    }
}

int ApplicationStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                QStyleHintReturn *returnData) const
{
    if (isOverlayScrollBar(widget)) {
        switch (hint) {
        // Returning false for LeftClickAbsolutePosition makes a click on the strip page towards
        // the pointer instead of jumping there; the context menu is turned off as well.
        case SH_ScrollBar_Transient:
            return true;
        case SH_ScrollBar_ContextMenu:
        case SH_ScrollBar_LeftClickAbsolutePosition:
            return false;
        default:
            break;
        }
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int ApplicationStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (isOverlayScrollBar(widget)) {
        switch (metric) {
        case PM_ScrollBarExtent:
        case PM_ScrollView_ScrollBarOverlap: // all of it: the strip lies over the view
            return stripWidth;
        // This matches minThumbLength, so Qt never computes a thumb shorter than the one that is
        // painted.
        case PM_ScrollBarSliderMin:
            return minThumbLength;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect ApplicationStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                                       const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    // The overlay geometry needs a slider option; any other option falls through to Fusion.
    if (control == CC_ScrollBar && bar && isOverlayScrollBar(widget))
        return overlaySubControlRect(*bar, subControl);
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

void ApplicationStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                          const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control == CC_ScrollBar && bar && isOverlayScrollBar(widget)) {
        // Only the thumb is drawn, with no groove or background, so the view stays visible around
        // it.
        drawOverlayThumb(*bar, painter);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void ApplicationStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    // The menu bar holds the focus only in its keyboard mode; its current
    // item is then the one the keyboard stands on.
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget && widget->hasFocus()) {
        // A copy with State_Sunken added makes Fusion draw the item as it does while its menu is
        // open, and leaves the caller's option unchanged.
        QStyleOptionMenuItem active = *item;
        active.state |= State_Sunken;
        QProxyStyle::drawControl(element, &active, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void useApplicationStyle()
{
    // The check makes repeated calls harmless, and QApplication takes ownership of a style passed
    // to setStyle.
    if (!qobject_cast<ApplicationStyle *>(QApplication::style()))
        QApplication::setStyle(new ApplicationStyle);
}

} // namespace toolkit
