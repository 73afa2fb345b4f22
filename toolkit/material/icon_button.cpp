/*
 * Builds the icon button from three parts: a child icon widget, an InkResponse that draws the
 * state layers, ripple and focus ring, and a Tooltip. refresh() is the one path that centres the
 * icon at its size hint and gives it its colour. The icon and colour setters, resizes, enable
 * changes and theme changes all go through refresh(), so the icon follows the button's state
 * without callers recolouring it. paintEvent paints the ink inside a circle shrunk by the focus
 * ring room, then the ring along the stadium of the full size.
 */
#include "toolkit/material/icon_button.h"

#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/ink.h"
#include "toolkit/material/tooltip.h"

#include <QEvent>
#include <QPainter>

namespace toolkit {

namespace {

// The side of the button in pixels: its initial size and its size hint.
constexpr int kSize = 40;

} // namespace

IconButton::IconButton(QWidget *icon, QWidget *parent)
    : QAbstractButton(parent)
    , m_ink(new InkResponse(this))
    , m_tooltip(new Tooltip(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    resize(kSize, kSize);
    setIconWidget(icon);
    // The default icon and layer colours come from the current theme's colour scheme, so a theme
    // change recolours the icon.
    Theme::changes().addListener(this, [this] { refresh(); });
}

void IconButton::setIconWidget(QWidget *icon)
{
    // Nothing to redo when replaceChild reports no change.
    if (!replaceChild(this, m_icon, icon))
        return;
    // Mouse events pass through the icon to the button, so presses reach the button and its ink
    // instead of the child.
    if (m_icon)
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    refresh();
}

void IconButton::setForegroundColor(std::optional<QColor> color)
{
    m_foreground = color;
    refresh();
}

void IconButton::setIconColor(std::optional<QColor> color)
{
    m_iconColor = color;
    refresh();
}

void IconButton::setFocusRingColor(std::optional<QColor> color)
{
    m_focusRingColor = color;
    // The ring colour only matters when painting, so a repaint is enough; the icon keeps its
    // colour.
    update();
}

void IconButton::setFocusRingRoom(int room)
{
    m_focusRingRoom = room;
    update();
}

QColor IconButton::effectiveIconColor() const
{
    // A set icon colour wins even while disabled.
    if (m_iconColor)
        return *m_iconColor;
    // 0x61 of 255 is about 38 %, the disabled icon opacity.
    if (!isEnabled())
        return withAlpha(Theme::current().colorScheme.onSurface, 0x61);
    return foregroundColor();
}

void IconButton::setTooltip(const QString &text)
{
    m_tooltip->setText(text);
}

QString IconButton::tooltip() const
{
    return m_tooltip->text();
}

QSize IconButton::sizeHint() const
{
    return {kSize, kSize};
}

QSize IconButton::minimumSizeHint() const
{
    // Layouts may shrink the button to nothing; refresh() still centres the icon in whatever size
    // it gets.
    return {0, 0};
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF size = rect();
    const qreal room = m_focusRingRoom;
    // The layers are clipped to the stadium inset by the room on every side. For example, a 40 px
    // button with room 4 paints its ink in a 32 px circle, while the ring below follows the full
    // 40 px stadium.
    m_ink->paint(painter, stadium(size.adjusted(room, room, -room, -room)),
                 InkColors::fromContentColor(foregroundColor()));
    const ThemeData &theme = Theme::current();
    // Painted after the ink, so the ink never covers the ring.
    m_ink->paintFocusRing(painter, stadium(size),
                          m_focusRingColor.value_or(focusRingColor(theme, theme.scaffoldBackgroundColor)));
}

void IconButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // Re-centres the icon for the new size.
    refresh();
}

void IconButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // Enabling or disabling switches the icon between its normal and disabled colour.
    if (event->type() == QEvent::EnabledChange)
        refresh();
}

QColor IconButton::foregroundColor() const
{
    return m_foreground.value_or(Theme::current().colorScheme.onSurfaceVariant);
}

void IconButton::refresh()
{
    if (m_icon) {
        // An icon without a valid size hint is laid out at 24×24. For example, a 24 px icon in a
        // 40 px button sits at (8, 8).
        const QSize hint = m_icon->sizeHint().isValid() ? m_icon->sizeHint() : QSize(24, 24);
        m_icon->setGeometry(QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint));
        setContentColor(m_icon, effectiveIconColor());
    }
    update();
}

} // namespace toolkit
