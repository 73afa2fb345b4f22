#include "toolkit/framework/reading_order.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace toolkit {

namespace {

bool isTabStop(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled();
}

// Whether sibling a is read before sibling b: it lies wholly above b, or on
// b's line and wholly left of it.
bool readBefore(const QWidget *a, const QWidget *b)
{
    const QRect first = a->geometry();
    const QRect second = b->geometry();
    if (first.bottom() < second.top())
        return true;
    if (second.bottom() < first.top())
        return false;
    return first.right() < second.left();
}

void collectStops(QWidget *widget, QList<QWidget *> &stops)
{
    if (isTabStop(widget))
        stops.append(widget);

    // The shown children that hold stops, each with its own, in reading
    // order. An insertion sort keeps children that lie over each other in
    // their order, and needs no more of readBefore than it says.
    QList<std::pair<QWidget *, QList<QWidget *>>> children;
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow() || child->isHidden())
            continue;
        QList<QWidget *> childStops;
        collectStops(child, childStops);
        if (childStops.isEmpty())
            continue;
        qsizetype at = children.size();
        while (at > 0 && readBefore(child, children[at - 1].first))
            --at;
        children.insert(at, {child, std::move(childStops)});
    }
    for (const auto &[child, childStops] : std::as_const(children))
        stops += childStops;
}

// Puts the chain of the window that gets a Tab or Shift+Tab into reading
// order before Qt moves the focus along it.
class ReadingOrderKeeper : public QObject
{
public:
    explicit ReadingOrderKeeper(QCoreApplication *application)
        : QObject(application)
    {
        application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // The key goes to the focus (the window when nothing has it) and on
        // to its parents: the chain is put in order once, at the first.
        auto *widget = static_cast<QWidget *>(watched);
        QWidget *focus = QApplication::focusWidget();
        if (widget != (focus ? focus : widget->window()))
            return false;
        const QList<QWidget *> stops = tabStopsInReadingOrder(widget->window());
        for (qsizetype i = 1; i < stops.size(); ++i)
            QWidget::setTabOrder(stops[i - 1], stops[i]);
        return false;
    }
};

} // namespace

void useReadingOrder()
{
    static QPointer<ReadingOrderKeeper> keeper;
    if (!keeper)
        keeper = new ReadingOrderKeeper(QCoreApplication::instance());
}

QList<QWidget *> tabStopsInReadingOrder(QWidget *root)
{
    QList<QWidget *> stops;
    collectStops(root, stops);
    return stops;
}

} // namespace toolkit
