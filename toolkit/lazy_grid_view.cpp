#include "toolkit/lazy_grid_view.h"

#include "toolkit/theme_data.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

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

// The thumb over the right edge: 8 wide, 2 in from the edge, at least 48
// long, in the scheme's onSurface colour; it shows while the view scrolls
// or the pointer is over the view and fades 600 ms after the last scroll.
class LazyGridView::ScrollThumb : public QWidget
{
public:
    explicit ScrollThumb(LazyGridView *view)
        : QWidget(view)
        , m_view(view)
    {
        m_hideTimer.setSingleShot(true);
        m_hideTimer.setInterval(600);
        QObject::connect(&m_hideTimer, &QTimer::timeout, this, [this] {
            if (!m_dragging && !m_view->underMouse())
                hide();
        });
        hide();
    }

    static constexpr int stripWidth = 12;

    void reveal()
    {
        if (m_view->verticalScrollBar()->maximum() <= 0) {
            hide();
            return;
        }
        setGeometry(m_view->width() - stripWidth, 0, stripWidth, m_view->height());
        raise();
        show();
        update();
        m_hideTimer.start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal opacity = m_dragging ? 0.6 : (underMouse() ? 0.5 : 0.3);
        QColor color = Theme::current().colorScheme.onSurface;
        color.setAlphaF(opacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const QRectF thumb = thumbRect();
        painter.drawRoundedRect(thumb, thumb.width() / 2, thumb.width() / 2);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const QRectF thumb = thumbRect();
        if (!thumb.adjusted(-2, 0, 2, 0).contains(event->position())) {
            // A press on the track jumps a page towards the pointer.
            QScrollBar *bar = m_view->verticalScrollBar();
            const int page = bar->pageStep();
            bar->setValue(bar->value() + (event->position().y() < thumb.top() ? -page : page));
            return;
        }
        m_dragging = true;
        m_dragStartY = event->position().y();
        m_dragStartValue = m_view->verticalScrollBar()->value();
        update();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_dragging)
            return;
        QScrollBar *bar = m_view->verticalScrollBar();
        const qreal travel = height() - thumbRect().height();
        if (travel <= 0)
            return;
        const qreal delta = (event->position().y() - m_dragStartY) / travel * bar->maximum();
        bar->setValue(m_dragStartValue + int(std::lround(delta)));
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        m_dragging = false;
        update();
        m_hideTimer.start();
    }

    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    QRectF thumbRect() const
    {
        const QScrollBar *bar = m_view->verticalScrollBar();
        const qreal total = bar->maximum() + bar->pageStep();
        const qreal length = std::max<qreal>(48, height() * bar->pageStep() / std::max<qreal>(total, 1));
        const qreal travel = height() - length;
        const qreal top = bar->maximum() > 0 ? travel * bar->value() / bar->maximum() : 0;
        return {qreal(stripWidth - 8 - 2), top, 8, length};
    }

    LazyGridView *m_view;
    QTimer m_hideTimer;
    bool m_dragging = false;
    qreal m_dragStartY = 0;
    int m_dragStartValue = 0;
};

LazyGridView::LazyGridView(CreateItem createItem, BindItem bindItem, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_createItem(std::move(createItem))
    , m_bindItem(std::move(bindItem))
    , m_thumb(new ScrollThumb(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(scrollLineStep);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_Hover);
}

LazyGridView::~LazyGridView() = default;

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
    if (m_thumb->isVisible())
        m_thumb->reveal();
}

void LazyGridView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    layoutItems();
}

void LazyGridView::scrollContentsBy(int, int)
{
    layoutItems();
    showThumb();
}

bool LazyGridView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter)
        showThumb();
    return QAbstractScrollArea::viewportEvent(event);
}

void LazyGridView::showThumb()
{
    m_thumb->reveal();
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
    // A hidden view builds nothing: it may not stand in its final place yet.
    if (isVisible() && m_itemCount > 0 && height > 0 && viewport()->height() > 0) {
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
