/*
 * A tooltip watches its target through an event filter. Entering shows a bubble; leaving starts a
 * 100 ms timer that hides it; hiding, an enabled change or a press hides it at once. The bubble is
 * a pointer-transparent child of the target's window. It is created on show and placed below the
 * target's centre, or above it when it would cross the window's bottom margin. One animation moves
 * the shared opacity both ways, and a fade that ends at zero deletes the bubble.
 */
#include "toolkit/material/tooltip.h"

#include "toolkit/framework/theme_data.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace toolkit {

namespace {

constexpr qreal kHorizontalPadding = 8;
constexpr qreal kVerticalPadding = 4;
constexpr qreal kMinHeight = 24;
// Gap between the target's centre and the bubble's top, or its bottom when the bubble goes above.
constexpr qreal kVerticalOffset = 24;
constexpr qreal kRadius = 4;
// Least distance kept between the bubble and the window's edges.
constexpr int kWindowMargin = 8;

TextStyle tooltipStyle(const ThemeData &theme)
{
    TextStyle style = theme.textTheme.bodyMedium;
    style.fontSize = 12;
    style.color = theme.isDark() ? QColor(Qt::black) : QColor(Qt::white);
    return style;
}

} // namespace

// The painted box, a child of the target's window that ignores the pointer.
class TooltipBubble : public QWidget
{
public:
    TooltipBubble(const QString &text, QWidget *window)
        : QWidget(window)
        , m_text(text)
    {
        // Clicks and hover pass through the bubble to whatever lies under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QFontMetricsF metrics(tooltipStyle(Theme::current()).font());
        const qreal width = metrics.horizontalAdvance(text) + 2 * kHorizontalPadding;
        // A font line of 14 plus 8 of padding gives 22, so the height is raised to 24.
        const qreal height = std::max(kMinHeight, metrics.height() + 2 * kVerticalPadding);
        resize(int(std::ceil(width)), int(std::ceil(height)));
    }

    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeData &theme = Theme::current();
        const TextStyle style = tooltipStyle(theme);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Box and text both take the fade's current opacity.
        painter.setOpacity(m_opacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.isDark() ? QColor::fromRgba(0xE6FFFFFF) : QColor::fromRgba(0xE6616161));
        painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.setPen(*style.color);
        painter.setFont(style.font());
        painter.drawText(QRectF(rect()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    // Starts at zero, so nothing shows before the first fade step.
    qreal m_opacity = 0;
};

Tooltip::Tooltip(QWidget *target)
    : QObject(target)
    , m_target(target)
{
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(100);
    // Re-entering within the interval calls show(), which stops the timer, so the bubble stays up.
    connect(&m_hideTimer, &QTimer::timeout, this, &Tooltip::hide);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        if (m_bubble)
            m_bubble->setOpacity(m_opacity);
    });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] {
        // Only a fade that ended at zero deletes the bubble; a finished fade-in keeps it. The
        // QPointer then reads null.
        if (m_opacity == 0)
            delete m_bubble;
    });
    // The filter always returns false, so the target still receives every event.
    target->installEventFilter(this);
}

Tooltip::~Tooltip()
{
    // The bubble is the window's child, not the tooltip's, so it is deleted here; if the window
    // already deleted it, the QPointer is null.
    delete m_bubble;
}

void Tooltip::setText(const QString &text)
{
    m_text = text;
    // show() refuses empty text, so an empty text also ends any fade and removes the bubble at
    // once.
    if (text.isEmpty()) {
        m_fade.stop();
        m_opacity = 0;
        delete m_bubble;
    }
}

bool Tooltip::isShown() const
{
    return m_bubble;
}

bool Tooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Enter:
            show();
            break;
        case QEvent::Leave:
            m_hideTimer.start();
            break;
        case QEvent::Hide:
        case QEvent::EnabledChange:
        case QEvent::MouseButtonPress:
            hide();
            break;
        default:
            break;
        }
    }
    return false;
}

void Tooltip::show()
{
    m_hideTimer.stop();
    // The timer is stopped before these checks, so a pending hide is cancelled even when no bubble
    // is shown.
    if (m_text.isEmpty() || !m_target->isEnabled() || !m_target->isVisible())
        return;
    // A bubble that already exists, for example one fading out, keeps its place and fades back in
    // from its current opacity.
    if (!m_bubble) {
        m_opacity = 0;
        m_bubble = new TooltipBubble(m_text, m_target->window());
        QWidget *window = m_target->window();
        const QPointF centre = m_target->mapTo(window, QPointF(m_target->rect().center()) + QPointF(0.5, 0.5));
        qreal top = centre.y() + kVerticalOffset;
        // With a window 600 high, a centre at y 560 and a bubble 24 high, the top would be 584.
        // 584 + 24 = 608 passes 592, so the top becomes 560 − 24 − 24 = 512.
        if (top + m_bubble->height() > window->height() - kWindowMargin)
            top = centre.y() - kVerticalOffset - m_bubble->height();
        // The bubble is centred horizontally and kept 8 px from both edges. The max keeps the
        // clamp's range valid when the window is too narrow. Example: window 200, bubble 77,
        // centre 190 gives 151.5, clamped to 115.
        const qreal left = std::clamp(
            centre.x() - m_bubble->width() / 2.0, qreal(kWindowMargin),
            std::max(qreal(kWindowMargin), qreal(window->width() - kWindowMargin - m_bubble->width())));
        m_bubble->move(qRound(left), qRound(top));
        m_bubble->show();
        m_bubble->raise();
    }
    fadeTo(1, 150);
}

void Tooltip::hide()
{
    m_hideTimer.stop();
    if (!m_bubble)
        return;
    fadeTo(0, 75);
}

void Tooltip::fadeTo(qreal opacity, int fullDurationMs)
{
    m_fade.stop();
    m_fade.setStartValue(m_opacity);
    m_fade.setEndValue(opacity);
    // Duration scales with the distance left: fading out from 0.6 takes 45 ms, a full fade-in 150
    // ms, and never less than 1 ms.
    m_fade.setDuration(std::max(1, qRound(std::abs(opacity - m_opacity) * fullDurationMs)));
    m_fade.start();
}

} // namespace toolkit
