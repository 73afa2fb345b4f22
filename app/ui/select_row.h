#pragma once

// The settings screen's row with a title and a drop-down of labelled integer
// options. The row keeps its own value: it takes the owner's once, when
// first shown, and afterwards changes only when the user chooses an option.
// A choice (also of the option already shown) calls onChanged with its
// value and then shows it; closing the list without a choice does nothing.
// Only the drop-down answers the pointer.
//
//     auto *row = new app::SelectRowState({.title = u"Grid Icon Size"_s, .options = sizes,
//                                          .value = current, .onChanged = storeSize});
//     ...
//     // at each redraw of the owner:
//     row->setRow({...});

#include "toolkit/framework/state.h"

#include <QList>
#include <QString>

#include <functional>

class QLabel;

namespace toolkit {
class DropdownButton;
}

namespace app {

struct SelectOption
{
    QString label;
    int value;
};

struct SelectRow
{
    QString title;
    QList<SelectOption> options; // listed in this order
    int value = 0;               // the value shown when the row is first shown
    std::function<void(int)> onChanged;
};

class SelectRowState : public toolkit::State
{
    Q_OBJECT

public:
    explicit SelectRowState(SelectRow row, QWidget *parent = nullptr);

    // The owner's fields at its redraw: title, options and onChanged take
    // effect, the value shown stays the row's own.
    void setRow(SelectRow row);

    // The value whose option the row shows.
    int value() const { return m_value; }
    toolkit::DropdownButton *dropdown() const { return m_dropdown; }

protected:
    void initState() override;
    void build() override;

private:
    void onSelected(int value);

    SelectRow m_row;
    int m_value = 0;
    QLabel *m_title = nullptr;
    toolkit::DropdownButton *m_dropdown = nullptr;
};

} // namespace app
