/*
 * Recolours a widget's foreground roles in every colour group, leaving the background roles alone,
 * then repaints; a null widget is ignored.
 */
#include "toolkit/content_color.h"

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

} // namespace toolkit
