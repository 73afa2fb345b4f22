/*
 * Puts the content in a horizontal layout between 12 px side paddings and makes it transparent for
 * mouse events, so presses reach the button itself. refresh() pushes the labelLarge font and the
 * effective foreground colour into the content and every widget inside it; it runs on
 * construction, on each theme change, on an enabled change and when the foreground is set.
 * paintEvent draws only the ink and the focus ring on a stadium over the whole rectangle; the
 * content paints itself.
 */
#include "toolkit/material/text_button.h"

#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/ink.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace toolkit {

namespace {

constexpr int kHorizontalPadding = 12;
constexpr QSize kMinimumSize(56, 32);

QLabel *centredLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TextButton::TextButton(const QString &text, QWidget *parent)
    : TextButton(centredLabel(text), parent)
{
    // Also gives the button itself the text, which the label alone would not.
    setText(text);
}

TextButton::TextButton(QWidget *content, QWidget *parent)
    : QAbstractButton(parent)
    , m_content(content)
    , m_layout(new QHBoxLayout(this))
    , m_ink(new InkResponse(this))
{
    m_layout->setContentsMargins(kHorizontalPadding, 0, kHorizontalPadding, 0);
    m_layout->addWidget(content);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refresh();
    Theme::changes().addListener(this, [this] { refresh(); });
}

void TextButton::setForegroundColor(std::optional<QColor> color)
{
    m_foreground = color;
    refresh();
}

QColor TextButton::effectiveForegroundColor() const
{
    const ColorScheme &scheme = Theme::current().colorScheme;
    // Disabled wins over any foreground set with setForegroundColor().
    if (!isEnabled())
        return withAlpha(scheme.onSurface, 0x61);
    return m_foreground.value_or(scheme.primary);
}

QSize TextButton::sizeHint() const
{
    // expandedTo raises each dimension on its own: a hint of 40×20 becomes 56×32.
    return QAbstractButton::sizeHint().expandedTo(kMinimumSize);
}

QSize TextButton::minimumSizeHint() const
{
    return m_layout->minimumSize().expandedTo(kMinimumSize);
}

void TextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeData &theme = Theme::current();
    // The ink uses the set foreground or primary, not the disabled colour.
    m_ink->paint(painter, stadium(rect()),
                 InkColors::fromContentColor(m_foreground.value_or(theme.colorScheme.primary)));
    m_ink->paintFocusRing(painter, stadium(rect()), focusRingColor(theme, theme.scaffoldBackgroundColor));
}

void TextButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        refresh();
}

void TextButton::refresh()
{
    setFont(Theme::current().textTheme.labelLarge.font());
    const QColor foreground = effectiveForegroundColor();
    setContentColor(m_content, foreground);
    // findChildren searches recursively, so widgets nested in a row get the colour too, but only
    // those present at this refresh.
    for (auto *child : m_content->findChildren<QWidget *>())
        setContentColor(child, foreground);
    update();
}

} // namespace toolkit
