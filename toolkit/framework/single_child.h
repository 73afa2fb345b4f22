#pragma once

// Makes child the one content of container, filling it edge to edge (a
// layout without margins). Used by the toolkit's wrapping views: providers,
// the theme switcher, the application shell.

#include <QWidget>

namespace toolkit {

void setSoleChild(QWidget *container, QWidget *child);

} // namespace toolkit
