#pragma once

// The Material 3 standard icon button: a 40×40 circle around a 24 px icon,
// with hover (8 %), keyboard-focus (10 %) and pressed (10 %) state layers of
// its foreground colour and a ripple clipped to the circle. Use it for every
// clickable icon: app bar actions, the heart and copy buttons of results.
// The icon is any child widget that paints in its palette's WindowText
// (such as the app's glyph view); the button gives it its colour:
// onSurfaceVariant, onSurface at 38 % when disabled, or the colour set.
//
//     auto *copy = new toolkit::IconButton(new app::MyIcon(glyph, 24));
//     copy->setIconColor(toolkit::withAlpha(bodyLargeColor, 50)); // icon only
//     copy->setTooltip("Copy");
//     connect(copy, &QAbstractButton::clicked, this, [] { ... });
//
// A smaller or larger button: setFixedSize(); the shape stays a stadium and
// the icon stays centred. The button takes keyboard focus by Tab only, and
// shows the pointing-hand cursor while enabled; the keyboard's focus shows
// as a ring along the inside of its size, or around its circle where it is
// given room for one (setFocusRingRoom()).

#include <QAbstractButton>

#include <optional>

namespace toolkit {

class InkResponse;
class Tooltip;

class IconButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit IconButton(QWidget *icon = nullptr, QWidget *parent = nullptr);

    // Replaces the icon; the button takes ownership and deletes the old one.
    void setIconWidget(QWidget *icon);
    QWidget *iconWidget() const { return m_icon; }

    // The colour of the icon and of the state layers (unset: onSurfaceVariant).
    // An app bar sets its foreground here.
    void setForegroundColor(std::optional<QColor> color);
    // The colour of the icon alone, whatever the state; the state layers keep
    // the foreground colour.
    void setIconColor(std::optional<QColor> color);
    // The colour of the focus ring (unset: focusRingColor() on the page's
    // ground). A bar or field that the button stands on sets one that stands
    // out from its ground.
    void setFocusRingColor(std::optional<QColor> color);
    // Free space around the button's circle, within its size, in which the
    // focus ring lies; 0 (the default): the ring lies inside the circle. A
    // small button whose icon fills its circle (a text field's clear button)
    // keeps its look with room for the ring around it.
    void setFocusRingRoom(int room);
    // The colour the icon is drawn in now.
    QColor effectiveIconColor() const;

    // A Material tooltip shown while the pointer is over the button; empty: none.
    void setTooltip(const QString &text);
    QString tooltip() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColor foregroundColor() const;
    void refresh();

    QWidget *m_icon = nullptr;
    InkResponse *m_ink;
    Tooltip *m_tooltip;
    std::optional<QColor> m_foreground;
    std::optional<QColor> m_iconColor;
    std::optional<QColor> m_focusRingColor;
    int m_focusRingRoom = 0;
};

} // namespace toolkit
