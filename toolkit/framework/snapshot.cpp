#include "toolkit/framework/snapshot.h"

#include <QWidget>

namespace toolkit {

namespace {

// Walks widget's subtree, parents first. A widget switched off by
// setUpdatesEnabled(false) carries WA_ForceUpdatesDisabled, and its
// descendants inherit its state: both are left as they are.
void restoreInherited(QWidget *widget)
{
    if (widget->testAttribute(Qt::WA_ForceUpdatesDisabled))
        return;
    const QWidget *parent = widget->parentWidget();
    if (!widget->updatesEnabled() && (widget->isWindow() || !parent || parent->updatesEnabled())) {
        // Switches the widget and its inheriting descendants on, and asks
        // for their repaint.
        widget->setUpdatesEnabled(true);
        return;
    }
    for (QObject *child : widget->children()) {
        auto *childWidget = qobject_cast<QWidget *>(child);
        if (childWidget && !childWidget->isWindow())
            restoreInherited(childWidget);
    }
}

} // namespace

void restoreUpdates(QWidget *widget)
{
    restoreInherited(widget->window());
}

QPixmap opaqueSnapshot(QWidget *widget)
{
    QPixmap pixmap = widget->grab();
    restoreUpdates(widget);
    return pixmap;
}

void renderSnapshot(QPixmap &target, QWidget *widget, QPoint offset)
{
    widget->render(&target, offset, QRegion(), QWidget::DrawChildren);
    restoreUpdates(widget);
}

} // namespace toolkit
