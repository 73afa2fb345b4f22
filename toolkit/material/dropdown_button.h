#pragma once

// A Material drop-down button, controlled: it shows the label of the item
// whose value is value(); a click (or Return, Enter or Space while it has
// the keyboard focus) opens its menu over the window, with the
// selected item laid over the button, and choosing an item emits changed()
// (also when it is the item already shown) without changing the button;
// its owner answers with setValue(). Closing the menu by a click outside it
// or Escape chooses nothing, and so does a change of the window's size,
// which closes it at once (the button moves, the menu would stay behind).
// The open menu has the keyboard focus and gives it to the button as it
// starts to close, however it closes: a button that the keyboard had reached
// shows its focus layer again, one opened by a click takes the focus unlit.
// In the open menu, a highlight starts on the item shown; the pointer's
// moves take it to the item they end on (a pointer that rests where the menu
// appears takes nothing), Up and Down (or Shift+Tab and Tab) move it from
// there, and Return, Enter or Space choose the highlighted item. A menu
// opened from the keyboard shows the highlight at once, one opened by a
// click from the first key on; the item under the pointer shows its hover.
//
// Button: the labels in titleMedium (or the style set), as wide as the
// widest, then the 24 px arrow_drop_down (grey 700 light, white 70 % dark),
// 48 high, a hairline underline in grey 400 8 px above its foot; the
// theme's ink. The keyboard's focus ring runs along the inside of its
// edges, clear of all that: the button has 5 px of room (its contents
// margins) at the sides, which an owner lines up by placing the button
// that much further out. Menu: items at least 48 high with 16 px at the
// sides, 8 px list padding, canvas colour, radius 2, the elevation-8
// shadows; each item has the theme's ink (hover fading in and out, press
// ripple), and the one of the keys shows the theme's focus colour; it
// extends 16 px before and 24 px after the button's contents; it opens over
// 300 ms (frame fades in, then grows, then the items fade in one by one)
// and closes by fading out over 75 ms (at once when the window's size
// changes).
//
//     auto *sizes = new toolkit::DropdownButton;
//     sizes->setItems({{50, "50"}, {70, "70"}, {100, "100"}});
//     sizes->setTextStyle(theme.textTheme.bodyLarge);
//     sizes->setValue(70);
//     connect(sizes, &toolkit::DropdownButton::changed, this, [=](const QVariant &v) {
//         onChanged(v.toInt());
//         sizes->setValue(v);
//     });

#include "toolkit/framework/theme_data.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace toolkit {

class InkResponse;
class DropdownMenu;

struct DropdownMenuItem
{
    QVariant value;
    QString label;
};

class DropdownButton : public QWidget
{
    Q_OBJECT

public:
    explicit DropdownButton(QWidget *parent = nullptr);
    ~DropdownButton() override;

    void setItems(const QList<DropdownMenuItem> &items);
    QList<DropdownMenuItem> items() const { return m_items; }
    // The value whose item is shown; one no item carries shows no label.
    void setValue(const QVariant &value);
    QVariant value() const { return m_value; }
    // The labels' style, merged over titleMedium; unset: titleMedium.
    void setTextStyle(std::optional<TextStyle> style);
    TextStyle effectiveTextStyle() const;

    enum class OpenedBy {
        pointer,
        keyboard,
    };
    void openMenu(OpenedBy openedBy = OpenedBy::pointer);
    // The open menu, or nullptr.
    QWidget *menu() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int selectedIndex() const;

    QList<DropdownMenuItem> m_items;
    QVariant m_value;
    std::optional<TextStyle> m_style;
    InkResponse *m_ink;
    QPointer<DropdownMenu> m_menu;
};

} // namespace toolkit
