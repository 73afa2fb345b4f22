#pragma once

// What the settings screen's rows share: the frame of a row (content 44 high
// inside insets of 20 at the sides and 4 above and below, the title at the
// left, a flexible gap, the control or value at the right) and text in one
// of the theme's styles.

#include "toolkit/framework/theme_data.h"

#include <QLabel>

class QHBoxLayout;

namespace app {

// Lays row out as a settings row whose content is title, a flexible gap and
// what the caller then adds to the returned layout.
QHBoxLayout *makeSettingsRowFrame(QWidget *row, QLabel *title);

// Gives label the font and colour of style; colour overrides the style's.
void applyTextStyle(QLabel *label, const toolkit::TextStyle &style, std::optional<QColor> colour = {});

// The colour of the theme's body-medium text (black in the light theme,
// white in the dark one).
QColor bodyMediumColor();

} // namespace app
