/*
 * Fills the field with a frameless QLineEdit between optional prefix and suffix widgets, with a
 * validator that rewrites every edit into one line. relayout() places prefix, suffix and edit by
 * hand; it runs on resize, text change, focus change, border change, decoration change and theme
 * change, and shows the decorations only while the edit has focus or holds text. The field itself
 * paints only the underline of Border::Underline, whose colour and thickness follow the enabled,
 * focus and hover state tracked through event() and the focus event filter.
 */
#include "toolkit/material/text_field.h"

#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/theme_data.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QValidator>

#include <cmath>

namespace toolkit {

namespace {

constexpr int kVerticalPadding = 8;
constexpr int kMinHeight = 48;

bool breaksLine(QChar c)
{
    // Whitespace that is a control character (LF, CR, tab, form feed) or a Unicode line or
    // paragraph separator.
    return (c.isSpace() && c.category() == QChar::Other_Control) || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

// text as one line; *cursor, when given, moves with the text before it.
QString oneLine(const QString &text, int *cursor)
{
    // Example: "a\r\nb" gives "a b": the CR is skipped, the LF becomes a space. Other control
    // characters are dropped.
    QString line;
    line.reserve(text.size());
    int lineCursor = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The cursor is recorded as the line's length when the scan reaches it: in "a\r\nb" with
        // the cursor at 3 (before b) it becomes 2.
        if (cursor && i == *cursor)
            lineCursor = int(line.size());
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // the LF that follows stands for both
        if (breaksLine(c))
            line += u' ';
        else if (c.category() != QChar::Other_Control)
            line += c;
    }
    // A cursor at or past the end of the text maps to the end of the line.
    if (cursor)
        *cursor = lineCursor < 0 ? int(line.size()) : lineCursor;
    return line;
}

// Keeps the line edit's text one line: QLineEdit asks it after every change,
// however the change came, and takes the text it gives back.
class OneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        input = oneLine(input, &pos);
        // Nothing is rejected; input is only rewritten.
        return Acceptable;
    }
};

} // namespace

QString oneLineText(const QString &text)
{
    return oneLine(text, nullptr);
}

TextField::TextField(QWidget *parent)
    : QWidget(parent)
{
    // The line edit lays its text out as it is made: with the field's font
    // in place, in the font it shows (each font a first layout meets is
    // opened, which costs a start-up a millisecond or two).
    setFont(Theme::current().textTheme.bodyLarge.font());
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    // The validator is parented to the edit, which owns it.
    m_edit->setValidator(new OneLineValidator(m_edit));
    // Watches the edit's focus so the decorations and underline follow it.
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    // Without this attribute no HoverEnter or HoverLeave reaches event().
    setAttribute(Qt::WA_Hover);
    connect(m_edit, &QLineEdit::textChanged, this, &TextField::relayout);
    applyTheme();
    Theme::changes().addListener(this, [this] { applyTheme(); });
}

QString TextField::text() const
{
    return m_edit->text();
}

void TextField::setBorder(Border border)
{
    m_border = border;
    updateGeometry();
    relayout();
    update();
}

void TextField::setPrefix(QWidget *widget)
{
    setDecoration(m_prefix, widget);
}

void TextField::setSuffix(QWidget *widget)
{
    setDecoration(m_suffix, widget);
}

bool TextField::showsDecorations() const
{
    return m_edit->hasFocus() || !m_edit->text().isEmpty();
}

QSize TextField::sizeHint() const
{
    // Example: a 24 px line gives 24 + 16 = 40, raised to 48 with an underline.
    const int line = int(std::ceil(Theme::current().textTheme.bodyLarge.lineHeight()));
    const int height = line + 2 * kVerticalPadding;
    return {200, m_border == Border::Underline ? std::max(kMinHeight, height) : height};
}

QSize TextField::minimumSizeHint() const
{
    return {40, sizeHint().height()};
}

void TextField::paintEvent(QPaintEvent *)
{
    if (m_border != Border::Underline)
        return;
    const ColorScheme &scheme = Theme::current().colorScheme;
    QColor color = scheme.outline;
    int thickness = 1;
    if (!isEnabled()) {
        color = withAlpha(scheme.onSurface, 0x1F);
    } else if (m_edit->hasFocus()) {
        color = scheme.primary;
        thickness = 2;
    } else if (m_hovered) {
        color = scheme.onSurface;
    }
    // The underline fills the bottom rows: 1 px normally, 2 px while focused.
    QPainter(this).fillRect(QRect(0, height() - thickness, width(), thickness), color);
}

void TextField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        relayout();
        update();
    }
    // False lets the edit still handle its own focus events.
    return false;
}

void TextField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

bool TextField::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        m_hovered = event->type() == QEvent::HoverEnter;
        update();
    }
    return QWidget::event(event);
}

void TextField::applyTheme()
{
    const ThemeData &theme = Theme::current();
    const TextStyle &style = theme.textTheme.bodyLarge;
    setFont(style.font()); // the line edit's too
    QPalette palette = m_edit->palette();
    const QColor text = style.color.value_or(theme.colorScheme.onSurface);
    // Transparent so whatever lies behind the field shows through the edit.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, text);
    // 38 % of the text's own alpha: opaque text (255) gives 97.
    palette.setColor(QPalette::Disabled, QPalette::Text, withAlpha(text, qRound(text.alpha() * 0.38)));
    palette.setColor(QPalette::PlaceholderText, theme.colorScheme.onSurfaceVariant);
    palette.setColor(QPalette::Highlight, withAlpha(theme.colorScheme.primary, 0x66));
    palette.setColor(QPalette::HighlightedText, text);
    m_edit->setPalette(palette);
    updateGeometry();
    relayout();
    update();
}

void TextField::setDecoration(QWidget *&slot, QWidget *widget)
{
    // Relays out only when replaceChild() reports true.
    if (replaceChild(this, slot, widget))
        relayout();
}

void TextField::relayout()
{
    const bool shown = showsDecorations();
    int left = 0;
    int right = width();
    if (m_prefix) {
        const QSize size = m_prefix->sizeHint();
        // Each decoration keeps its size hint and is centred vertically; it is placed even while
        // hidden.
        m_prefix->setGeometry(0, (height() - size.height()) / 2, size.width(), size.height());
        m_prefix->setVisible(shown);
        if (shown)
            left = size.width();
    }
    if (m_suffix) {
        const QSize size = m_suffix->sizeHint();
        m_suffix->setGeometry(width() - size.width(), (height() - size.height()) / 2, size.width(), size.height());
        m_suffix->setVisible(shown);
        if (shown)
            right -= size.width();
    }
    // The edit stops 2 px above the bottom so it never covers the underline, which is at most 2 px
    // thick.
    const int underline = m_border == Border::Underline ? 2 : 0;
    // max keeps the width from going negative when the decorations are wider than the field.
    m_edit->setGeometry(left, 0, std::max(0, right - left), height() - underline);
}

} // namespace toolkit
