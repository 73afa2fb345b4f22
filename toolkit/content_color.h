#pragma once

// Hands a colour to a hosted child widget: icons (app glyph views, toolkit
// icons) and labels paint in their palette's QPalette::WindowText, so a
// button, bar or chip colours its child by setting that role.

#include <QColor>

class QWidget;

namespace toolkit {

// Sets the foreground roles (WindowText, Text, ButtonText) of `widget`'s
// palette, for every colour group, and repaints it.
void setContentColor(QWidget *widget, const QColor &color);

} // namespace toolkit
