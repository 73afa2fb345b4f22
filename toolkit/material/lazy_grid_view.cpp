#include "toolkit/material/lazy_grid_view.h"

#include "toolkit/framework/reading_order.h"
#include "toolkit/framework/route.h"
#include "toolkit/material/overlay_scroll_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace toolkit {

namespace {

// Rows built beyond each edge of the viewport, so that a small scroll shows
// items that are already bound.
constexpr int overscanRows = 1;
// The scroll step of one wheel notch's line, in logical pixels.
constexpr int scrollLineStep = 20;

} // namespace

LazyGridView::LazyGridView(CreateItem createItem, BindItem bindItem, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_createItem(std::move(createItem))
    , m_bindItem(std::move(bindItem))
{
    setFrameShape(QFrame::NoFrame);
    // The view shows no focus of its own: Tab goes straight to its items,
    // and the keys that scroll reach it from the item that has the focus.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new OverlayScrollBar(this);
    verticalScrollBar()->setSingleStep(scrollLineStep);
    viewport()->setAutoFillBackground(false);
    m_focusChanges = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // The item that had the focus keeps it while it is away; once
        // another item or control of the layer has taken it, it is free.
        const qsizetype index = indexOfItemHolding(now);
        if (index != m_focusItem && (index >= 0 || isInOwnLayer(now))) {
            m_focusItem = index;
            layoutItems();
        }
        // The arrow keys reach the view before the item's control that has
        // the focus.
        if (m_focusedControl)
            m_focusedControl->removeEventFilter(this);
        m_focusedControl = index >= 0 ? now : nullptr;
        if (m_focusedControl)
            m_focusedControl->installEventFilter(this);
        // Focus that moves within the layer (a key, a click) shows its item;
        // focus that comes back from elsewhere (a sheet, the menu strip,
        // another window) leaves the view where the user left it.
        if (index >= 0 && isInOwnLayer(old))
            scrollToShow(index);
    });
}

LazyGridView::~LazyGridView()
{
    disconnect(m_focusChanges);
}

void LazyGridView::setItems(qsizetype itemCount, int columnCount, std::optional<qreal> rowHeight)
{
    m_itemCount = std::max<qsizetype>(itemCount, 0);
    m_columnCount = std::max(columnCount, 1);
    m_rowHeight = rowHeight;
    updateScrollRange();
    rebindItems();
}

void LazyGridView::rebindItems()
{
    // Items that now lie past the end are given back by the layout; the
    // others show new data at their index.
    layoutItems();
    for (auto it = m_built.cbegin(); it != m_built.cend(); ++it)
        m_bindItem(it.value(), it.key());
}

qreal LazyGridView::rowHeight() const
{
    return m_rowHeight.value_or(qreal(viewport()->width()) / m_columnCount);
}

QRect LazyGridView::itemRect(qsizetype index) const
{
    const qreal columnWidth = qreal(viewport()->width()) / m_columnCount;
    const qreal height = rowHeight();
    const qsizetype row = index / m_columnCount;
    const int column = int(index % m_columnCount);
    const qreal offset = verticalScrollBar()->value();
    // Edges are rounded one by one, so neighbours meet without gaps.
    const int left = int(std::lround(column * columnWidth));
    const int right = int(std::lround((column + 1) * columnWidth));
    const int top = int(std::lround(row * height - offset));
    const int bottom = int(std::lround((row + 1) * height - offset));
    return {left, top, right - left, bottom - top};
}

void LazyGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutItems();
}

void LazyGridView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    layoutItems();
}

void LazyGridView::scrollContentsBy(int, int)
{
    layoutItems();
}

bool LazyGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_focusedControl) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & ~Qt::KeypadModifier) && moveFocus(static_cast<QWidget *>(watched), key->key()))
            return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool LazyGridView::isInOwnLayer(const QWidget *widget) const
{
    const QWidget *layer = this;
    while (!layer->isWindow() && !qobject_cast<const Route *>(layer))
        layer = layer->parentWidget();
    return widget && (layer == widget || layer->isAncestorOf(widget));
}

qsizetype LazyGridView::indexOfItemHolding(const QWidget *widget) const
{
    while (widget && widget->parentWidget() != viewport())
        widget = widget->parentWidget();
    return widget ? m_built.key(const_cast<QWidget *>(widget), -1) : -1;
}

void LazyGridView::scrollToShow(qsizetype index)
{
    const QRect rect = itemRect(index);
    QScrollBar *bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
}

bool LazyGridView::moveFocus(QWidget *focus, int key)
{
    const qsizetype index = indexOfItemHolding(focus);
    if (index < 0)
        return false;
    qsizetype target = index;
    switch (key) {
    case Qt::Key_Up:
        target -= m_columnCount;
        break;
    case Qt::Key_Down:
        target += m_columnCount;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // A list leaves them to its items' controls.
        if (m_columnCount == 1)
            return false;
        target += key == Qt::Key_Left ? -1 : 1;
        break;
    default:
        return false;
    }
    if (target < 0) {
        if (QWidget *above = key == Qt::Key_Up ? stopAbove(focus) : nullptr)
            above->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    if (target >= m_itemCount)
        return true;

    // The control at the same place in the neighbour, or the neighbour itself.
    const QPoint place = focus->mapTo(m_built.value(index), focus->rect().center());
    scrollToShow(target);
    QWidget *neighbour = m_built.value(target);
    QWidget *control = neighbour ? neighbour->childAt(place) : nullptr;
    while (control && !(control->focusPolicy() & Qt::TabFocus))
        control = control->parentWidget() == neighbour ? nullptr : control->parentWidget();
    if (QWidget *next = control ? control : neighbour)
        next->setFocus(key == Qt::Key_Up || key == Qt::Key_Left ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

QWidget *LazyGridView::stopAbove(const QWidget *from) const
{
    QWidget *window = this->window();
    const auto inWindow = [window](const QWidget *widget) {
        return QRect(widget->mapTo(window, QPoint()), widget->size());
    };
    const int top = inWindow(this).top();
    QList<std::pair<QWidget *, QRect>> above;
    QRect lowest;
    for (QWidget *stop : tabStopsInReadingOrder(window)) {
        const QRect rect = inWindow(stop);
        if (rect.bottom() < top && !isAncestorOf(stop)) {
            above.append({stop, rect});
            if (lowest.isNull() || rect.bottom() > lowest.bottom())
                lowest = rect;
        }
    }
    const int middle = inWindow(from).center().x();
    QWidget *nearest = nullptr;
    int distance = std::numeric_limits<int>::max();
    for (const auto &[stop, rect] : std::as_const(above)) {
        if (rect.bottom() >= lowest.top() && std::abs(rect.center().x() - middle) < distance) {
            nearest = stop;
            distance = std::abs(rect.center().x() - middle);
        }
    }
    return nearest;
}

void LazyGridView::updateScrollRange()
{
    const qsizetype rows = (m_itemCount + m_columnCount - 1) / m_columnCount;
    const qreal contentHeight = rows * rowHeight();
    const int viewportHeight = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewportHeight);
    bar->setRange(0, std::max(0, int(std::ceil(contentHeight)) - viewportHeight));
}

void LazyGridView::layoutItems()
{
    // The rows in view and those beside them. A hidden view builds none, as
    // it may not stand in its final place yet.
    const qreal height = rowHeight();
    const bool hidden = !isVisible();
    qsizetype first = 0;
    qsizetype end = 0;
    if (!hidden && m_itemCount > 0 && height > 0 && viewport()->height() > 0) {
        const qreal offset = verticalScrollBar()->value();
        const qsizetype firstRow = std::max<qsizetype>(qsizetype(std::floor(offset / height)) - overscanRows, 0);
        const qsizetype endRow = qsizetype(std::ceil((offset + viewport()->height()) / height)) + overscanRows;
        first = firstRow * m_columnCount;
        end = std::min(endRow * m_columnCount, m_itemCount);
    }

    // Widgets of items that left the range become spare, but for the one
    // that keeps the focus: it stays bound and stands at its place out of
    // view, so that the focus stays with its item. A hidden view keeps its
    // items bound to their indexes (those past the end aside): a covered
    // page that is built again, as a theme change builds every page, shows
    // the same items when it shows again, the one that the layer above keeps
    // the focus for among them ...
    QList<QWidget *> leaving;
    for (auto it = m_built.begin(); it != m_built.end();) {
        const qsizetype index = it.key();
        if (index < m_itemCount && (hidden || index == m_focusItem || (index >= first && index < end))) {
            ++it;
            continue;
        }
        if (index == m_focusItem)
            m_focusItem = -1;
        leaving.append(it.value());
        it = m_built.erase(it);
    }
    // ... and are bound again for the items that entered it; those that
    // were shown stay shown, which spares the show and hide of their
    // children at every scroll step.
    for (qsizetype index = first; index < end; ++index) {
        QWidget *&item = m_built[index];
        if (!item) {
            if (!leaving.isEmpty()) {
                item = leaving.takeLast();
            } else if (!m_spare.isEmpty()) {
                item = m_spare.takeLast();
            } else {
                item = m_createItem();
                item->setParent(viewport());
            }
            m_bindItem(item, index);
        }
        item->setGeometry(itemRect(index));
        item->show();
    }
    if (QWidget *kept = m_built.value(m_focusItem); kept && !hidden && (m_focusItem < first || m_focusItem >= end))
        kept->setGeometry(itemRect(m_focusItem));
    for (QWidget *item : std::as_const(leaving)) {
        item->hide();
        m_spare.append(item);
    }
}

} // namespace toolkit
