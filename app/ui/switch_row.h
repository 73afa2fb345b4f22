#pragma once

// The settings screen's row with a title and an on/off switch. The row keeps
// its own position: it takes the owner's value once, when first shown, and
// afterwards changes only on the user's input. Moving the switch, or a tap
// anywhere else on the row, tells the owner first (onChanged with the new
// position) and then shows the new position; when the owner's callback
// fails, the failure is reported and the switch stays where it was.
//
//     auto *row = new app::SwitchRowState({.title = u"Dark Mode"_s, .value = isDark, .onChanged = setDark});
//     ...
//     // at each redraw of the owner:
//     row->setRow({.title = u"Dark Mode"_s, .value = isDark, .onChanged = setDark});

#include "toolkit/framework/state.h"

#include <QFuture>
#include <QString>

#include <functional>

class QLabel;

namespace toolkit {
class Switch;
}

namespace app {

struct SwitchRow
{
    QString title;
    bool value = false; // the position when the row is first shown
    std::function<void(bool)> onChanged;
};

class SwitchRowState : public toolkit::State
{
    Q_OBJECT

public:
    explicit SwitchRowState(SwitchRow row, QWidget *parent = nullptr);

    // The owner's fields at its redraw: title and onChanged take effect, the
    // position shown stays the row's own.
    void setRow(SwitchRow row);

    // The position the row shows.
    bool value() const { return m_value; }

    // The change handler of the switch and of a tap on the row: hands the
    // new position to setEnable without waiting for it.
    void onTap(bool value);
    // Calls onChanged with value, then shows value. Both have run when it
    // returns; a failure of onChanged ends the future before the second.
    QFuture<void> setEnable(bool value);

protected:
    void initState() override;
    void build() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SwitchRow m_row;
    bool m_value = false;
    bool m_pressed = false;
    QLabel *m_title = nullptr;
    toolkit::Switch *m_switch = nullptr;
};

} // namespace app
