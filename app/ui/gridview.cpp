/*
 * Draws the grid of results. ResultGridView derives a GridGeometry from its window's width and the
 * grid icon size when results are shown and again on each resize. It re-lays its items only when
 * that geometry differs. Tiles read the geometry through the grid at every binding, placement and
 * paint. Each tile paints a cached card pixmap, then the ink and focus ring over the card's shape,
 * then the name and set key where the geometry shows names. Its heart and copy buttons, or a small
 * heart instead, are shown by the geometry. The three shared item actions pass on to the sheet,
 * the clipboard and the favourites store.
 */
#include "app/ui/gridview.h"

#include "app/model/favorites.h"
#include "app/model/settings.h"
#include "app/ui/bottomsheet.h"
#include "app/ui/my_icon.h"
#include "app/ui/result_view.h"
#include "app/ui/uiutil.h"
#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/future.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/card.h"
#include "toolkit/material/elevation.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/ink.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace app {

namespace {

constexpr qreal cardMargin = toolkit::Card::kMargin;
constexpr qreal cardRadius = toolkit::Card::kRadius;
// How far the card's shadows reach beyond it, in logical pixels.
constexpr int shadowReach = 6;

// The standard card (the look of toolkit::Card) with its shadow, drawn once
// per size, colour and pixel ratio and kept in the pixmap cache, then
// copied by every tile: a grid repaints a screenful of tiles at every step.
QPixmap cardPixmap(QSize cardSize, const QColor &color, qreal pixelRatio)
{
    // The key holds every input of the drawing, so tiles of equal size, colour and ratio share one
    // pixmap, and a change in any of them draws a new one.
    const QString key = QStringLiteral("glyphhound-card:%1x%2:%3:%4")
                            .arg(cardSize.width())
                            .arg(cardSize.height())
                            .arg(color.rgba())
                            .arg(pixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    // The shadow margin is added on each side: a 100×100 card gives a 112×112 logical image,
    // 224×224 device pixels at ratio 2.
    const QSize logical = cardSize + QSize(2 * shadowReach, 2 * shadowReach);
    QImage image(logical * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card(shadowReach, shadowReach, cardSize.width(), cardSize.height());
        toolkit::paintShadows(painter, card, cardRadius, toolkit::elevationShadows(1));
        QPainterPath shape;
        shape.addRoundedRect(card, cardRadius, cardRadius);
        painter.fillPath(shape, color);
    }
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// The tile's text line: one line centred across the card, cut with an
// ellipsis, with its line box's bottom edge at bottom.
void drawLine(QPainter &painter, const toolkit::TextStyle &style, const QString &text, const QRectF &card, qreal bottom)
{
    const QFont font = style.font();
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, card.width());
    const qreal lineHeight = style.lineHeight();
    // The line box spans bottom minus lineHeight to bottom, with the text's ascent-plus-descent
    // centred in it. With lineHeight 20, ascent 14 and descent 4, the baseline is 1 + 14 = 15
    // below the box top.
    const qreal baseline = bottom - lineHeight + (lineHeight - metrics.ascent() - metrics.descent()) / 2
        + metrics.ascent();
    // Centring uses the width of the elided text, not the full text.
    const qreal left = card.left() + (card.width() - metrics.horizontalAdvance(shown)) / 2;
    painter.setFont(font);
    painter.setPen(style.color.value_or(Qt::black));
    painter.drawText(QPointF(left, baseline), shown);
}

class ResultGridView;

class GridTile : public ResultItem
{
    Q_OBJECT

public:
    GridTile(ResultGridView *grid);

protected:
    void showItem() override;
    qreal glyphSize() const override;
    bool buttonsShown() const override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The card is the tile inset by cardMargin on all four sides; buttons and shadow may reach
    // into that margin.
    QRectF cardRect() const { return QRectF(rect()).adjusted(cardMargin, cardMargin, -cardMargin, -cardMargin); }
    void placeChildren();

    ResultGridView *m_grid;
    MyIcon *m_smallHeart;
};

class ResultGridView : public ResultView
{
    Q_OBJECT

public:
    explicit ResultGridView(QWidget *context)
        : ResultView(context, [this] { return new GridTile(this); })
    {}

    void showResults(const QList<SearchResult> &results, bool showOpenPackage)
    {
        setResults(results, showOpenPackage);
        // The geometry is stored before setItems is given its column count, because tiles read it
        // back through tileGeometry.
        m_geometry = currentGeometry();
        setItems(results.size(), m_geometry.columnCount);
    }

    const GridGeometry &tileGeometry() const { return m_geometry; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        ResultView::resizeEvent(event);
        // A resize that leaves the window's width and the preference unchanged, such as a change
        // of height only, yields the same geometry and skips re-laying the items.
        const GridGeometry geometry = currentGeometry();
        if (geometry != m_geometry) {
            m_geometry = geometry;
            setItems(results().size(), m_geometry.columnCount);
        }
    }

private:
    GridGeometry currentGeometry() const
    {
        // The geometry follows the context's window, or the grid's own window when there is no
        // context.
        const QWidget *screen = context() ? context() : this;
        return app::gridGeometry(screen->window()->width(), Settings::gridViewIconSize());
    }

    // A placeholder for width 0, which gives one column; showResults replaces it before any items
    // exist.
    GridGeometry m_geometry = app::gridGeometry(0, 70);
};

GridTile::GridTile(ResultGridView *grid)
    : ResultItem(grid)
    , m_grid(grid)
    , m_smallHeart(new MyIcon(iconIndex().find(u"Icons.favorite"), 15, this))
{
    // The small heart only marks the tile, so clicks pass through to the tile under it.
    m_smallHeart->setAttribute(Qt::WA_TransparentForMouseEvents);
    toolkit::setContentColor(m_smallHeart, QColor(0xF4, 0x43, 0x36));
}

qreal GridTile::glyphSize() const
{
    return m_grid->tileGeometry().glyphSize;
}

bool GridTile::buttonsShown() const
{
    return m_grid->tileGeometry().buttonsShown;
}

void GridTile::showItem()
{
    const GridGeometry &geometry = m_grid->tileGeometry();
    showInIconColor(glyphView());
    favoriteButton()->setVisible(geometry.buttonsShown);
    copyButton()->setVisible(geometry.buttonsShown);
    // The small heart stands in for the heart button only when buttons are hidden and the icon is
    // a favourite.
    m_smallHeart->setVisible(!geometry.buttonsShown && isFavorite());
    placeChildren();
}

void GridTile::resizeEvent(QResizeEvent *event)
{
    ResultItem::resizeEvent(event);
    placeChildren();
}

void GridTile::placeChildren()
{
    const GridGeometry &geometry = m_grid->tileGeometry();
    const QRectF card = cardRect();
    glyphView()->placeIn(card.adjusted(0, geometry.glyphTopInset, 0, -geometry.glyphBottomInset).toAlignedRect());
    const QSize button = favoriteButton()->sizeHint();
    // Both buttons overhang the card's top corners by 5 pixels; the copy button is placed with the
    // heart button's size hint.
    favoriteButton()->setGeometry(QRect(QPoint(qRound(card.left() - 5), qRound(card.top() - 5)), button));
    copyButton()->setGeometry(QRect(QPoint(qRound(card.right() + 5 - button.width()), qRound(card.top() - 5)), button));
    m_smallHeart->setGeometry(QRect(QPoint(qRound(card.left() + 3), qRound(card.top() + 3)), m_smallHeart->sizeHint()));
}

void GridTile::paintEvent(QPaintEvent *)
{
    const toolkit::ThemeData &theme = toolkit::Theme::current();
    const QRectF card = cardRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card size is rounded to whole pixels so that tiles of one grid hit the same cache key.
    const QPixmap pixmap = cardPixmap(card.size().toSize(), theme.colorScheme.surfaceContainerLow, devicePixelRatioF());
    // The pixmap includes the shadow margin, so it is drawn shadowReach up and left of the card.
    painter.drawPixmap(card.topLeft() - QPointF(shadowReach, shadowReach), pixmap);

    QPainterPath shape;
    shape.addRoundedRect(card, cardRadius, cardRadius);
    ink()->paint(painter, shape, toolkit::InkColors::fromTheme(theme));
    ink()->paintFocusRing(painter, shape, toolkit::focusRingColor(theme, theme.colorScheme.surfaceContainerLow));

    if (m_grid->tileGeometry().namesShown) {
        // The name line ends 20 above the card's bottom and the set-key line ends 3 above it.
        drawLine(painter, theme.textTheme.bodyMedium, iconName(), card, card.bottom() - 20);
        drawLine(painter, theme.textTheme.bodyLarge, setKey(), card, card.bottom() - 3);
    }
}

} // namespace

GridGeometry gridGeometry(qreal windowWidth, qint64 gridIconSize)
{
    GridGeometry geometry{};
    // std::round rounds halves away from zero: 875 / 70 = 12.5 gives 13.
    // A window narrower than half a tile still gets one column.
    geometry.columnCount = std::max(1, int(std::round(windowWidth / qreal(gridIconSize))));
    // With width 875 and size 70 there are 13 columns, a cell of about 67.3 and a glyph of 0.6
    // times that, about 40.4, with neither names nor buttons. With size 140 there are 6 columns
    // (6.25 rounded), a cell of about 145.8 and a glyph of about 58.3, with insets 10 and 20.
    geometry.cellSize = windowWidth / geometry.columnCount;
    qreal factor = 0.6;
    switch (gridIconSize) {
    case 100:
        factor = 0.45;
        geometry.glyphTopInset = 20;
        geometry.glyphBottomInset = 5;
        break;
    case 140:
        factor = 0.4;
        geometry.glyphTopInset = 10;
        geometry.glyphBottomInset = 20;
        break;
    case 200:
        factor = 0.45;
        geometry.glyphTopInset = 20;
        geometry.glyphBottomInset = 30;
        break;
    default:
        break;
    }
    geometry.glyphSize = geometry.cellSize * factor;
    geometry.namesShown = gridIconSize >= 120;
    // Size 100 shows buttons without names; names need 120, so any size from 120 up shows both.
    geometry.buttonsShown = gridIconSize >= 100;
    return geometry;
}

QWidget *buildGridView(QWidget *context, const QList<SearchResult> &results, bool showOpenPackage, QWidget *previous)
{
    // qobject_cast yields null for a null previous or for a list view, and a new grid is made
    // then.
    auto *grid = qobject_cast<ResultGridView *>(previous);
    if (!grid)
        grid = new ResultGridView(context);
    grid->showResults(results, showOpenPackage);
    return grid;
}

void openResultSheet(QWidget *context, const QList<SearchResult> &results, qsizetype position, bool showOpenPackage)
{
    // The position must index results. The sheet's future goes to toolkit::unawaited and is not
    // returned to the caller.
    toolkit::unawaited(showSearchBottomSheet(context, results.at(position), showOpenPackage));
}

QFuture<void> copyResultSnippet(QWidget *itemContext, const QString &setKey, const QString &iconName)
{
    return copyToClipboard(itemContext, setKey, iconName);
}

void toggleResultFavorite(Favorites &store, const QString &iconKey, bool isFavorite)
{
    // isFavorite is the state before the click, so a favourite is removed and any other icon is
    // added.
    if (isFavorite)
        store.remove(iconKey);
    else
        store.add(iconKey);
}

} // namespace app

#include "gridview.moc"
