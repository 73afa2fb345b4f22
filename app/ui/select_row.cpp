/*
 * Backs the settings row that pairs a title with a drop-down. initState builds the label and the
 * drop-down once and copies the owner's value. build refreshes the title, the options and the
 * shown value from the current row. onSelected runs the owner's callback before it shows the
 * choice. setRow may come at any redraw after construction, and only a choice changes the value
 * shown.
 */
#include "app/ui/select_row.h"

#include "app/ui/settings_row.h"
#include "toolkit/framework/future.h"
#include "toolkit/material/dropdown_button.h"

#include <QHBoxLayout>
#include <QLabel>

namespace app {

SelectRowState::SelectRowState(SelectRow row, QWidget *parent)
    : toolkit::State(parent)
    , m_row(std::move(row))
{}

void SelectRowState::setRow(SelectRow row)
{
    m_row = std::move(row);
    setState();
}

void SelectRowState::initState()
{
    m_value = m_row.value;
    m_title = new QLabel;
    m_dropdown = new toolkit::DropdownButton;
    QHBoxLayout *layout = makeSettingsRowFrame(this, m_title);
    layout->addWidget(m_dropdown);
    // The drop-down's value and arrow end at the row's inset; the room for
    // its focus ring lies in the inset.
    QMargins inset = layout->contentsMargins();
    // Example: a row inset of 16 and a drop-down margin of 4 leave 12, so the drop-down's own
    // margin fills the last 4 and its content ends at 16.
    inset.setRight(inset.right() - m_dropdown->contentsMargins().right());
    layout->setContentsMargins(inset);
    connect(m_dropdown, &toolkit::DropdownButton::changed, this,
            [this](const QVariant &value) { onSelected(value.toInt()); });
}

void SelectRowState::build()
{
    const toolkit::ThemeData &theme = toolkit::Theme::current();
    m_title->setText(m_row.title);
    applyTextStyle(m_title, theme.textTheme.bodyMedium);
    QList<toolkit::DropdownMenuItem> items;
    for (const SelectOption &option : m_row.options)
        items.append({option.value, option.label});
    m_dropdown->setItems(items);
    m_dropdown->setTextStyle(theme.textTheme.bodyLarge);
    m_dropdown->setValue(m_value);
}

void SelectRowState::onSelected(int value)
{
    try {
        if (m_row.onChanged)
            m_row.onChanged(value);
    } catch (...) {
        toolkit::reportUncaughtError(std::current_exception());
        return;
    }
    // Reached only when onChanged returns normally; a throwing callback is reported and the option
    // shown before stays shown.
    setState([&] { m_value = value; });
}

} // namespace app
