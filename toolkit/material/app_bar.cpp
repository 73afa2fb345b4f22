/*
 * Lays out and colours a fixed-height toolbar built from three optional parts: a leading widget, a
 * title (text or widget) and a row of actions. The setters hand widgets to the bar and then call
 * refresh(), which recolours, lays out and repaints. Resizes and LayoutRequest events only lay out
 * again, and theme changes only recolour and repaint. relayout centres the leading widget in its
 * slot and places the actions from the right edge inward. It also puts any title widget into
 * titleRect(), the same box that paintEvent uses for a text title.
 */
#include "toolkit/material/app_bar.h"

#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/text_field.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace toolkit {

namespace {

constexpr int kLeadingWidth = 56;
constexpr int kTitleSpacing = 16;

// Whether button stands in a text field inside widget (widget included).
bool inTextField(const QWidget *button, const QWidget *widget)
{
    // The TextField test comes before the stop test, so a widget that is itself a TextField
    // counts. Ancestors above widget are never examined.
    for (const QWidget *host = button->parentWidget(); host; host = host->parentWidget()) {
        if (qobject_cast<const TextField *>(host))
            return true;
        if (host == widget)
            return false;
    }
    // This is reached when button is not a descendant of widget.
    return false;
}

// Colours an icon button with the bar's colour (state layers and focus ring
// included), and any other widget's content. The icon buttons of a text
// field keep the field's colour, as they stand on the field's ground.
void colorize(QWidget *widget, const QColor &color)
{
    // Empty slots are skipped, so recolor can pass a missing leading or title widget.
    if (!widget)
        return;
    const auto colorizeButton = [&color](IconButton *button) {
        button->setForegroundColor(color);
        button->setFocusRingColor(color);
    };
    if (auto *button = qobject_cast<IconButton *>(widget))
        colorizeButton(button);
    else
        setContentColor(widget, color);
    // findChildren searches recursively, so icon buttons nested inside action or title widgets are
    // coloured as well.
    for (auto *button : widget->findChildren<IconButton *>())
        if (!inTextField(button, widget))
            colorizeButton(button);
}

QSize preferredSize(QWidget *widget)
{
    const QSize hint = widget->sizeHint();
    // The height is capped at the bar's 56, so a 48x64 hint becomes 48x56. An invalid hint, from a
    // widget without one, falls back to 40x40.
    return hint.isValid() ? hint.boundedTo(QSize(QWIDGETSIZE_MAX, AppBar::kToolbarHeight)) : QSize(40, 40);
}

} // namespace

AppBar::AppBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(kToolbarHeight);
    // Only colours depend on the theme here; geometry is left to relayout.
    Theme::changes().addListener(this, [this] {
        recolor();
        update();
    });
}

void AppBar::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void AppBar::setTitleWidget(QWidget *widget)
{
    // refresh runs only when replaceChild returns true.
    if (replaceChild(this, m_titleWidget, widget))
        refresh();
}

void AppBar::setLeading(QWidget *widget)
{
    if (replaceChild(this, m_leading, widget))
        refresh();
}

void AppBar::setActions(const QList<QWidget *> &actions)
{
    // Old actions that reappear in the new list are kept, not deleted, so passing a widget again
    // reuses it.
    for (QWidget *old : std::as_const(m_actions)) {
        if (!actions.contains(old))
            delete old;
    }
    m_actions = actions;
    for (QWidget *action : actions) {
        // Changing a widget's parent hides it, so each action has to be shown again.
        action->setParent(this);
        action->show();
    }
    refresh();
}

void AppBar::refresh()
{
    recolor();
    relayout();
    update();
}

QRect AppBar::titleRect() const
{
    // With a leading widget the title starts at 56 + 16 = 72. A 400 px bar with two 48 px actions
    // ends it at 400 - 96 - 16 = 288, which gives a width of 216.
    const int left = m_leading ? kLeadingWidth + kTitleSpacing : kTitleSpacing;
    int actionsWidth = 0;
    for (QWidget *action : m_actions)
        actionsWidth += preferredSize(action).width();
    const int right = width() - actionsWidth - kTitleSpacing;
    // The width is clamped at 0 when the actions crowd past the leading slot.
    return QRect(left, 0, std::max(0, right - left), kToolbarHeight);
}

QSize AppBar::sizeHint() const
{
    // Only the height is fixed; the Preferred horizontal policy lets layouts stretch the nominal
    // width.
    return {400, kToolbarHeight};
}

void AppBar::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = Theme::current();
    QPainter painter(this);
    painter.fillRect(rect(), theme.appBarBackgroundColor);
    // The background is always filled, but text is drawn only when no title widget takes its place
    // and there is text to show.
    if (m_titleWidget || m_title.isEmpty())
        return;
    const QRect box = titleRect();
    const QFont font = theme.textTheme.titleLarge.font();
    painter.setFont(font);
    painter.setPen(theme.appBarForegroundColor);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(m_title, Qt::ElideRight, box.width()));
}

void AppBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The actions are anchored to the right edge, so every width change moves them.
    relayout();
}

bool AppBar::event(QEvent *event)
{
    // Actions and title widgets that change their size hint move the others.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void AppBar::relayout()
{
    if (m_leading) {
        const QSize size = preferredSize(m_leading);
        // A 40x40 button lands at (8, 8) within the 56x56 slot.
        m_leading->setGeometry((kLeadingWidth - size.width()) / 2, (kToolbarHeight - size.height()) / 2, size.width(),
                               size.height());
    }
    int x = width();
    // Walking backwards puts the last action against the right edge, so the list reads left to
    // right on screen.
    for (auto it = m_actions.crbegin(); it != m_actions.crend(); ++it) {
        const QSize size = preferredSize(*it);
        x -= size.width();
        (*it)->setGeometry(x, (kToolbarHeight - size.height()) / 2, size.width(), size.height());
    }
    if (m_titleWidget) {
        const QRect box = titleRect();
        const int height = preferredSize(m_titleWidget).height();
        // The title widget gets the whole width of the title box but its own height, which is
        // capped and centred vertically.
        m_titleWidget->setGeometry(box.left(), (kToolbarHeight - height) / 2, box.width(), height);
    }
}

void AppBar::recolor()
{
    const ThemeData &theme = Theme::current();
    colorize(m_leading, theme.appBarForegroundColor);
    colorize(m_titleWidget, theme.appBarForegroundColor);
    // Actions take the separate actions colour, while the leading and title widgets take the
    // foreground colour.
    for (QWidget *action : std::as_const(m_actions))
        colorize(action, theme.appBarActionsColor);
}

} // namespace toolkit
