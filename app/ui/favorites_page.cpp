/*
 * Builds the favourites screen's state. At initState it reads the stored keys into records once,
 * subscribes to grid-size changes, reads the list/grid preference and makes the scaffold with its
 * app bar. Each build sets the toggle's glyph for the current mode and asks the list or grid
 * builder for the body, passing the previous view so that a builder of the same mode updates it in
 * place. A view of the other mode comes back as a new widget and replaces the body. The toggle
 * flips the mode through setState and then stores it; a long press opens the grid-size sheet only
 * in grid mode.
 */
#include "app/ui/favorites_page.h"

#include "app/icon_index.h"
#include "app/model/favorites.h"
#include "app/model/searchresult.h"
#include "app/model/settings.h"
#include "app/ui/gridview.h"
#include "app/ui/listview.h"
#include "app/ui/my_icon.h"
#include "app/ui/search_page.h"
#include "app/ui/settings_page.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/framework/single_child.h"
#include "toolkit/framework/state.h"
#include "toolkit/material/app_bar.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/long_press_detector.h"

#include <QDebug>

namespace app {

namespace {

const IconGlyph *glyphOf(QStringView iconKey)
{
    return iconIndex().find(iconKey);
}

class FavoritesPageState : public toolkit::State
{
    Q_OBJECT

protected:
    void initState() override
    {
        loadFavorites();
        // Every grid-size change reaches this listener; onGridIconSizeChanged ignores those that
        // come while the list is shown.
        gridIconSizeChanged().addListener(this, [this] { onGridIconSizeChanged(); });
        m_isListView = Settings::isListView();
        // Must come before the first build, which dereferences m_toggle and m_scaffold.
        makeViews();
    }

    void build() override
    {
        static_cast<MyIcon *>(m_toggle->iconWidget())
            ->setGlyph(glyphOf(m_isListView ? u"Icons.format_list_bulleted" : u"Icons.view_module"), 24);
        // The builder reuses m_resultView only if it is a view of its own kind; after a toggle it
        // gets the other kind and makes a new widget.
        QWidget *view = m_isListView ? buildListView(this, m_items, true, m_resultView)
                                     : buildGridView(this, m_items, true, m_resultView);
        if (view != m_resultView) {
            m_resultView = view;
            m_scaffold->setBody(view); // deletes the view of the other mode
        }
    }

private:
    // One record per stored key, in the store's order, read without
    // listening. The empty key of an empty store is skipped; so is a key of a
    // set the registry lacks, which would otherwise cost every other
    // favourite its screen.
    void loadFavorites()
    {
        for (const QString &key : Favorites::singleton().favoriteKeys()) {
            if (key.isEmpty())
                continue;
            // The set key is the first dot-separated section and the name is the last:
            // "Set.sub.star" gives "Set" and "star".
            const QString setKey = key.section(u'.', 0, 0);
            const IconSetInfo *info = packageInfoMap().find(setKey);
            if (!info) {
                qWarning().noquote() << "favorite skipped, no icon set" << setKey << "for" << key;
                continue;
            }
            // Record fields in order: set key, icon name, and the registry's "license" value as
            // text.
            m_items.append({setKey, key.section(u'.', -1), info->value(u"license").toString()});
        }
    }

    void makeViews()
    {
        auto *appBar = new toolkit::AppBar;
        appBar->setTitle(QStringLiteral("Favorites"));
        auto *back = new toolkit::IconButton(new MyIcon(glyphOf(u"Icons.arrow_back"), 24));
        connect(back, &QAbstractButton::clicked, this, [this] { toolkit::Navigator::of(this)->pop(); });
        appBar->setLeading(back);
        m_toggle = new toolkit::IconButton(new MyIcon(nullptr, 24));
        auto *detector = new toolkit::LongPressDetector(m_toggle);
        connect(m_toggle, &QAbstractButton::clicked, this, [this] { toggleListView(); });
        connect(detector, &toolkit::LongPressDetector::longPressed, this, [this] { onToggleLongPress(); });
        appBar->setActions({detector});

        m_scaffold = new toolkit::Scaffold;
        m_scaffold->setAppBar(appBar);
        toolkit::setSoleChild(this, m_scaffold);
    }

    void toggleListView()
    {
        // The state flips first, so the preference below is written with the new mode.
        setState([this] { m_isListView = !m_isListView; });
        Settings::isListView(m_isListView);
    }

    void onToggleLongPress()
    {
        if (!m_isListView)
            selectGridSize(this);
    }

    void onGridIconSizeChanged()
    {
        if (!m_isListView)
            setState();
    }

    // Only a placeholder; initState overwrites it from the preference.
    bool m_isListView = true;
    QList<SearchResult> m_items;

    toolkit::IconButton *m_toggle = nullptr;
    toolkit::Scaffold *m_scaffold = nullptr;
    QWidget *m_resultView = nullptr;
};

} // namespace

toolkit::State *FavoritesPage::createState() const
{
    return new FavoritesPageState;
}

} // namespace app

#include "favorites_page.moc"
