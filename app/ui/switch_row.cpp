/*
 * Runs the switch row. initState builds the title and switch once, and build refreshes their text,
 * style and position. The switch's change and a full click on the row both go through onTap to
 * setEnable, which calls the owner before the row shows the new position.
 */
#include "app/ui/switch_row.h"

#include "app/ui/settings_row.h"
#include "toolkit/framework/future.h"
#include "toolkit/material/switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace app {

SwitchRowState::SwitchRowState(SwitchRow row, QWidget *parent)
    : toolkit::State(parent)
    , m_row(std::move(row))
{}

void SwitchRowState::setRow(SwitchRow row)
{
    m_row = std::move(row);
    setState();
}

void SwitchRowState::initState()
{
    // The owner's value is copied only here; setRow later replaces m_row but never m_value.
    m_value = m_row.value;
    m_title = new QLabel;
    m_switch = new toolkit::Switch;
    makeSettingsRowFrame(this, m_title)->addWidget(m_switch);
    connect(m_switch, &toolkit::Switch::changed, this, &SwitchRowState::onTap);
}

void SwitchRowState::build()
{
    m_title->setText(m_row.title);
    applyTextStyle(m_title, toolkit::Theme::current().textTheme.bodyMedium);
    m_switch->setValue(m_value);
}

void SwitchRowState::onTap(bool value)
{
    toolkit::unawaited(setEnable(value));
}

QFuture<void> SwitchRowState::setEnable(bool value)
{
    try {
        if (m_row.onChanged)
            m_row.onChanged(value);
    } catch (...) {
        // An exception from onChanged becomes a failed future, and m_value keeps its old position.
        return QtFuture::makeExceptionalFuture<void>(std::current_exception());
    }
    setState([&] { m_value = value; });
    return QtFuture::makeReadyFuture();
}

void SwitchRowState::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void SwitchRowState::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap counts only when the left button was pressed and then released inside the row;
    // std::exchange clears the press in either case.
    if (std::exchange(m_pressed, false) && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint()))
        onTap(!m_value);
}

} // namespace app
