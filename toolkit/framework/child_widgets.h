#pragma once

// Helpers for widgets that host child widgets in slots of their own (a
// button's icon, a bar's title, a card's content).
//
// Icons (app glyph views) and labels paint in their palette's
// QPalette::WindowText, so a host colours its child with setContentColor().

#include <QColor>

class QWidget;

namespace toolkit {

// Sets the foreground roles (WindowText, Text, ButtonText) of `widget`'s
// palette, for every colour group, and repaints it. Does nothing for nullptr.
void setContentColor(QWidget *widget, const QColor &color);

// Puts `child` (may be nullptr) into `slot` as a shown child of `host`,
// deleting the widget the slot held before. Returns false when `child` was
// already there.
bool replaceChild(QWidget *host, QWidget *&slot, QWidget *child);

} // namespace toolkit
