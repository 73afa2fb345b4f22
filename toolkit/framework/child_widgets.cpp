/*
 * Two helpers for hosting child widgets: one recolours a child's foreground roles, the other swaps
 * the widget held in a slot and deletes the old one.
 */
#include "toolkit/framework/child_widgets.h"

#include <QPalette>
#include <QWidget>

namespace toolkit {

void setContentColor(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
    widget->update();
}

bool replaceChild(QWidget *host, QWidget *&slot, QWidget *child)
{
    // Without this check, a child already in the slot would be deleted and then stored again.
    if (child == slot)
        return false;
    delete slot;
    slot = child;
    if (child) {
        child->setParent(host);
        child->show();
    }
    return true;
}

} // namespace toolkit
