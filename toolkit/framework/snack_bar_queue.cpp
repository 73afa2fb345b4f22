#include "toolkit/framework/snack_bar_queue.h"

#include "toolkit/framework/curves.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/framework/theme_data.h"

#include <QEvent>
#include <QPainter>
#include <QPromise>
#include <QTextLayout>
#include <QTimer>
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
// left. Its future tells whether it had its time: a bar deleted before,
// with its scaffold or taken away, did not.
class SnackBar : public QWidget
{
public:
    SnackBar(const QString &message, QWidget *content, std::chrono::milliseconds duration, QWidget *owner)
        : QWidget(owner)
        , m_message(message)
        , m_content(content)
        , m_reveal(new QVariantAnimation(this))
    {
        m_hadItsTime.start();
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
        connect(m_reveal, &QVariantAnimation::finished, this, [this, duration] {
            if (m_reveal->direction() == QAbstractAnimation::Backward) {
                m_hadItsTime.addResult(true);
                m_hadItsTime.finish();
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

    ~SnackBar() override
    {
        if (!m_hadItsTime.future().isFinished()) {
            m_hadItsTime.addResult(false);
            m_hadItsTime.finish();
        }
    }

    QFuture<bool> future() { return m_hadItsTime.future(); }

    // Shows the bar at the foot of scaffold and starts its reveal.
    void enter(QWidget *scaffold)
    {
        moveTo(scaffold);
        m_reveal->start();
    }

    // Goes on at the foot of scaffold, as far revealed as it is.
    void moveTo(QWidget *scaffold)
    {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        setParent(scaffold);
        scaffold->installEventFilter(this);
        place();
        show();
        raise();
    }

protected:
    // Keeps the bar at the foot of its scaffold and above the scaffold's
    // other children, also those laid in after it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
            place();
            raise();
        }
        return false;
    }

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
    QPromise<bool> m_hadItsTime;
};

SnackBarQueue::SnackBarQueue(Host host, QWidget *owner)
    : QObject(owner)
    , m_host(std::move(host))
    , m_owner(owner)
{}

QFuture<bool> SnackBarQueue::show(const QString &message, QWidget *content, std::chrono::milliseconds duration)
{
    auto *bar = new SnackBar(message, content, duration, m_owner);
    const QFuture<bool> hadItsTime = bar->future(); // the bar is gone at once when it has no host
    m_waiting.append(bar);
    if (!m_showing)
        showNext();
    return hadItsTime;
}

void SnackBarQueue::hostChanged()
{
    if (!m_showing)
        return;
    Scaffold *host = m_host();
    if (!host)
        delete m_showing;
    else if (host != m_showing->parentWidget())
        m_showing->moveTo(host);
}

void SnackBarQueue::showNext()
{
    while (!m_waiting.isEmpty()) {
        SnackBar *bar = m_waiting.takeFirst();
        if (!bar)
            continue;
        Scaffold *host = m_host();
        if (!host) {
            delete bar;
            continue;
        }
        m_showing = bar;
        // Queued: the bar may go with its scaffold, which is then on its way out.
        connect(
            bar, &QObject::destroyed, this,
            [this] {
                if (!m_showing)
                    showNext();
            },
            Qt::QueuedConnection);
        bar->enter(host);
        return;
    }
}

} // namespace toolkit
