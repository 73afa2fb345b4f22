// The main page's side drawer and the favourites screen as a user sees them:
// the set buttons with their two lines, the entries at the drawer's foot, a
// fresh question to the catalogue at every opening, the pages the buttons
// open (over the shipped catalogue, and over answers the test gives by
// hand), and the favourites as a list or a grid.

#include "tests/support/console_lines.h"
#include "tests/support/screens_test_bed.h"
#include "tests/support/widget_testing.h"

#include "app/db.h"
#include "app/model/favorites.h"
#include "app/model/settings.h"
#include "app/ui/drawer.h"
#include "app/ui/favorites_page.h"
#include "app/ui/search_page.h"
#include "app/ui/settings_page.h"
#include "app/ui/uiutil.h"
#include "toolkit/framework/future.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/material/app_bar.h"
#include "toolkit/material/divider.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/lazy_grid_view.h"
#include "toolkit/material/long_press_detector.h"

#include <QPromise>

#include <memory>
#include <stdexcept>

using app::SearchResult;
using namespace Qt::StringLiterals;

namespace {

// Answers to the drawer's question for the set keys, given by the test.
class FakePackageNames
{
public:
    // Each time the drawer asks, the returned callable makes a started promise, appends it to
    // m_calls in order of asking and hands back its future. That future stays unfinished until
    // answer or fail is called with the same index. The callable captures this, so it must not be
    // used after this object is gone.
    app::MyDrawer::PackageNamesQuery query()
    {
        return [this] {
            auto promise = std::make_shared<QPromise<QStringList>>();
            promise->start();
            m_calls.append(promise);
            return promise->future();
        };
    }

    qsizetype calls() const { return m_calls.size(); }

    // call is the index in order of asking, 0 for the first drawer opened in a test. The result is
    // added before finish so the future ends with a value.
    void answer(qsizetype call, const QStringList &names)
    {
        m_calls.at(call)->addResult(names);
        m_calls.at(call)->finish();
    }
    void fail(qsizetype call, const char *message)
    {
        // The waiting side receives the runtime_error with this message; the failed-question test
        // expects the message to reach the console.
        m_calls.at(call)->setException(std::make_exception_ptr(std::runtime_error(message)));
        m_calls.at(call)->finish();
    }

private:
    QList<std::shared_ptr<QPromise<QStringList>>> m_calls;
};

// A page that answers no search and lists no set.
app::SearchPageServices idleServices()
{
    // The first and last services return futures that are already finished; the two search
    // services return default-constructed futures that carry no result.
    return {[] { return QtFuture::makeReadyFuture(); },
            [](const QString &, const QString &) { return QFuture<QList<SearchResult>>(); },
            [](const QString &) { return QFuture<QList<SearchResult>>(); },
            [] {
                return QtFuture::makeReadyFuture();
            }};
}

class DrawerTest : public ScreensTestBed
{
protected:
    toolkit::Navigator *navigator() const { return window()->findChild<toolkit::Navigator *>(); }

    // A plain home page in the window; the drawer or a page goes over it.
    void hostHome() { host(testing_support::colouredPage(Qt::white)); }

    // Opens a drawer over the home page, its set keys asked of m_names.
    QWidget *openDrawer()
    {
        // Each call builds a fresh drawer and query, so m_names.calls() counts the openings in a
        // test.
        QWidget *drawer = app::MyDrawer{}.createState(idleServices(), m_names.query());
        toolkit::unawaited(navigator()->openDrawer(drawer));
        // atRest makes the wait last until the slide has finished, not merely until the drawer is
        // shown.
        EXPECT_TRUE(waitUntil([&] { return drawer->isVisible() && atRest(drawer); }));
        return drawer;
    }

    // The drawer's content, while one is open.
    QWidget *openedDrawer() const
    {
        // The drawer's content is recognised only by being a visible State exactly 304 pixels
        // wide; any other visible State of that width would be taken for it.
        for (QWidget *widget : window()->findChildren<toolkit::State *>())
            if (widget->isVisible() && widget->width() == 304)
                return widget;
        return nullptr;
    }

    static QList<app::PackageButton *> setButtons(const QWidget *drawer)
    {
        return drawer->findChildren<app::PackageButton *>();
    }

    static app::DrawerButton *entry(const QWidget *drawer, const QString &title)
    {
        return withText<app::DrawerButton>(drawer, title);
    }

    static QString appBarTitle(const QWidget *page)
    {
        // A null page or a page without an app bar gives an empty title.
        const auto *bar = page ? page->findChild<toolkit::AppBar *>() : nullptr;
        return bar ? bar->title() : QString();
    }

    // The app bar titled title, shown at rest (at the navigator's left edge).
    toolkit::AppBar *appBarAtRest(const QString &title) const
    {
        // Only a bar whose top-left corner maps to x 0 in the navigator counts, so a page still
        // sliding in is not taken for the one at rest.
        for (toolkit::AppBar *bar : visible<toolkit::AppBar>(window()))
            if (bar->title() == title && bar->mapTo(navigator(), QPoint(0, 0)).x() == 0)
                return bar;
        return nullptr;
    }

    // Clicks button and waits until the drawer has gone and the page of the
    // app bar titled title stands on top; returns that app bar.
    QPointer<toolkit::AppBar> clickAndWaitForPage(QAbstractButton *button, const QString &title)
    {
        testing_support::click(button, button->rect().center());
        // The wait's result is not checked here; callers check the returned pointer, which becomes
        // null if the bar is destroyed.
        waitUntil([&] { return !openedDrawer() && appBarAtRest(title); });
        return appBarAtRest(title);
    }

    // No route is moving or leaving: the top page stands at rest.
    bool settled() const
    {
        const QWidget *top = topPage();
        return top && atRest(top);
    }

    // One per test, so call indices start at 0 with the test's first drawer opening.
    FakePackageNames m_names;
};

TEST_F(DrawerTest, setButtonsShowTheSetKeyVersionCountAndFontSizeInCatalogueOrder)
{
    hostHome();
    QWidget *drawer = openDrawer();
    EXPECT_TRUE(setButtons(drawer).isEmpty()) << "nothing until the catalogue answers";
    m_names.answer(0, {u"MdiIcons"_s, u"FontAwesomeIcons"_s, u"Icons"_s, u"EvilIcons"_s});
    settle();

    struct Expected
    {
        QString firstLine, countLine;
    };
    // The FontAwesomeIcons version is read from packageInfoMap rather than written out. The line
    // for Icons keeps a trailing space and its count line has no size part.
    const QList<Expected> expected = {
        {u"MdiIcons 7.0.7296"_s, u"7296 icons / 1.2 MB"_s},
        {u"FontAwesomeIcons "_s + app::packageInfoMap().find(u"FontAwesomeIcons")->value(u"version").toString(),
         u"2727 icons / 679 KB"_s},
        {u"Icons "_s, u"8825 icons"_s},
        {u"EvilIcons 0.5.0"_s, u"0 icons / 13 KB"_s},
    };
    const QList<app::PackageButton *> buttons = setButtons(drawer);
    ASSERT_EQ(buttons.size(), expected.size());
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(expected[i].firstLine.toStdString());
        EXPECT_TRUE(buttons[i]->isVisible());
        EXPECT_EQ(buttons[i]->firstLine(), expected[i].firstLine);
        EXPECT_EQ(buttons[i]->countLine(), expected[i].countLine);
        EXPECT_EQ(buttons[i]->height(), 53);
        EXPECT_EQ(buttons[i]->width(), 304) << "full width";
        if (i > 0) {
            // With a height of 53 and no gap, each button's top is the previous top plus 53; the
            // third stands 106 below the first.
            EXPECT_EQ(buttons[i]->y(), buttons[i - 1]->y() + 53) << "in list order, one under the other";
        }
    }
}

// The drawer slides in as a picture of itself; sets that arrive while it
// slides show at once, not only once it has come to rest.
TEST_F(DrawerTest, setsThatArriveDuringTheSlideShowDuringTheSlide)
{
    hostHome();
    testing_support::ManualAnimationClock clock;
    QWidget *drawer = app::MyDrawer{}.createState(idleServices(), m_names.query());
    toolkit::unawaited(navigator()->openDrawer(drawer));
    clock.pass(176); // most of the way
    // The picture is taken before the answer, so a different picture after settle shows that the
    // buttons appeared while the slide was still under way.
    const QImage before = window()->grab().toImage();
    m_names.answer(0, {u"MdiIcons"_s, u"Icons"_s});
    settle();
    EXPECT_NE(window()->grab().toImage(), before);
    // Passing 1000 ms ends the slide, after which the two answered sets are counted as buttons.
    clock.pass(1000);
    EXPECT_EQ(setButtons(drawer).size(), 2);
}

TEST_F(DrawerTest, withoutSetsOnlyTheLineAndTheEntriesStandAtTheFoot)
{
    hostHome();
    QWidget *drawer = openDrawer();
    m_names.answer(0, {});
    settle();

    EXPECT_TRUE(setButtons(drawer).isEmpty());
    app::DrawerButton *favorites = entry(drawer, u"Favorites"_s);
    app::DrawerButton *settings = entry(drawer, u"Settings"_s);
    ASSERT_TRUE(favorites && settings);
    // geometry().bottom() is y plus height minus 1, so this puts the Settings entry flush with the
    // drawer's last row.
    EXPECT_EQ(settings->geometry().bottom(), drawer->height() - 1) << "the entries stand at the foot";
    EXPECT_EQ(favorites->geometry().bottom() + 1, settings->y());
    auto *line = drawer->findChild<toolkit::Divider *>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->height(), 1);
    EXPECT_EQ(line->effectiveColor(), QColor(255, 255, 255, 50));
    EXPECT_LT(line->y(), favorites->y());
    // The divider must stand above Favorites and less than 10 pixels above its top.
    EXPECT_GT(line->y(), favorites->y() - 10) << "the gap under the line is a small share of the free height";
    EXPECT_FALSE(showsTextStartingWith(drawer, u"The icon sets"_s));

    // The drawer's surface is the theme's primary colour.
    EXPECT_TRUE(testing_support::near(testing_support::colourAt(drawer, QPoint(150, 100)),
                                      toolkit::Theme::current().primaryColor));
}

TEST_F(DrawerTest, aFailedQuestionIsToldInOneLineUnderTheEntries)
{
    hostHome();
    QWidget *drawer = openDrawer();
    // Created before the failure so that it collects the line with the reason.
    ConsoleLines console;
    m_names.fail(0, "database is locked");
    settle();

    EXPECT_TRUE(setButtons(drawer).isEmpty());
    EXPECT_TRUE(shows(drawer, u"The icon sets could not be loaded."_s));
    EXPECT_TRUE(console.lines().join(u'\n').contains(u"database is locked"_s)) << "the reason on the console";
    const QList<QLabel *> lines = visible<QLabel>(drawer);
    // The message is the only visible label, so the set buttons and entries must not be plain
    // labels.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_GT(lines[0]->y(), entry(drawer, u"Settings"_s)->y()) << "under the entries";
    EXPECT_TRUE(entry(drawer, u"Favorites"_s)->isEnabled()) << "the entries still work";
}

TEST_F(DrawerTest, everyOpeningAsksAgainAndALateAnswerIsDropped)
{
    hostHome();
    openDrawer();
    navigator()->pop();
    ASSERT_TRUE(waitUntil([&] { return !openedDrawer(); }));
    // The first drawer has gone: its answer changes nothing.
    m_names.answer(0, {u"Icons"_s});
    settle();

    QWidget *second = openDrawer();
    // The second opening asked again, making call 1.
    EXPECT_EQ(m_names.calls(), 2);
    EXPECT_TRUE(setButtons(second).isEmpty()) << "the first answer is not the second drawer's";
    m_names.answer(1, {u"MdiIcons"_s, u"Icons"_s});
    settle();
    EXPECT_EQ(setButtons(second).size(), 2);
}

TEST_F(DrawerTest, theEntriesCloseTheDrawerAndPushTheirScreen)
{
    // Stored before the loop so the Favorites screen has one key to show.
    app::Favorites::singleton().add(u"Icons.ten_k"_s);
    hostHome();
    for (const QString &title : {u"Favorites"_s, u"Settings"_s}) {
        SCOPED_TRACE(title.toStdString());
        QWidget *drawer = openDrawer();
        QPointer<toolkit::AppBar> screen = clickAndWaitForPage(entry(drawer, title), title);
        ASSERT_TRUE(screen);
        EXPECT_EQ(navigator()->depth(), 2) << "the home page and the screen; the drawer is closed";
        if (title == u"Favorites") {
            EXPECT_EQ(shownKeys(window()), QStringList{u"Icons.ten_k"_s});
        }
        navigator()->pop();
        // Waiting until the page is destroyed keeps its leftovers out of the next round's searches
        // for a drawer or an app bar.
        ASSERT_TRUE(waitUntil([&] { return screen.isNull(); }));
        EXPECT_FALSE(openedDrawer());
    }
}

// The main page with its drawer over the shipped catalogue; the version
// check, which would ask the maker's server, does nothing.
class DrawerOverCatalogueTest : public DrawerTest
{
protected:
    // Copying the shipped database first lets dbGetPackageNames and dbListPackage answer from the
    // real catalogue.
    DrawerOverCatalogueTest() { await(app::copyDatabaseFromAsset()); }

    QWidget *openMainPage() { return hostMainPage(); }

    static void clickMenu(QWidget *page)
    {
        // The app bar's leading widget is the menu button on the main page.
        QWidget *menu = page->findChild<toolkit::AppBar *>()->leading();
        testing_support::click(menu, menu->rect().center());
    }
};

TEST_F(DrawerOverCatalogueTest, aSetButtonOpensTheWholeSetAndBackShowsTheMainPageUnchanged)
{
    QWidget *mainPage = openMainPage();
    type(mainPage, u"star"_s);
    // The search for "star" must show results before they are recorded, so the comparison after
    // coming back has something to match.
    ASSERT_TRUE(waitUntil([&] { return !shownKeys(mainPage).isEmpty(); }));
    const QStringList before = shownKeys(mainPage);

    clickMenu(mainPage);
    const QStringList setKeys = await(app::dbGetPackageNames());
    // The drawer counts as ready only when it is at rest and shows one button per set key the
    // database returns.
    ASSERT_TRUE(waitUntil([&] {
        return openedDrawer() && atRest(openedDrawer()) && setButtons(openedDrawer()).size() == setKeys.size();
    }));
    QStringList shown;
    for (const app::PackageButton *button : setButtons(openedDrawer()))
        shown << button->packageName();
    EXPECT_EQ(shown, setKeys);

    // Index 1 needs the catalogue to hold at least two sets.
    app::PackageButton *button = setButtons(openedDrawer()).at(1);
    const QString setKey = button->packageName();
    ASSERT_TRUE(clickAndWaitForPage(button, setKey));
    QWidget *setPage = topPage();
    ASSERT_EQ(appBarTitle(setPage), setKey);
    EXPECT_EQ(navigator()->depth(), 2);
    const qsizetype setSize = await(app::dbListPackage(setKey)).size();
    ASSERT_TRUE(waitUntil([&] { return showsResultView(setPage); }));
    const auto *view = visible<app::ResultView>(setPage).value(0);
    ASSERT_TRUE(view);
    // The set page must list exactly as many results as dbListPackage returns for that key, the
    // first of them from that set.
    EXPECT_EQ(view->results().size(), setSize) << "the whole set";
    EXPECT_EQ(view->results().first().packageName, setKey);

    QWidget *back = setPage->findChild<toolkit::AppBar *>()->leading();
    testing_support::click(back, back->rect().center());
    // Back is the set page's leading widget; the wait lasts until only the main page is left and
    // at rest.
    ASSERT_TRUE(waitUntil([&] { return navigator()->depth() == 1 && settled(); }));
    EXPECT_EQ(topPage(), mainPage);
    EXPECT_FALSE(openedDrawer());
    EXPECT_EQ(searchField(mainPage)->text(), u"star"_s);
    EXPECT_EQ(shownKeys(mainPage), before);
}

TEST_F(DrawerOverCatalogueTest, twoOpeningsOfTheMainPagesDrawerMakeTwoDrawers)
{
    QWidget *mainPage = openMainPage();
    clickMenu(mainPage);
    ASSERT_TRUE(waitUntil([&] { return openedDrawer() && !setButtons(openedDrawer()).isEmpty(); }));
    QPointer<QWidget> first = openedDrawer();
    navigator()->pop();
    // The QPointer turns null once the closed drawer's widget is destroyed, which shows that each
    // opening builds its own drawer.
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); })) << "the closed drawer's content is discarded";

    clickMenu(mainPage);
    ASSERT_TRUE(waitUntil([&] { return openedDrawer() && !setButtons(openedDrawer()).isEmpty(); }));
}

class FavoritesPageTest : public DrawerTest
{
protected:
    // Stores keys after the empty first key, as the application would.
    static void store(const QStringList &keys)
    {
        for (const QString &key : keys)
            app::Favorites::singleton().add(key);
    }

    QWidget *openFavorites()
    {
        hostHome();
        // The page is pushed over the plain home page and counts as open only once it is settled
        // on top.
        QWidget *page = app::FavoritesPage{}.createState();
        toolkit::unawaited(app::pushPage(navigator(), page));
        EXPECT_TRUE(waitUntil([&] { return settled() && topPage() == page; }));
        return page;
    }

    static QStringList licenses(const QWidget *page)
    {
        QList<app::LicenseBox *> boxes = visible<app::LicenseBox>(page);
        std::sort(boxes.begin(), boxes.end(),
                  [](auto *a, auto *b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        QStringList texts;
        for (const app::LicenseBox *box : boxes)
            texts << box->license();
        return texts;
    }

    static toolkit::IconButton *toggleButton(const QWidget *page)
    {
        // Takes the first IconButton inside the first LongPressDetector on the page.
        return page->findChild<toolkit::LongPressDetector *>()->findChild<toolkit::IconButton *>();
    }

    static void longPress(QWidget *widget)
    {
        testing_support::press(widget, widget->rect().center());
        // Holding for the long-press timeout plus 100 ms makes the press count as long before the
        // release.
        QTest::qWait(toolkit::LongPressDetector::kLongPressTimeoutMs + 100);
        testing_support::release(widget, widget->rect().center());
        settle();
    }

    static const toolkit::LazyGridView *resultView(const QWidget *page)
    {
        // Null when the page shows no ResultView.
        return visible<app::ResultView>(page).value(0);
    }
};

TEST_F(FavoritesPageTest, showsTheStoredFavouritesWithTheirLicences)
{
    store({u"Icons.ten_k"_s, u"MdiIcons.abTesting"_s});
    // The store holds the keys in order of adding before the page opens.
    ASSERT_EQ(app::Favorites::singleton().favoriteKeys().join(u','), u",Icons.ten_k,MdiIcons.abTesting"_s);
    QWidget *page = openFavorites();

    EXPECT_EQ(appBarTitle(page), u"Favorites"_s);
    EXPECT_EQ(shownKeys(page), (QStringList{u"Icons.ten_k"_s, u"MdiIcons.abTesting"_s}));
    // Licences in screen order: BSD for the Icons row and MIT for the MdiIcons row.
    EXPECT_EQ(licenses(page), (QStringList{u"BSD"_s, u"MIT"_s}));
    EXPECT_FALSE(searchField(page)) << "no search field";
}

TEST_F(FavoritesPageTest, aKeyStoredTwiceShowsOnceAndAnUnknownSetIsSkipped)
{
    // Four stored keys, among them a repeat of Icons.ten_k and a key of a set the catalogue lacks.
    store({u"Icons.ten_k"_s, u"NoSuchIcons.star"_s, u"MdiIcons.abTesting"_s, u"Icons.ten_k"_s});
    const QStringList stored = app::Favorites::singleton().favoriteKeys();
    ConsoleLines console;
    QWidget *page = openFavorites();

    EXPECT_EQ(shownKeys(page), (QStringList{u"Icons.ten_k"_s, u"MdiIcons.abTesting"_s}));
    const QStringList lines = console.lines().filter(u"NoSuchIcons"_s);
    // The unknown key is named in exactly one console line.
    ASSERT_EQ(lines.size(), 1) << console.lines().join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(u"NoSuchIcons.star"_s));
    EXPECT_EQ(app::Favorites::singleton().favoriteKeys(), stored) << "the stored list is left as it was";
}

TEST_F(FavoritesPageTest, withNothingStoredTheListIsEmpty)
{
    QWidget *page = openFavorites();
    ASSERT_TRUE(showsResultView(page));
    // The view is present but holds no items.
    EXPECT_EQ(resultView(page)->itemCount(), 0);
}

TEST_F(FavoritesPageTest, anUnmarkedFavouriteStaysFaintUntilTheNextOpening)
{
    store({u"Icons.ten_k"_s, u"MdiIcons.abTesting"_s});
    QWidget *page = openFavorites();
    QList<app::ResultItem *> rows = visible<app::ResultItem>(page);
    ASSERT_EQ(rows.size(), 2);
    // The row order is not assumed; the row is picked by its key.
    app::ResultItem *tenK = rows[0]->iconKey() == u"Icons.ten_k" ? rows[0] : rows[1];
    testing_support::click(tenK->favoriteButton(), tenK->favoriteButton()->rect().center());
    settle();

    EXPECT_FALSE(app::Favorites::singleton().isFavorite(u"Icons.ten_k"_s));
    EXPECT_EQ(shownKeys(page), (QStringList{u"Icons.ten_k"_s, u"MdiIcons.abTesting"_s})) << "the row stays";
    EXPECT_FALSE(tenK->isFavorite()) << "drawn as no favourite";

    // Marked again from the row: its key goes to the end of the store.
    testing_support::click(tenK->favoriteButton(), tenK->favoriteButton()->rect().center());
    settle();
    navigator()->pop();
    // The QPointer turns null when the first page is destroyed, so the second page is not confused
    // with it.
    QPointer<QWidget> gone = page;
    ASSERT_TRUE(waitUntil([&] { return gone.isNull(); }));
    QWidget *again = app::FavoritesPage{}.createState();
    toolkit::unawaited(app::pushPage(navigator(), again));
    ASSERT_TRUE(waitUntil([&] { return settled() && topPage() == again; }));
    // Removed and added again, Icons.ten_k now follows MdiIcons.abTesting.
    EXPECT_EQ(shownKeys(again), (QStringList{u"MdiIcons.abTesting"_s, u"Icons.ten_k"_s}));
}

TEST_F(FavoritesPageTest, theToggleSwitchesListAndGridAndStoresTheChoice)
{
    store({u"Icons.ten_k"_s});
    QWidget *page = openFavorites();
    toolkit::IconButton *button = toggleButton(page);
    ASSERT_TRUE(button);

    longPress(button);
    EXPECT_FALSE(showsTextStartingWith(window(), u"Select Grid Icon Size:"_s)) << "no sheet in list mode";
    // A long press in list mode neither opens the size sheet nor changes the view.
    EXPECT_EQ(resultView(page)->columnCount(), 1) << "still the list";

    testing_support::click(button, button->rect().center());
    settle();
    // The click switches to the grid and stores the choice, read back here through Settings.
    EXPECT_FALSE(app::Settings::isListView());
    EXPECT_GT(resultView(page)->columnCount(), 1) << "the grid";

    longPress(button);
    EXPECT_TRUE(waitUntil([&] { return shows(window(), u"Select Grid Icon Size:"_s); }));
}

TEST_F(FavoritesPageTest, aNewGridIconSizeRedrawsTheGridOnly)
{
    store({u"Icons.ten_k"_s, u"MdiIcons.abTesting"_s});
    app::Settings::isListView(false);
    QWidget *page = openFavorites();
    // The expected counts equal 800 divided by the size, rounded down: 800 / 70 gives 11 and 800 /
    // 200 gives 4.
    ASSERT_EQ(resultView(page)->columnCount(), 11) << "800 wide at size 70";

    app::Settings::gridViewIconSize(200);
    // The new size shows only after the notifier is fired.
    app::gridIconSizeChanged().notifyListeners();
    settle();
    EXPECT_EQ(resultView(page)->columnCount(), 4);

    // In list mode the page is not built again: its list stays as it was.
    testing_support::click(toggleButton(page), toggleButton(page)->rect().center());
    settle();
    // The list view is kept so the check below can see whether the page was rebuilt.
    const toolkit::LazyGridView *list = resultView(page);
    ASSERT_EQ(list->columnCount(), 1);
    app::Settings::gridViewIconSize(50);
    app::gridIconSizeChanged().notifyListeners();
    settle();
    // The same view object and a single column show the list was left alone.
    EXPECT_EQ(resultView(page), list);
    EXPECT_EQ(list->columnCount(), 1);
}

} // namespace
