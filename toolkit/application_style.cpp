/*
 * Makes Fusion the base style through a proxy, and paints the two tool bar extension button icons
 * as vector chevrons instead of taking them from Fusion; every other standard icon still comes
 * from Fusion. useApplicationStyle() installs the style only when the current one is not already
 * of this type.
 */
#include "toolkit/application_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>

namespace toolkit {

namespace {

// A chevron pointing right (or down), in the window text colour.
class ChevronIconEngine : public QIconEngine
{
public:
    explicit ChevronIconEngine(Qt::Orientation orientation)
        : m_orientation(orientation)
    {}

    // The chevron is drawn fresh at each size and mode, so a single engine serves every size the
    // icon is asked for.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Only the Disabled mode takes the disabled window text colour; Active and Selected draw
        // like Normal.
        const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Normal;
        // The box is the middle third of the width and the middle half of the height: a 12×16 rect
        // gives x from 4 to 8 and y from 4 to 12.
        const QRectF box = QRectF(rect).adjusted(rect.width() / 3.0, rect.height() / 4.0, -rect.width() / 3.0,
                                                 -rect.height() / 4.0);
        QPainterPath path;
        if (m_orientation == Qt::Horizontal) {
            path.moveTo(box.topLeft());
            path.lineTo(box.right(), box.center().y());
            path.lineTo(box.bottomLeft());
        } else {
            // The box is turned a quarter around its centre, swapping width and height, so the
            // down chevron has the same proportions as the right one.
            const QRectF turned(box.center().x() - box.height() / 2, box.center().y() - box.width() / 2, box.height(),
                                box.width());
            path.moveTo(turned.topLeft());
            path.lineTo(turned.center().x(), turned.bottom());
            path.lineTo(turned.topRight());
        }
        // save() and restore() keep the antialiasing hint and the pen out of the caller's painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QApplication::palette().color(group, QPalette::WindowText), 1.5));
        painter->drawPath(path);
        painter->restore();
    }

    // The orientation is the engine's only state, so a copy needs nothing else.
    QIconEngine *clone() const override { return new ChevronIconEngine(m_orientation); }

private:
    Qt::Orientation m_orientation;
};

} // namespace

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

void useApplicationStyle()
{
    // The type check keeps a second call from replacing the style; QApplication owns the new style
    // once it is set.
    if (!qobject_cast<ApplicationStyle *>(QApplication::style()))
        QApplication::setStyle(new ApplicationStyle);
}

} // namespace toolkit
