#include "toolkit/material/lazy_grid_view.h"

#include "toolkit/material/overlay_scroll_bar.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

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
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showItemHolding(now); });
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

void LazyGridView::showItemHolding(QWidget *focus)
{
    QWidget *item = focus;
    while (item && item->parentWidget() != viewport())
        item = item->parentWidget();
    const qsizetype index = item ? m_built.key(item, -1) : -1;
    if (index < 0)
        return;
    const QRect rect = itemRect(index);
    QScrollBar *bar = verticalScrollBar();
    if (rect.top() < 0)
        bar->setValue(bar->value() + rect.top());
    else if (rect.bottom() >= viewport()->height())
        bar->setValue(bar->value() + rect.bottom() + 1 - viewport()->height());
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
    const qreal height = rowHeight();
    qsizetype first = 0;
    qsizetype end = 0;
    if (!isVisible() && !m_built.isEmpty()) {
        // A hidden view builds nothing, as it may not stand in its final
        // place yet, and keeps its items bound to their indexes (those past
        // the end aside): a covered page that is built again, as a theme
        // change builds every page, shows the same items when it shows
        // again, the one that the layer above keeps the focus for among them.
        const auto [low, high] = std::minmax_element(m_built.keyBegin(), m_built.keyEnd());
        first = *low;
        end = std::min(*high + 1, m_itemCount);
    } else if (isVisible() && m_itemCount > 0 && height > 0 && viewport()->height() > 0) {
        const qreal offset = verticalScrollBar()->value();
        const qsizetype firstRow = std::max<qsizetype>(qsizetype(std::floor(offset / height)) - overscanRows, 0);
        const qsizetype endRow = qsizetype(std::ceil((offset + viewport()->height()) / height)) + overscanRows;
        first = firstRow * m_columnCount;
        end = std::min(endRow * m_columnCount, m_itemCount);
    }

    // Widgets of items that left the range become spare ...
    QList<QWidget *> leaving;
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (it.key() < first || it.key() >= end) {
            leaving.append(it.value());
            it = m_built.erase(it);
        } else {
            ++it;
        }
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
    for (QWidget *item : std::as_const(leaving)) {
        item->hide();
        m_spare.append(item);
    }
}

} // namespace toolkit
