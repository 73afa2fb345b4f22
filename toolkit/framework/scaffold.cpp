#include "toolkit/framework/scaffold.h"

#include "toolkit/framework/curves.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/theme_data.h"

#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace toolkit {

namespace {

const qreal snackBarStartPadding = 24;
const qreal snackBarEndPadding = 24;
const qreal snackBarVerticalPadding = 14;
const int snackBarRevealMs = 250;

} // namespace

// One message at the bottom of its scaffold: hidden until it enters, then
// revealed, shown for its duration, hidden again, and deleted once it has
// told its scaffold that it has left.
class SnackBar : public QWidget
{
public:
    SnackBar(const QString &message, QWidget *content, std::chrono::milliseconds duration, QWidget *scaffold,
             std::function<void()> left)
        : QWidget(scaffold)
        , m_message(message)
        , m_content(content)
        , m_reveal(new QVariantAnimation(this))
    {
        if (m_content) {
            m_content->setParent(this);
            m_content->setFont(style().font());
            QPalette palette = m_content->palette();
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
                palette.setColor(role, Theme::current().colorScheme.onInverseSurface);
            m_content->setPalette(palette);
        }
        m_reveal->setStartValue(0.0);
        m_reveal->setEndValue(1.0);
        m_reveal->setDuration(snackBarRevealMs);
        m_reveal->setEasingCurve(Curves::fastOutSlowIn());
        connect(m_reveal, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_shown = value.toReal();
            place();
        });
        connect(m_reveal, &QVariantAnimation::finished, this, [this, duration, left = std::move(left)] {
            if (m_reveal->direction() == QAbstractAnimation::Backward) {
                left();
                deleteLater();
                return;
            }
            QTimer::singleShot(duration, this, [this] {
                m_reveal->setDirection(QAbstractAnimation::Backward);
                m_reveal->start();
            });
        });
        hide();
    }

    // Shows the bar and starts its reveal.
    void enter()
    {
        place();
        show();
        raise();
        m_reveal->start();
    }

    // Keeps the bar at the bottom of the scaffold, as tall as the reveal has got.
    void place()
    {
        const QWidget *scaffold = parentWidget();
        const int fullHeight = qCeil(contentHeight(scaffold->width()));
        const int shown = qRound(fullHeight * m_shown);
        setGeometry(0, scaffold->height() - shown, scaffold->width(), shown);
        if (m_content) {
            m_content->setGeometry(int(snackBarStartPadding), int(snackBarVerticalPadding),
                                   qMax(1, int(scaffold->width() - snackBarStartPadding - snackBarEndPadding)),
                                   m_content->sizeHint().height());
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorScheme &colors = Theme::current().colorScheme;
        QPainter painter(this);
        painter.fillRect(rect(), colors.inverseSurface);
        painter.setPen(colors.onInverseSurface);
        // The content stands at the top of the bar; the reveal shows its top first.
        forEachLine(width(), [&](const QTextLine &line, qreal top) { line.draw(&painter, QPointF(0, top)); });
    }

private:
    TextStyle style() const { return Theme::current().textTheme.bodyMedium; }

    qreal contentHeight(int width)
    {
        if (m_content)
            return m_content->sizeHint().height() + 2 * snackBarVerticalPadding;
        qreal height = 0;
        forEachLine(width, [&](const QTextLine &, qreal) { height += style().lineHeight(); });
        return height + 2 * snackBarVerticalPadding;
    }

    // Lays out the message's lines in the text box of a bar of `width` and
    // hands each line with the top of its line box, leading split evenly.
    template<typename Visit>
    void forEachLine(int width, Visit visit)
    {
        const TextStyle textStyle = style();
        const qreal lineHeight = textStyle.lineHeight();
        const qreal textWidth = std::max<qreal>(1, width - snackBarStartPadding - snackBarEndPadding);
        qreal top = snackBarVerticalPadding;
        for (const QString &paragraph : m_message.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, textStyle.font());
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(textWidth);
                line.setPosition(QPointF(snackBarStartPadding, (lineHeight - line.height()) / 2));
                visit(line, top);
                top += lineHeight;
            }
            layout.endLayout();
        }
    }

    QString m_message;
    QWidget *m_content; // shown in place of the message when set
    QVariantAnimation *m_reveal;
    qreal m_shown = 0; // the revealed fraction of the bar's height
};

Scaffold::Scaffold(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

Scaffold *Scaffold::of(const QWidget *from)
{
    for (const QWidget *widget = from; widget; widget = widget->parentWidget()) {
        if (auto *scaffold = qobject_cast<Scaffold *>(const_cast<QWidget *>(widget)))
            return scaffold;
    }
    return nullptr;
}

void Scaffold::setSlot(QWidget *&slot, QWidget *widget, int index)
{
    delete slot;
    slot = widget;
    if (widget)
        static_cast<QVBoxLayout *>(layout())->insertWidget(index, widget, index == 0 ? 0 : 1);
    if (m_snackBar)
        m_snackBar->raise();
}

void Scaffold::setAppBar(QWidget *appBar)
{
    setSlot(m_appBar, appBar, 0);
}

void Scaffold::setBody(QWidget *body)
{
    setSlot(m_body, body, m_appBar ? 1 : 0);
}

void Scaffold::setDrawer(DrawerBuilder builder)
{
    m_drawerBuilder = std::move(builder);
}

void Scaffold::openDrawer()
{
    Navigator *navigator = Navigator::of(this);
    if (m_drawerBuilder && navigator)
        navigator->openDrawer(m_drawerBuilder());
}

void Scaffold::showSnackBar(const QString &message, std::chrono::milliseconds duration)
{
    queueSnackBar(message, nullptr, duration);
}

void Scaffold::showSnackBar(const QWidget *from, const QString &message, std::chrono::milliseconds duration)
{
    if (Scaffold *scaffold = of(from))
        scaffold->showSnackBar(message, duration);
}

void Scaffold::showSnackBar(const QWidget *from, QWidget *content, std::chrono::milliseconds duration)
{
    Scaffold *scaffold = of(from);
    if (!scaffold) {
        delete content;
        return;
    }
    scaffold->queueSnackBar(QString(), content, duration);
}

void Scaffold::queueSnackBar(const QString &message, QWidget *content, std::chrono::milliseconds duration)
{
    m_waitingSnackBars.append(new SnackBar(message, content, duration, this, [this] { showNextSnackBar(); }));
    if (!m_snackBar)
        showNextSnackBar();
}

void Scaffold::showNextSnackBar()
{
    m_snackBar = m_waitingSnackBars.isEmpty() ? nullptr : m_waitingSnackBars.takeFirst();
    if (m_snackBar)
        m_snackBar->enter();
}

void Scaffold::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::current().scaffoldBackgroundColor);
}

void Scaffold::resizeEvent(QResizeEvent *)
{
    if (m_snackBar)
        m_snackBar->place();
}

} // namespace toolkit
