#pragma once

// A vertically scrolling list or grid that builds only the items in view.
//
// The view holds no data of its own: it knows how many items there are, how
// many columns share its width and how tall a row is. Items are widgets that
// the view makes with createItem and fills with bindItem for an index; only
// the rows in view, plus one row above and one below, have item widgets, and
// a widget that scrolls out is bound again for an item that scrolls in. So a
// list of thousands of items costs no more than a screenful. A hidden view
// builds no items, they are built when it is shown, and keeps those it has
// bound to their indexes (those past the end aside).
//
// Columns share the width equally; a row is as tall as a column is wide
// (square items) unless a row height is given. The scroll bar is an
// OverlayScrollBar: a thin thumb over the right edge while the view scrolls
// or the pointer is over it, which takes no width from the items.
//
// The view itself takes no keyboard focus; its items and their controls
// may. When the focus moves to an item or one of its controls from a
// widget of the view's layer (see below), by Tab, Shift+Tab, an arrow key
// or a click, the view scrolls by the least that shows the whole item,
// which also builds the items beside it, so Tab and Shift+Tab go on
// through the list.
//
// The focus stays with its item: while the view scrolls, the item that
// holds the focus keeps its widget, which stands at its place out of view
// and is not bound to another item. It keeps its widget, too, while the
// focus is away in a way that comes back to it: while no widget has the
// focus (another window is active), and while a widget outside the view's
// layer (its route in a Navigator, or its window outside one) has it, such
// as a sheet, the drawer, a page pushed above or the window's menu strip.
// Focus that comes back from there finds the item where it stands and
// does not scroll the view: the list stays where the user left it, and an
// item out of view keeps the focus out of view, where Return presses it
// and the first key that moves the focus goes on from it. The item is
// free once the focus goes to another item or to another widget of the
// view's layer. The arrow keys move the focus from item to item, to the
// same control of the neighbour, and scroll it into view: Up and Down by a
// row, Left and Right (with more than one column) by an item. Up from the
// first row goes to the nearest Tab stop above the view; at the other edges
// the focus stays.
//
//     auto *list = new toolkit::LazyGridView(
//         [] { return new ResultRow; },
//         [results](QWidget *row, qsizetype index) { static_cast<ResultRow *>(row)->bind(results[index]); });
//     list->setItems(results.size(), 1, 40); // one column of 40-pixel rows
//     grid->setItems(results.size(), 11);    // eleven columns of square tiles

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

namespace toolkit {

class LazyGridView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    using CreateItem = std::function<QWidget *()>;
    using BindItem = std::function<void(QWidget *item, qsizetype index)>;

    LazyGridView(CreateItem createItem, BindItem bindItem, QWidget *parent = nullptr);
    ~LazyGridView() override;

    // Lays the view out for itemCount items in columnCount columns (at least
    // one) of rows rowHeight high, or square when no height is given. Every
    // item in view is bound again, since the data behind the indexes may
    // have changed; the scroll position is kept where it still fits.
    void setItems(qsizetype itemCount, int columnCount, std::optional<qreal> rowHeight = std::nullopt);
    // Binds every item in view again, for data that changed in place.
    void rebindItems();

    qsizetype itemCount() const { return m_itemCount; }
    int columnCount() const { return m_columnCount; }
    qreal rowHeight() const;
    // The item widgets that exist now, in view or just beside it, by index.
    const QHash<qsizetype, QWidget *> &builtItems() const { return m_built; }
    // The geometry of an item, in viewport coordinates.
    QRect itemRect(qsizetype index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateScrollRange();
    void layoutItems();
    // Whether widget lies in the view's layer: its navigator route, or its
    // window outside a navigator.
    bool isInOwnLayer(const QWidget *widget) const;
    // The index of the built item that is or holds widget; -1 for none.
    qsizetype indexOfItemHolding(const QWidget *widget) const;
    // Scrolls by the least that shows the whole item at index.
    void scrollToShow(qsizetype index);
    // Moves the focus from the control focus of an item by an arrow key;
    // false when the key is not one that moves it.
    bool moveFocus(QWidget *focus, int key);
    // Where Up goes from the first row: of the Tab stops above the view, on
    // the line nearest to it, the one whose middle is nearest to from's.
    QWidget *stopAbove(const QWidget *from) const;

    CreateItem m_createItem;
    BindItem m_bindItem;
    qsizetype m_itemCount = 0;
    int m_columnCount = 1;
    std::optional<qreal> m_rowHeight;
    QHash<qsizetype, QWidget *> m_built;
    QList<QWidget *> m_spare;
    // The item that has the focus, or keeps it while it is away; -1 for none.
    qsizetype m_focusItem = -1;
    // Ended before the items go: the focus leaves them as they are deleted.
    QMetaObject::Connection m_focusChanges;
    // The item's control that has the focus, watched for the arrow keys.
    QPointer<QWidget> m_focusedControl;
};

} // namespace toolkit
