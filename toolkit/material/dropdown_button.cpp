#include "toolkit/material/dropdown_button.h"

#include "toolkit/framework/curves.h"
#include "toolkit/framework/motion.h"
#include "toolkit/material/elevation.h"
#include "toolkit/material/ink.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace toolkit {

namespace {

constexpr int kButtonHeight = 48;
// Between the sides and the label, arrow and underline: the focus ring and 2 px.
constexpr int kRingRoom = int(kFocusRingWidth) + 2;
constexpr int kIconSize = 24;
constexpr int kUnderlineBottom = 8;
constexpr int kItemHeight = 48;
constexpr int kItemPadding = 16;
constexpr int kListPadding = 8;
constexpr int kMenuStartOverhang = 16;
constexpr int kMenuEndOverhang = 24;
constexpr int kWindowMargin = 48;
constexpr qreal kMenuRadius = 2;
constexpr int kOpenMs = 300;
constexpr int kCloseMs = 75;

// Material's arrow_drop_down: a triangle (7,10) (12,15) (17,10) in a 24 box.
void paintDropDownArrow(QPainter &painter, const QRectF &box, const QColor &color)
{
    const qreal s = box.width() / 24;
    QPainterPath arrow;
    arrow.moveTo(box.left() + 7 * s, box.top() + 10 * s);
    arrow.lineTo(box.left() + 12 * s, box.top() + 15 * s);
    arrow.lineTo(box.left() + 17 * s, box.top() + 10 * s);
    arrow.closeSubpath();
    painter.fillPath(arrow, color);
}

} // namespace

// The open menu: a transparent overlay over the whole window that closes on
// a click outside the list, with the painted list inside it.
class DropdownMenu : public QWidget
{
public:
    DropdownMenu(DropdownButton *button, int selected, bool fromKeyboard)
        : QWidget(button->window())
        , m_button(button)
        , m_selected(std::max(0, selected))
        , m_current(m_selected)
        , m_currentShown(fromKeyboard)
        , m_pointer(QCursor::pos())
        , m_open(new Motion([this](qreal) { update(); }, this))
        , m_close(new Motion([this](qreal) { update(); }, this))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::ArrowCursor);
        setMouseTracking(true);
        setGeometry(parentWidget()->rect());
        placeList();
        parentWidget()->installEventFilter(this);
        connect(m_close, &Motion::finished, this, &QWidget::close);
        m_open->animateTo(1, kOpenMs);
        show();
        raise();
        setFocus(Qt::PopupFocusReason);
    }

    // Closes without a choice (chosen < 0) or with the item at `chosen`.
    void dismiss(int chosen)
    {
        if (m_closing)
            return;
        m_closing = true;
        // The focus goes back as the list starts to fade, so that nothing
        // else takes it meanwhile.
        if (m_button)
            m_button->setFocus(Qt::PopupFocusReason);
        m_close->animateTo(1, kCloseMs);
        if (chosen >= 0 && m_button)
            emit m_button->changed(m_button->items().at(chosen).value);
    }

    QRect listRect() const { return m_list; }
    QRect itemRect(int index) const
    {
        return QRect(m_list.left(), m_list.top() + kListPadding + index * kItemHeight - m_scroll, m_list.width(),
                     kItemHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeData &theme = Theme::current();
        const qreal open = m_open->value();
        qreal frameOpacity = std::clamp(open / 0.25, 0.0, 1.0);
        if (m_closing)
            frameOpacity = 1 - m_close->value();
        // The frame grows from the selected item to the whole list over 25–50 %.
        const qreal grow = std::clamp((open - 0.25) / 0.25, 0.0, 1.0);
        const QRect selected = itemRect(m_selected).intersected(m_list);
        const QRectF frame(m_list.left(), selected.top() + (m_list.top() - selected.top()) * grow, m_list.width(),
                           selected.height() + (m_list.height() - selected.height()) * grow);

        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(frameOpacity);
        paintShadows(painter, frame, kMenuRadius, elevationShadows(8));
        QPainterPath shape;
        shape.addRoundedRect(frame, kMenuRadius, kMenuRadius);
        painter.fillPath(shape, theme.canvasColor);
        painter.setClipPath(shape);

        const TextStyle style = m_button ? m_button->effectiveTextStyle() : theme.textTheme.titleMedium;
        painter.setFont(style.font());
        const QList<DropdownMenuItem> items = m_button ? m_button->items() : QList<DropdownMenuItem>();
        const qreal unit = 0.5 / (items.size() + 1.5);
        for (int i = 0; i < items.size(); ++i) {
            const QRect box = itemRect(i);
            if (!box.intersects(m_list))
                continue;
            qreal itemOpacity = 1;
            if (i != m_selected) {
                const qreal start = std::clamp(0.5 + (i + 1) * unit, 0.0, 1.0);
                const qreal end = std::clamp(start + 1.5 * unit, 0.0, 1.0);
                itemOpacity = std::clamp((open - start) / (end - start), 0.0, 1.0);
            }
            painter.setOpacity(frameOpacity * itemOpacity);
            if (i == m_current && m_currentShown)
                painter.fillRect(box, theme.focusColor);
            // An item that the pointer never reached has no ink to paint.
            if (i < int(m_inks.size())) {
                QPainterPath itemShape;
                itemShape.addRect(box);
                m_inks[i]->paint(painter, itemShape, InkColors::fromTheme(theme));
            }
            painter.setPen(style.color.value_or(theme.colorScheme.onSurface));
            painter.drawText(box.adjusted(kItemPadding, 0, -kItemPadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             items.at(i).label);
        }
    }

    // The list covers the window as it was when it opened, placed by the
    // button. A change of the window's size moves the button, and closes the
    // list without a choice, at once: a list fading where the button was
    // would stand apart from it. A report of the size the window already
    // has (as it is first shown) changes nothing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize && parentWidget()->size() != size()) {
            dismiss(-1);
            close();
        }
        return QWidget::eventFilter(watched, event);
    }

    bool event(QEvent *event) override
    {
        // Escape closes the list: a shortcut of the window (the navigator's
        // back) must not take it first.
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }

    // The open list keeps the focus: Tab and Shift+Tab move the highlight
    // as Down and Up do, instead of to the controls beneath it.
    bool focusNextPrevChild(bool next) override
    {
        const int count = m_button ? int(m_button->items().size()) : 0;
        moveCurrent(next ? std::min(count - 1, m_current + 1) : std::max(0, m_current - 1));
        return true;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const int index = indexAt(event->position().toPoint());
        hover(index);
        // The highlight follows the pointer's own moves, not the report of
        // where it rests that comes as the list appears under it.
        const QPoint pointer = event->globalPosition().toPoint();
        if (std::exchange(m_pointer, pointer) != pointer && index >= 0 && index != m_current) {
            m_current = index;
            m_currentShown = false;
            update();
        }
    }

    void leaveEvent(QEvent *) override { hover(-1); }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_pressed = indexAt(event->position().toPoint());
        if (m_pressed >= 0)
            ink(m_pressed).press(event->position());
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const int index = indexAt(event->position().toPoint());
        if (m_pressed >= 0) {
            const int pressed = std::exchange(m_pressed, -1);
            ink(pressed).release(index == pressed);
        }
        if (!m_list.contains(event->position().toPoint()))
            dismiss(-1);
        else if (index >= 0)
            dismiss(index);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        m_scroll = std::clamp(m_scroll - event->angleDelta().y() / 3, 0, m_maxScroll);
        hover(indexAt(event->position().toPoint()));
        update();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int count = m_button ? int(m_button->items().size()) : 0;
        switch (event->key()) {
        case Qt::Key_Escape:
            dismiss(-1);
            break;
        case Qt::Key_Up:
            moveCurrent(std::max(0, m_current - 1));
            break;
        case Qt::Key_Down:
            moveCurrent(std::min(count - 1, m_current + 1));
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (m_current < count)
                dismiss(m_current);
            break;
        default:
            break;
        }
    }

private:
    // The pointer is over the item at index (none: -1).
    void hover(int index)
    {
        if (index == m_hovered)
            return;
        if (m_hovered >= 0)
            ink(m_hovered).setHovered(false);
        m_hovered = index;
        if (index >= 0)
            ink(index).setHovered(true);
    }

    // Highlights the item at index for the keys, scrolled into the list.
    void moveCurrent(int index)
    {
        m_current = index;
        m_currentShown = true;
        const QRect box = itemRect(index);
        if (box.top() < m_list.top())
            m_scroll -= m_list.top() - box.top();
        else if (box.bottom() > m_list.bottom())
            m_scroll += box.bottom() - m_list.bottom();
        m_scroll = std::clamp(m_scroll, 0, m_maxScroll);
        update();
    }

    // The ink of the item at index: its hover and press, painted in the list.
    Ink &ink(int index)
    {
        while (int(m_inks.size()) <= index) {
            const int item = int(m_inks.size());
            m_inks.push_back(std::make_unique<Ink>([this, item] { update(itemRect(item).intersected(m_list)); }));
        }
        return *m_inks.at(index);
    }

    int indexAt(const QPoint &point) const
    {
        if (!m_button || !m_list.contains(point))
            return -1;
        for (int i = 0; i < m_button->items().size(); ++i) {
            if (itemRect(i).contains(point))
                return i;
        }
        return -1;
    }

    // Places the list so that the selected item lies over the button, kept
    // 48 px inside the window, scrolled when it is taller than that.
    void placeList()
    {
        const QRect content = m_button->contentsRect();
        const QRect button(m_button->mapTo(parentWidget(), content.topLeft()), content.size());
        const int count = int(m_button->items().size());
        const int contentHeight = 2 * kListPadding + count * kItemHeight;
        const int topLimit = std::min(kWindowMargin, button.top());
        const int bottomLimit = std::max(height() - kWindowMargin, button.bottom() + 1);
        const int listHeight = std::min(contentHeight, bottomLimit - topLimit);
        const int selectedOffset = kListPadding + m_selected * kItemHeight;
        int top = button.top() - selectedOffset - (kItemHeight - button.height()) / 2;
        if (top < topLimit) {
            top = topLimit;
        } else if (top + listHeight > bottomLimit) {
            top = bottomLimit - listHeight;
        }
        m_maxScroll = contentHeight - listHeight;
        m_scroll = std::clamp(top + selectedOffset - button.top() - (button.height() - kItemHeight) / 2, 0,
                              m_maxScroll);
        m_list = QRect(button.left() - kMenuStartOverhang, top, button.width() + kMenuStartOverhang + kMenuEndOverhang,
                       listHeight);
    }

    QPointer<DropdownButton> m_button;
    int m_selected;
    int m_current;       // highlighted: the keys move and choose it, the pointer's moves put it
    bool m_currentShown; // in the focus colour: opened or moved by the keys
    QRect m_list;
    int m_scroll = 0;
    int m_maxScroll = 0;
    int m_hovered = -1;                       // under the pointer
    QPoint m_pointer;                         // where the pointer was last seen, on the screen
    int m_pressed = -1;                       // under the left button as it went down
    std::vector<std::unique_ptr<Ink>> m_inks; // by item, made as they are first needed
    bool m_closing = false;
    Motion *m_open;  // 0..1 over the opening, linear
    Motion *m_close; // 0..1 over the closing, linear
};

DropdownButton::DropdownButton(QWidget *parent)
    : QWidget(parent)
    , m_ink(new InkResponse(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setContentsMargins(kRingRoom, 0, kRingRoom, 0);
    connect(m_ink, &InkResponse::activated, this, [this] { openMenu(OpenedBy::keyboard); });
    Theme::changes().addListener(this, [this] {
        updateGeometry();
        update();
    });
}

DropdownButton::~DropdownButton()
{
    delete m_menu;
}

void DropdownButton::setItems(const QList<DropdownMenuItem> &items)
{
    m_items = items;
    updateGeometry();
    update();
}

void DropdownButton::setValue(const QVariant &value)
{
    m_value = value;
    update();
}

void DropdownButton::setTextStyle(std::optional<TextStyle> style)
{
    m_style = style;
    updateGeometry();
    update();
}

TextStyle DropdownButton::effectiveTextStyle() const
{
    const TextStyle &base = Theme::current().textTheme.titleMedium;
    return m_style ? m_style->merged(base) : base;
}

void DropdownButton::openMenu(OpenedBy openedBy)
{
    if (m_menu || m_items.isEmpty() || !isEnabled())
        return;
    // A click leaves the focus where it was: the button takes it first, so
    // that the list takes it from the button and gives it back unlit.
    setFocus(Qt::OtherFocusReason);
    m_menu = new DropdownMenu(this, selectedIndex(), openedBy == OpenedBy::keyboard);
}

QWidget *DropdownButton::menu() const
{
    return m_menu;
}

QSize DropdownButton::sizeHint() const
{
    const QFontMetricsF metrics(effectiveTextStyle().font());
    qreal widest = 0;
    for (const DropdownMenuItem &item : m_items)
        widest = std::max(widest, metrics.horizontalAdvance(item.label));
    const QMargins room = contentsMargins();
    return {room.left() + int(std::ceil(widest)) + kIconSize + room.right(), kButtonHeight};
}

QSize DropdownButton::minimumSizeHint() const
{
    return sizeHint();
}

void DropdownButton::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRect(QRectF(rect()));
    m_ink->paint(painter, shape, InkColors::fromTheme(theme));
    m_ink->paintFocusRing(painter, shape, focusRingColor(theme, theme.scaffoldBackgroundColor));

    const QRect content = contentsRect();
    const TextStyle style = effectiveTextStyle();
    const QRect text = content.adjusted(0, 0, -kIconSize, 0);
    if (const int index = selectedIndex(); index >= 0) {
        painter.setFont(style.font());
        painter.setPen(style.color.value_or(theme.colorScheme.onSurface));
        painter.drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(painter.font()).elidedText(m_items.at(index).label, Qt::ElideRight, text.width()));
    }
    const QColor arrow = isEnabled() ? (theme.isDark() ? QColor::fromRgba(0xB3FFFFFF) : QColor::fromRgba(0xFF616161))
                                     : (theme.isDark() ? QColor::fromRgba(0x1AFFFFFF) : QColor::fromRgba(0xFFBDBDBD));
    paintDropDownArrow(
        painter, QRectF(content.right() + 1 - kIconSize, (height() - kIconSize) / 2.0, kIconSize, kIconSize), arrow);

    // A hairline: one device pixel at the underline box's foot.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen hairline(QColor::fromRgba(0xFFBDBDBD), 0);
    painter.setPen(hairline);
    const qreal y = height() - kUnderlineBottom - 1.0 / devicePixelRatioF();
    painter.drawLine(QPointF(content.left(), y), QPointF(content.right(), y));
}

void DropdownButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openMenu(OpenedBy::pointer);
}

int DropdownButton::selectedIndex() const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).value == m_value)
            return i;
    }
    return -1;
}

} // namespace toolkit
