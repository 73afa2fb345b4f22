#include "app/ui/gridview.h"

#include "app/model/favorites.h"
#include "app/model/settings.h"
#include "app/ui/my_icon.h"
#include "app/ui/result_view.h"
#include "app/util/uiutil.h"
#include "toolkit/content_color.h"
#include "toolkit/icon_button.h"
#include "toolkit/ink.h"
#include "toolkit/theme_data.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

// Qt's own blur, which its drop-shadow effect draws with.
Q_DECL_IMPORT void qt_blurImage(QImage &blurImage, qreal radius, bool quality, int transposed = 0);

namespace app {

namespace {

// The standard card: 4 of margin, corners of radius 12, the colour of the
// scheme's lowest raised surface, and the shadow of elevation 1.
constexpr qreal cardMargin = 4;
constexpr qreal cardRadius = 12;

struct BoxShadow
{
    QPointF offset;
    qreal blurRadius;
    qreal spread;
    QRgb color;
};

// The three shadows that approximate elevation 1.
constexpr BoxShadow elevationOneShadows[] = {
    {{0, 2}, 1, -1, 0x33000000},
    {{0, 1}, 1, 0, 0x24000000},
    {{0, 1}, 3, 0, 0x1F000000},
};

// How far the shadows reach beyond the card, in logical pixels.
constexpr int shadowReach = 4;

// The card with its shadow, drawn once per size, colour and pixel ratio and
// then copied by every tile.
QPixmap cardPixmap(QSize cardSize, const QColor &color, qreal pixelRatio)
{
    static QHash<QString, QPixmap> cache;
    const QString key =
        QStringLiteral("%1x%2:%3:%4").arg(cardSize.width()).arg(cardSize.height()).arg(color.rgba()).arg(pixelRatio);
    if (const auto it = cache.constFind(key); it != cache.cend())
        return it.value();

    const QSize logical = cardSize + QSize(2 * shadowReach, 2 * shadowReach);
    QImage image(logical * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    const QRectF card(shadowReach, shadowReach, cardSize.width(), cardSize.height());
    for (const BoxShadow &shadow : elevationOneShadows) {
        QImage layer(image.size(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(pixelRatio);
        layer.fill(Qt::transparent);
        {
            QPainter painter(&layer);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(shadow.color));
            const QRectF box =
                card.translated(shadow.offset).adjusted(-shadow.spread, -shadow.spread, shadow.spread, shadow.spread);
            painter.drawRoundedRect(box, cardRadius + shadow.spread, cardRadius + shadow.spread);
        }
        qt_blurImage(layer, shadow.blurRadius * pixelRatio * 2, true);
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), layer);
    }
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(card, cardRadius, cardRadius);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    cache.insert(key, pixmap);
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
    const qreal baseline = bottom - lineHeight + (lineHeight - metrics.ascent() - metrics.descent()) / 2
        + metrics.ascent();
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
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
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
        m_geometry = currentGeometry();
        setItems(results.size(), m_geometry.columnCount);
    }

    const GridGeometry &tileGeometry() const { return m_geometry; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        ResultView::resizeEvent(event);
        const GridGeometry geometry = currentGeometry();
        if (geometry != m_geometry) {
            m_geometry = geometry;
            setItems(results().size(), m_geometry.columnCount);
        }
    }

private:
    GridGeometry currentGeometry() const
    {
        const QWidget *screen = context() ? context() : this;
        return app::gridGeometry(screen->window()->width(), Settings::gridViewIconSize());
    }

    GridGeometry m_geometry = app::gridGeometry(0, 70);
};

GridTile::GridTile(ResultGridView *grid)
    : ResultItem(grid)
    , m_grid(grid)
    , m_smallHeart(new MyIcon(iconIndex().find(u"Icons.favorite"), 15, this))
{
    m_smallHeart->setAttribute(Qt::WA_TransparentForMouseEvents);
    toolkit::setContentColor(m_smallHeart, QColor(0xF4, 0x43, 0x36));
}

void GridTile::showItem()
{
    const GridGeometry &geometry = m_grid->tileGeometry();
    glyphView()->setGlyph(glyphView()->glyph(), geometry.glyphSize);
    toolkit::setContentColor(glyphView(), toolkit::Theme::current().iconColor);
    favoriteButton()->setVisible(geometry.buttonsShown);
    copyButton()->setVisible(geometry.buttonsShown);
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
    glyphView()->setGeometry(card.adjusted(0, geometry.glyphTopInset, 0, -geometry.glyphBottomInset).toAlignedRect());
    const QSize button = favoriteButton()->sizeHint();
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
    const QPixmap pixmap = cardPixmap(card.size().toSize(), theme.colorScheme.surfaceContainerLow, devicePixelRatioF());
    painter.drawPixmap(card.topLeft() - QPointF(shadowReach, shadowReach), pixmap);

    QPainterPath shape;
    shape.addRoundedRect(card, cardRadius, cardRadius);
    ink()->paint(painter, shape, toolkit::InkColors::fromTheme(theme));

    if (m_grid->tileGeometry().namesShown) {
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
    geometry.buttonsShown = gridIconSize >= 100;
    return geometry;
}

QWidget *buildGridView(QWidget *context, const QList<SearchResult> &results, bool showOpenPackage, QWidget *previous)
{
    auto *grid = qobject_cast<ResultGridView *>(previous);
    if (!grid)
        grid = new ResultGridView(context);
    grid->showResults(results, showOpenPackage);
    return grid;
}

void openResultSheet(QWidget *, const QList<SearchResult> &, qsizetype, bool)
{
    // The icon detail sheet opens here; until it exists a tap opens nothing.
}

QFuture<void> copyResultSnippet(QWidget *itemContext, const QString &setKey, const QString &iconName)
{
    return copyToClipboard(itemContext, setKey, iconName);
}

void toggleResultFavorite(Favorites &store, const QString &iconKey, bool isFavorite)
{
    if (isFavorite)
        store.remove(iconKey);
    else
        store.add(iconKey);
}

} // namespace app

#include "gridview.moc"
