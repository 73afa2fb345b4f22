/*
 * ResultView keeps a copy of a screen's records and its open-package option, and its lazy grid
 * base creates items through createItem and binds each to a position through ResultItem::bind.
 * bind copies the record's values and builds again if the item is mounted. build reads the
 * favourites store, refreshes the buttons and the glyph, then hands over to the subclass's
 * showItem. Taps from the ink response or a left release inside the item open the detail sheet
 * with the view's context, list and position.
 */
#include "app/ui/result_view.h"

#include "app/model/favorites.h"
#include "app/ui/gridview.h"
#include "app/ui/my_icon.h"
#include "app/ui/uiutil.h"
#include "toolkit/framework/child_widgets.h"
#include "toolkit/framework/future.h"
#include "toolkit/framework/provider.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/ink.h"

#include <QMouseEvent>

namespace app {

// The bind callback casts every item to ResultItem, so createItem must make ResultItem subclasses.
ResultView::ResultView(QWidget *context, CreateItem createItem)
    : toolkit::LazyGridView(std::move(createItem),
                            [](QWidget *item, qsizetype position) { static_cast<ResultItem *>(item)->bind(position); })
    , m_context(context)
{}

void ResultView::setResults(const QList<SearchResult> &results, bool showOpenPackage)
{
    m_results = results;
    m_showOpenPackage = showOpenPackage;
}

ResultItem::ResultItem(ResultView *view)
    : m_view(view)
    , m_glyph(new MyIcon(nullptr, 0, this))
    , m_ink(new toolkit::InkResponse(this))
    , m_favoriteButton(new toolkit::IconButton(nullptr, this))
    , m_copyButton(new toolkit::IconButton(nullptr, this))
{
    setAttribute(Qt::WA_Hover);
    // Mouse events pass through the glyph, so a press on it reaches the item itself.
    m_glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_favoriteButton, &QAbstractButton::clicked, this, [this] {
        Favorites *store = toolkit::Provider<Favorites>::read(this);
        // The state at the moment of the tap, not the one of the last build:
        // a second tap before the rebuild must not add the key twice.
        toggleResultFavorite(*store, m_iconKey, store->isFavorite(m_iconKey));
    });
    connect(m_copyButton, &QAbstractButton::clicked, this,
            [this] { toolkit::unawaited(copyResultSnippet(this, m_setKey, m_iconName)); });
    connect(m_ink, &toolkit::InkResponse::activated, this, &ResultItem::openSheet);
}

void ResultItem::bind(qsizetype position)
{
    const SearchResult &record = m_view->results().at(position);
    m_position = position;
    m_setKey = record.packageName;
    m_iconName = record.icon;
    // For example, packageName "Icons" and icon "search" give "Icons.search", the key looked up in
    // iconIndex() and in the favourites store.
    m_iconKey = record.packageName + u'.' + record.icon;
    if (mounted())
        build();
}

void ResultItem::build()
{
    // A spare item (one that scrolled away or whose record is gone from a
    // shorter list) keeps its last position until it is bound again; the
    // store's notifications still rebuild it.
    if (m_position < 0 || m_position >= m_view->results().size())
        return;
    m_isFavorite = toolkit::Provider<Favorites>::of(this)->isFavorite(m_iconKey);
    if (buttonsShown()) {
        showGlyphIcon(m_favoriteButton, favoriteIcon(m_isFavorite));
        const auto bodyLarge = toolkit::Theme::current().textTheme.bodyLarge.color.value_or(Qt::black);
        // The copy glyph takes the bodyLarge colour at alpha 50, or black when the theme gives
        // none.
        showGlyphIcon(m_copyButton, {iconIndex().find(u"Icons.content_copy"), toolkit::withAlpha(bodyLarge, 50)});
    }
    // A key without a glyph gives nullptr here, so the view draws the missing-glyph marker.
    m_glyph->setGlyph(iconIndex().find(m_iconKey), glyphSize());
    showItem();
    update();
}

void ResultItem::showInIconColor(QWidget *view)
{
    const QColor color = toolkit::Theme::current().iconColor;
    if (view->palette().color(QPalette::WindowText) != color)
        toolkit::setContentColor(view, color);
}

void ResultItem::mouseReleaseEvent(QMouseEvent *event)
{
    toolkit::State::mouseReleaseEvent(event);
    // Only a release inside the item counts, so dragging off it before letting go opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openSheet();
}

void ResultItem::openSheet()
{
    // m_context is a QPointer, so once the screen's widget is deleted a tap does nothing.
    if (m_view->context())
        openResultSheet(m_view->context(), m_view->results(), m_position, m_view->showOpenPackage());
}

} // namespace app
