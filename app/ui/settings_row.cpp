/*
 * Lays out the shared frame of a settings row and gives its labels a theme text style, with the
 * theme's body-medium colour as the last fallback.
 */
#include "app/ui/settings_row.h"

#include "toolkit/framework/child_widgets.h"

#include <QHBoxLayout>

namespace app {

QHBoxLayout *makeSettingsRowFrame(QWidget *row, QLabel *title)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 4, 20, 4);
    layout->setSpacing(0);
    // The height is fixed at 52: the 44 of content plus the insets of 4 above and below, so a
    // taller control cannot stretch the row.
    row->setFixedHeight(44 + 4 + 4);
    layout->addWidget(title);
    layout->addStretch(1);
    return layout;
}

void applyTextStyle(QLabel *label, const toolkit::TextStyle &style, std::optional<QColor> colour)
{
    label->setFont(style.font());
    toolkit::setContentColor(label, colour.value_or(style.color.value_or(bodyMediumColor())));
}

QColor bodyMediumColor()
{
    const toolkit::ThemeData &theme = toolkit::Theme::current();
    return theme.textTheme.bodyMedium.color.value_or(theme.isDark() ? Qt::white : Qt::black);
}

} // namespace app
