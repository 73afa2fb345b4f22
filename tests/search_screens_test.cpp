// The search screens as a user sees them, over a catalogue whose answers the
// test gives by hand: the search as the user types, the three kinds of page,
// the word page's clear button, failures, the list rows and grid tiles, the
// heart and the copy button, the grid-size sheet and the theme switch.

#include "tests/support/blocked_directory.h"
#include "tests/support/console_lines.h"
#include "tests/support/icon_rendering.h"
#include "tests/support/screens_test_bed.h"
#include "tests/support/widget_testing.h"

#include "app/main.h"
#include "app/ui/favorites_page.h"
#include "app/ui/gridview.h"
#include "app/ui/listview.h"
#include "app/ui/my_icon.h"
#include "app/ui/search_page.h"
#include "app/ui/settings_page.h"
#include "app/ui/uiutil.h"
#include "app/ui/update_notice.h"
#include "toolkit/framework/theme_switcher.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/lazy_grid_view.h"
#include "toolkit/material/long_press_detector.h"
#include "toolkit/material/text_button.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QPromise>
#include <QSignalSpy>

#include <optional>
#include <stdexcept>

using app::SearchResult;

namespace {

using ResultList = QList<SearchResult>;

// A catalogue whose futures the test settles by hand, in any order.
class FakeCatalogue
{
public:
    // One recorded search or listing, kept in call order. A search stores its query text and the
    // set it is limited to; a listing stores the package name in both fields, because `record` is
    // handed the name twice.
    struct Call
    {
        QString argument;
        QString packageName;
        // `QPromise` is move-only, so the call holds it through a `shared_ptr`. That keeps `Call`
        // copyable for `QList`, and lets a const `Call` returned by `search()` or `listings()`
        // still settle its promise.
        std::shared_ptr<QPromise<ResultList>> promise;

        // Adds the list as the future's one result and then finishes, so the page sees a ready
        // future. Tests call `settle()` afterwards so the page can react before they check what it
        // shows.
        void answer(const ResultList &results) const
        {
            promise->addResult(results);
            promise->finish();
        }
        // The exception is set before `finish()`, so the page's future ends failed and the message
        // reaches it. The pages show it after their own prefix, such as "The search failed: ".
        void fail(const char *message) const
        {
            promise->setException(std::make_exception_ptr(std::runtime_error(message)));
            promise->finish();
        }
    };

    // The four callables are, in order: the install, a search by text and set, a listing of one
    // set, and one whose future is already done. Each install request returns the future of the
    // same promise, so every page built from this catalogue waits on one install. Each search or
    // listing request records a new `Call`. The callables capture `this` and use it when the page
    // calls them.
    app::SearchPageServices services()
    {
        return {
            [this] { return m_install->future(); },
            [this](const QString &query, const QString &packageName) { return record(m_searches, query, packageName); },
            [this](const QString &packageName) { return record(m_listings, packageName, packageName); },
            [] {
                return QtFuture::makeReadyFuture();
            }};
    }

    // Finishing without an exception makes every future handed out for the install complete at
    // once, including those of pages opened earlier.
    void finishInstall() { m_install->finish(); }
    void failInstall(const char *message)
    {
        m_install->setException(std::make_exception_ptr(std::runtime_error(message)));
        m_install->finish();
    }

    // Repeated texts appear once per call, and nothing is merged. Tests compare this list to see
    // which keystrokes reached the catalogue and how many searches ran.
    QStringList queries() const
    {
        QStringList texts;
        for (const Call &call : m_searches)
            texts << call.argument;
        return texts;
    }
    // The index counts searches from 0 in the order they were made. The reference points into
    // `m_searches`, so use it before the page records another search.
    const Call &search(qsizetype index) const { return m_searches.at(index); }
    const QList<Call> &listings() const { return m_listings; }

private:
    // The same code serves searches and listings: the caller picks the list to append to. The
    // promise is started before its future is returned, so the future reports as running until the
    // test answers or fails it.
    static QFuture<ResultList> record(QList<Call> &calls, const QString &argument, const QString &packageName)
    {
        auto promise = std::make_shared<QPromise<ResultList>>();
        promise->start();
        calls.append({argument, packageName, promise});
        return promise->future();
    }

    // Made once per catalogue by a lambda that runs immediately. The promise is started here, so
    // any page that asks for the install shows it in progress until `finishInstall` or
    // `failInstall` runs.
    std::shared_ptr<QPromise<void>> m_install = [] {
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        return promise;
    }();
    // Searches in the order the page made them; `search(i)` and `queries()` read this list.
    QList<Call> m_searches;
    QList<Call> m_listings;
};

// The fields are filled in the order set key, icon name, licence, and `keysOf` joins the first
// two. For example, `icon("arrowLeft", "MdiIcons", "MIT")` gives the key "MdiIcons.arrowLeft". The
// defaults give a BSD icon in the "Icons" set. The strings are read as Latin-1.
SearchResult icon(const char *name, const char *setKey = "Icons", const char *license = "BSD")
{
    return {QString::fromLatin1(setKey), QString::fromLatin1(name), QString::fromLatin1(license)};
}

// Counts the paint events that a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    // `bool` converts to 0 or 1, so only `QEvent::Paint` raises the count. Returning false lets
    // the widget still receive and handle every event.
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_count += event->type() == QEvent::Paint;
        return false;
    }

private:
    int m_count = 0;
};

// Builds keys in the same "set.name" form, and the same order, that `shownKeys` returns for a
// page. This lets a whole answer be compared with what the page lists.
QStringList keysOf(const ResultList &results)
{
    QStringList keys;
    for (const SearchResult &result : results)
        keys << result.packageName + u'.' + result.icon;
    return keys;
}

class SearchScreensTest : public ScreensTestBed
{
protected:
    // Every page opened this way shares the fixture's one catalogue. The install and any search
    // the page makes are therefore settled through `m_catalogue`.
    QWidget *openPage(app::SearchPage page) { return host(page.createState(m_catalogue.services())); }

    // Finishing the install and settling takes the main page past its spinner to the empty field
    // and the help panel. Because the install future is shared, any page opened afterwards sees
    // the install already done.
    QWidget *openInstalledMainPage()
    {
        QWidget *page = openPage({.title = QStringLiteral("Glyphhound for Flutter")});
        m_catalogue.finishInstall();
        settle();
        return page;
    }

    FakeCatalogue m_catalogue;
};

TEST_F(SearchScreensTest, MainPageShowsTheSpinnerUntilTheCatalogueIsInstalledThenTheHelpPanel)
{
    // Until `finishInstall` runs, the install future stays running. The checks up to it therefore
    // see the loading state only.
    QWidget *page = openPage({.title = QStringLiteral("Glyphhound for Flutter")});
    EXPECT_TRUE(showsSpinner(page));
    EXPECT_FALSE(searchField(page));
    EXPECT_FALSE(showsHelp(page));
    m_catalogue.finishInstall();
    settle();
    EXPECT_FALSE(showsSpinner(page));
    ASSERT_TRUE(searchField(page));
    EXPECT_TRUE(searchField(page)->text().isEmpty());
    EXPECT_TRUE(showsHelp(page));
}

TEST_F(SearchScreensTest, SearchesFromTwoCodeUnitsWithTheRawText)
{
    QWidget *page = openInstalledMainPage();

    // A single code unit never reaches the catalogue. The page clears to an empty result view
    // without searching.
    type(page, QStringLiteral("a"));
    EXPECT_TRUE(m_catalogue.queries().isEmpty());
    EXPECT_TRUE(showsResultView(page)) << "one character shows an empty result view, not the help panel";
    EXPECT_FALSE(showsHelp(page));
    EXPECT_TRUE(shownKeys(page).isEmpty());

    // With "ab" the field reaches two code units, so the first query is recorded with the whole
    // text.
    type(page, QStringLiteral("b"));
    ASSERT_EQ(m_catalogue.queries(), QStringList{"ab"});
    // The main page is not limited to a set, so the package name it passes compares equal to an
    // empty string.
    EXPECT_EQ(m_catalogue.search(0).packageName, QString()) << "the main page searches every set";
    m_catalogue.search(0).answer({icon("abc"), icon("tab")});
    settle();
    // Rows follow the answer's order, which is the order the results were given to `answer`.
    EXPECT_EQ(shownKeys(page), QStringList({"Icons.abc", "Icons.tab"}));

    // Deleting back to empty shows the help panel again.
    QTest::keyClick(searchField(page), Qt::Key_Backspace);
    // The second Backspace empties the field; zero code units brings back the help panel, not an
    // empty result view.
    QTest::keyClick(searchField(page), Qt::Key_Backspace);
    settle();
    EXPECT_TRUE(showsHelp(page));

    // Two spaces, and one character outside the Basic Multilingual Plane,
    // are two code units: both are searched as they stand.
    type(page, QStringLiteral("  "));
    // The query keeps both spaces, so no trimming happens before the length check or the search.
    EXPECT_EQ(m_catalogue.queries().last(), QStringLiteral("  "));
    QTest::keyClick(searchField(page), Qt::Key_Backspace);
    QTest::keyClick(searchField(page), Qt::Key_Backspace);
    // U+1D11E lies above U+FFFF, so UTF-16 stores it as a surrogate pair and the string's length
    // is 2.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    // A single input-method commit inserts both code units in one edit. The field goes from empty
    // straight to two code units.
    QInputMethodEvent commit;
    commit.setCommitString(clef);
    QCoreApplication::sendEvent(searchField(page), &commit);
    settle();
    EXPECT_EQ(m_catalogue.queries().last(), clef);
    // Three searches in all: "ab", the two spaces, and the clef. The single "a", the single space
    // left after one Backspace, and every empty text recorded none.
    EXPECT_EQ(m_catalogue.queries().size(), 3);
}

TEST_F(SearchScreensTest, AnswersForAnOlderTextAreDropped)
{
    QWidget *page = openInstalledMainPage();
    // Typed key by key, "a" records nothing, "ab" becomes search 0 and "abc" search 1.
    type(page, QStringLiteral("abc"));
    ASSERT_EQ(m_catalogue.queries(), QStringList({"ab", "abc"}));

    // The newer answer comes first, the older one after it.
    m_catalogue.search(1).answer({icon("abc")});
    settle();
    m_catalogue.search(0).answer({icon("tab"), icon("abacus")});
    settle();
    EXPECT_EQ(shownKeys(page), QStringList{"Icons.abc"});

    // Two searches for the same text in flight: both apply, the later last.
    QTest::keyClick(searchField(page), Qt::Key_Backspace);
    type(page, QStringLiteral("c"));
    // Going back to "ab" and forward to "abc" records new searches 2 and 3 rather than reusing the
    // earlier ones.
    ASSERT_EQ(m_catalogue.queries(), QStringList({"ab", "abc", "ab", "abc"}));
    m_catalogue.search(2).answer({icon("ab_old")});
    m_catalogue.search(3).answer({icon("abc_new")});
    settle();
    EXPECT_EQ(shownKeys(page), QStringList{"Icons.abc_new"});
}

TEST_F(SearchScreensTest, AFailedSearchShowsAnErrorLineNotAnEmptyResult)
{
    // The console capture is made before the page, so it holds every line the page writes,
    // including the unhandled failure checked at the end.
    ConsoleLines console;
    QWidget *page = openInstalledMainPage();
    type(page, QStringLiteral("ab"));
    m_catalogue.search(0).fail("database is locked");
    settle();
    EXPECT_TRUE(shows(page, QStringLiteral("The search failed: database is locked")));
    // A failed search leaves no rows behind, so the error line cannot be mistaken for an empty
    // result.
    EXPECT_TRUE(shownKeys(page).isEmpty());

    // A failure of a search whose text has changed meanwhile is not shown.
    type(page, QStringLiteral("c"));
    // "abc" becomes search 1 and "abcd" search 2. Search 1 then fails while the field already
    // reads "abcd".
    type(page, QStringLiteral("d"));
    m_catalogue.search(1).fail("late");
    settle();
    EXPECT_FALSE(showsTextStartingWith(page, QStringLiteral("The search failed")));
    m_catalogue.search(2).answer({icon("abcd")});
    settle();
    EXPECT_EQ(shownKeys(page), QStringList{"Icons.abcd"});
    // The first failure, which was shown on the page, is also written to the console with the
    // prefix "Unhandled exception: ".
    EXPECT_TRUE(console.lines().contains(QStringLiteral("Unhandled exception: database is locked")));
}

TEST_F(SearchScreensTest, AFailedInstallEndsTheSpinnerWithAnErrorText)
{
    QWidget *page = openPage({.title = QStringLiteral("Glyphhound for Flutter")});
    // The install fails before any search, so the failure ends the loading state directly.
    m_catalogue.failInstall("no space left on device");
    settle();
    EXPECT_FALSE(showsSpinner(page));
    EXPECT_TRUE(shows(page, QStringLiteral("The icon catalogue could not be installed: no space left on device")));

    // The message stays while the text is too short to search; a search,
    // which installs again, shows its own failure or, once the catalogue is
    // there, its results.
    type(page, QStringLiteral("h"));
    settle();
    EXPECT_TRUE(shows(page, QStringLiteral("The icon catalogue could not be installed: no space left on device")));
    type(page, QStringLiteral("o"));
    // The fake fails this search with the install's own text. The page shows it after its search
    // prefix, so the two prefixes appear one after the other.
    m_catalogue.search(0).fail("The icon catalogue could not be installed: no space left on device");
    settle();
    EXPECT_TRUE(shows(page,
                      QStringLiteral("The search failed: The icon catalogue could not be installed: no space "
                                     "left on device")));
    // "hom" becomes search 1, and its answer replaces the failure with rows.
    type(page, QStringLiteral("m"));
    m_catalogue.search(1).answer({icon("home")});
    settle();
    EXPECT_EQ(shownKeys(page), QStringList{"Icons.home"});
    type(page, QStringLiteral("e"));
    // After a successful search, typing further no longer brings back the install's message, even
    // while search 2 is unanswered.
    EXPECT_FALSE(showsTextStartingWith(page, QStringLiteral("The icon catalogue")));
}

// The ink within area of image: how far its pixels' lightness lies from
// the ground's, summed.
qint64 inkAmount(const QImage &image, const QRect &area, const QColor &ground)
{
    // Adds up, for every pixel, how far its lightness lies from the ground's. QRect's right and
    // bottom edges are inclusive, hence `<=`. For example, a black pixel (lightness 0) on a white
    // ground (255) adds 255, and a pixel in the ground's colour adds 0.
    qint64 ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += std::abs(image.pixelColor(x, y).lightness() - ground.lightness());
    return ink;
}

// The ink of text drawn whole on one line as label draws it, over ground.
qint64 inkOfWholeText(const QLabel *label, const QString &text, const QColor &ground)
{
    // Draws the text on one line, with no wrapping, into an image 20 px wider and taller than the
    // text. It uses the label's font and foreground colour, so its ink can be compared with the
    // label's. The baseline at `10 + ascent` leaves a 10 px margin above and to the left.
    const QFontMetrics metrics(label->font());
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 20, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setFont(label->font());
    painter.setPen(label->palette().color(label->foregroundRole()));
    painter.drawText(QPoint(10, 10 + metrics.ascent()), text);
    painter.end();
    return inkAmount(image, image.rect(), ground);
}

// An install's message, a path and a cause, is wider than the window: it
// wraps, also inside a folder's name that no line holds whole, and shows
// every character within the label's margins at every width down to the
// smallest window's, in both themes: the ink there is the ink of the whole
// message.
TEST_F(SearchScreensTest, AFailureMessageShowsWholeAtEveryWindowWidth)
{
    // The long folder name is meant to be wider than any line at 480 px, so the label has to break
    // inside that word.
    const char *cause =
        "/home/someone/.local/share/GlyphhoundCatalogueOfTheIconSetsForFlutterDevelopersOfEveryUser2026/"
        "icon.db.lock: another running copy of the application is still installing it";
    const QString message = QStringLiteral("The icon catalogue could not be installed: ") + QString::fromLatin1(cause);
    const QSize sizes[] = {{1000, 720}, {480, 360}}; // the window's usual size and its smallest
    // One catalogue for each theme and size, four in all, because each install promise can be
    // failed only once. The pointer moves to the next catalogue after each use.
    FakeCatalogue catalogues[2 * std::size(sizes)];
    FakeCatalogue *catalogue = catalogues;
    for (const bool dark : {false, true}) {
        // The theme is set before the page is built, so the label takes that theme's font and
        // colours.
        toolkit::Theme::setCurrent(dark ? app::darkThemeWithSize() : app::lightThemeWithSize());
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << (dark ? "dark, " : "light, ") << size.width() << " px");
            QWidget *page = host(
                app::SearchPage{.title = QStringLiteral("Glyphhound for Flutter")}.createState(catalogue->services()),
                size);
            (catalogue++)->failInstall(cause);
            settle();
            QLabel *label = withText<QLabel>(page, message);
            ASSERT_TRUE(label && label->isVisible());
            // The label's rectangle in window coordinates, the same space as the pixels of
            // `shownImage()`.
            const QRect area(label->mapTo(window(), QPoint()), label->size());
            EXPECT_TRUE(window()->rect().contains(area));
            const QImage shown = shownImage();
            // The colour under the label's bottom-left corner is taken as the ground, for both
            // sums.
            const QColor ground = shown.pixelColor(area.bottomLeft());
            const QRect inside = area.marginsRemoved(QMargins(1, 1, 1, 1) * label->margin());
            const qint64 whole = inkOfWholeText(label, message, ground);
            // If the wrapped message shows every character, its ink equals that of the same text
            // on one line. A ratio of 0.95, for example, would mean about 5% of the ink was
            // clipped or hidden.
            EXPECT_NEAR(double(inkAmount(shown, inside, ground)) / double(whole), 1.0, 0.01);
        }
    }
}

TEST_F(SearchScreensTest, WordPageSearchesItsWordAtOnceFromTheAppBar)
{
    QWidget *page = openPage({.title = QStringLiteral("Search"), .initialSearch = QStringLiteral("arrow")});
    // The word page records its search at once, before any install is finished and before any
    // settle.
    ASSERT_EQ(m_catalogue.queries(), QStringList{"arrow"});
    EXPECT_TRUE(showsSpinner(page));
    ASSERT_TRUE(searchField(page)) << "the field stands in the app bar while the page loads";
    EXPECT_EQ(searchField(page)->text(), QStringLiteral("arrow"));

    // Results from two sets are shown in the answer's order, each under its own set's key.
    m_catalogue.search(0).answer({icon("arrow_back"), icon("arrowLeft", "MdiIcons", "MIT")});
    settle();
    EXPECT_FALSE(showsSpinner(page));
    EXPECT_EQ(shownKeys(page), QStringList({"Icons.arrow_back", "MdiIcons.arrowLeft"}));

    // Cleared, the word page shows the help panel.
    searchField(page)->selectAll();
    QTest::keyClick(searchField(page), Qt::Key_Delete);
    settle();
    EXPECT_TRUE(showsHelp(page));
}

TEST_F(SearchScreensTest, WordPageSpinnerEndsOnEveryOutcome)
{
    // Cleared before the first answer: the help panel, and the answer for
    // the word is dropped.
    QWidget *page = openPage({.title = QStringLiteral("Search"), .initialSearch = QStringLiteral("arrow")});
    // The field is cleared while search 0 is still running; the spinner must end even though no
    // answer has come.
    searchField(page)->selectAll();
    QTest::keyClick(searchField(page), Qt::Key_Delete);
    settle();
    EXPECT_FALSE(showsSpinner(page));
    EXPECT_TRUE(showsHelp(page));
    // The answer for "arrow" arrives after the field is empty. It must not replace the help panel.
    m_catalogue.search(0).answer({icon("arrow_back")});
    settle();
    EXPECT_TRUE(showsHelp(page));
    EXPECT_TRUE(shownKeys(page).isEmpty());

    // A first search that fails shows its error line.
    FakeCatalogue failing;
    QWidget *failed = host(
        app::SearchPage{.title = QStringLiteral("Search"), .initialSearch = QStringLiteral("ab")}.createState(
            failing.services()));
    failing.search(0).fail("disk I/O error");
    settle();
    EXPECT_FALSE(showsSpinner(failed));
    EXPECT_TRUE(shows(failed, QStringLiteral("The search failed: disk I/O error")));
}

// The clear button at the end of a word page's field stands out from the
// field's ground in both themes, though the app bar around the field draws
// its icons in white.
TEST_F(SearchScreensTest, WordPagesClearButtonStandsOutFromTheFieldsGround)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The theme is kept so the clear glyph's ink can be compared with that theme's
        // `bottomAppBarColor`.
        const toolkit::ThemeData theme = dark ? app::darkThemeWithSize() : app::lightThemeWithSize();
        toolkit::Theme::setCurrent(theme);
        QWidget *page = openPage({.title = QStringLiteral("Search"), .initialSearch = QStringLiteral("add")});
        const toolkit::TextField *field = visible<toolkit::TextField>(page).value(0);
        ASSERT_TRUE(field);
        // The field holds "add", so its clear suffix is visible.
        ASSERT_TRUE(field->suffix()->isVisible());
        const auto *clearGlyph = field->suffix()->findChild<app::MyIcon *>();
        ASSERT_TRUE(clearGlyph);
        const QColor ink = shownInkColour(shownImage(), clearGlyph);
        // The check fails if the ink lies within 32 of the bar colour, since the glyph would then
        // blend into it.
        EXPECT_FALSE(testing_support::near(ink, theme.bottomAppBarColor, 32))
            << ink.name().toStdString() << " on " << theme.bottomAppBarColor.name().toStdString();
    }
}

TEST_F(SearchScreensTest, PackagePageListsItsWholeSetAndSearchesWithinIt)
{
    QWidget *page = openPage({.title = QStringLiteral("Feather"), .packageName = QStringLiteral("Feather")});
    // A package page asks for its listing once, on creation, with the set's name as the argument.
    ASSERT_EQ(m_catalogue.listings().size(), 1);
    EXPECT_EQ(m_catalogue.listings().first().argument, QStringLiteral("Feather"));
    EXPECT_TRUE(showsSpinner(page));
    const ResultList all = {icon("activity", "Feather", "MIT"), icon("airplay", "Feather", "MIT")};
    m_catalogue.listings().first().answer(all);
    settle();
    EXPECT_EQ(shownKeys(page), keysOf(all));
    EXPECT_FALSE(showsHelp(page));

    type(page, QStringLiteral("a"));
    // Within a set, one character also gives an empty view rather than the listing.
    EXPECT_TRUE(shownKeys(page).isEmpty()) << "one character: an empty view, not the whole set";
    type(page, QStringLiteral("i"));
    ASSERT_EQ(m_catalogue.queries(), QStringList{"ai"});
    // A search on a package page passes the page's set, so the search is limited to it.
    EXPECT_EQ(m_catalogue.search(0).packageName, QStringLiteral("Feather"));
    m_catalogue.search(0).answer({all.last()});
    settle();
    EXPECT_EQ(shownKeys(page), QStringList{"Feather.airplay"});

    // The clear button brings the whole set back, never the help panel.
    auto *clear = visible<toolkit::IconButton>(searchField(page)->parentWidget()).value(0);
    ASSERT_TRUE(clear);
    QTest::mouseClick(clear, Qt::LeftButton);
    settle();
    EXPECT_TRUE(searchField(page)->text().isEmpty());
    EXPECT_EQ(shownKeys(page), keysOf(all));
}

TEST_F(SearchScreensTest, PackagePageWhoseListingFailsShowsTheErrorLine)
{
    QWidget *page = openPage({.title = QStringLiteral("Feather"), .packageName = QStringLiteral("Feather")});
    m_catalogue.listings().first().fail("no such table: icon");
    settle();
    EXPECT_FALSE(showsSpinner(page));
    EXPECT_TRUE(shows(page, QStringLiteral("The icon set could not be listed: no such table: icon")));
}

TEST_F(SearchScreensTest, ListRowLayout)
{
    QWidget *page = openInstalledMainPage();
    type(page, QStringLiteral("ab"));
    // A known glyph with a BSD licence, and a name with no glyph under a GPL licence. The two rows
    // cover the drawn glyph and the marker, and two licence colours.
    m_catalogue.search(0).answer({icon("ten_k"), icon("noSuchIcon", "MdiIcons", "GPL")});
    settle();
    QList<app::ResultItem *> rows = visible<app::ResultItem>(page);
    ASSERT_EQ(rows.size(), 2);
    for (app::ResultItem *row : rows) {
        EXPECT_EQ(row->height(), 40);
        const auto *glyph = row->findChild<app::MyIcon *>();
        // The glyph box is 40 px square at x 10, and the glyph inside it is drawn at 30 px.
        EXPECT_EQ(glyph->geometry(), QRect(10, 0, 40, 40));
        EXPECT_EQ(glyph->glyphSize(), 30);
        // The copy button ends 10 from the right edge, the heart just before it.
        EXPECT_EQ(row->copyButton()->geometry(), QRect(row->width() - 50, 0, 40, 40));
        EXPECT_EQ(row->favoriteButton()->geometry(), QRect(row->width() - 90, 0, 40, 40));
        const auto *license = row->findChild<app::LicenseBox *>();
        // The licence box starts at x 55 and sits at y 20 or lower, under the name.
        EXPECT_EQ(license->x(), 55);
        EXPECT_GE(license->y(), 20);
    }
    // `visible` does not promise an order, so rows are sorted by their position in the list before
    // the per-row checks.
    std::sort(rows.begin(), rows.end(), [](auto *a, auto *b) { return a->position() < b->position(); });
    // Checked by pointer: the row holds the very glyph the icon index returns for "Icons.ten_k".
    EXPECT_EQ(rows[0]->findChild<app::MyIcon *>()->glyph(), app::iconIndex().find(u"Icons.ten_k"));
    EXPECT_EQ(rows[1]->findChild<app::MyIcon *>()->glyph(), nullptr) << "no glyph: the marker";
    // Under the theme in effect here, the BSD row's frame is grey (9E9E9E) and the GPL row's is
    // red (F44336).
    EXPECT_EQ(rows[0]->findChild<app::LicenseBox *>()->frameColor(), QColor(0x9E, 0x9E, 0x9E));
    EXPECT_EQ(rows[1]->findChild<app::LicenseBox *>()->frameColor(), QColor(0xF4, 0x43, 0x36));
}

// A glyph whose ink reaches far beyond its text box is drawn whole in a
// list row and in a grid tile: only their edges clip it.
TEST_F(SearchScreensTest, RowsAndTilesDrawTheInkBeyondTheGlyphsBox)
{
    QWidget *page = openInstalledMainPage();
    type(page, QStringLiteral("sh"));
    m_catalogue.search(0).answer({icon("emo_shoot", "Fontelico", "SIL")});
    settle();
    // The list/grid toggle is the `IconButton` inside the page's `LongPressDetector`. Each click
    // switches the view.
    auto *toggle = qobject_cast<toolkit::IconButton *>(visible<toolkit::LongPressDetector>(page).value(0)->child());
    // The first pass checks the list row. The click at the end of that pass switches to the grid,
    // so the second pass checks the tile.
    for (const char *host : {"row", "tile"}) {
        SCOPED_TRACE(host);
        app::ResultItem *item = visible<app::ResultItem>(page).value(0);
        ASSERT_TRUE(item);
        auto *glyph = item->findChild<app::MyIcon *>();
        // At least 97% of the glyph's ink must be visible inside its host.
        EXPECT_GT(testing_support::glyphInkShown(item, glyph), 0.97);
        QTest::mouseClick(toggle, Qt::LeftButton);
        settle();
    }
}

TEST_F(SearchScreensTest, GridGeometry)
{
    // Each row gives a width and a grid size, and the geometry expected back. The column count is
    // width ÷ size rounded to the nearest whole number, never below 1. For example, 800 ÷ 70 ≈
    // 11.4 gives 11, and 875 ÷ 70 = 12.5 gives 13. The cell fills the width exactly (width ÷
    // columns). The glyph's share of the cell depends on the size: 0.6 for 50, 70 and 120, 0.45
    // for 100 and 200, and 0.4 for 140. Names appear from 120 and buttons from 100.
    const struct
    {
        qreal width;
        qint64 size;
        int columns;
        qreal cell;
        qreal glyph;
        qreal top, bottom;
        bool names, buttons;
    } cases[] = {
        {800, 50, 16, 50, 30, 0, 0, false, false},
        {800, 70, 11, 800.0 / 11, 800.0 / 11 * 0.6, 0, 0, false, false},
        {800, 100, 8, 100, 45, 20, 5, false, true},
        {800, 140, 6, 800.0 / 6, 800.0 / 6 * 0.4, 10, 20, true, true},
        {800, 200, 4, 200, 90, 20, 30, true, true},
        {875, 70, 13, 875.0 / 13, 875.0 / 13 * 0.6, 0, 0, false, false}, // 12.5 rounds up
        {100, 200, 1, 100, 45, 20, 30, true, true},                      // exactly half: one column
        {30, 200, 1, 30, 13.5, 20, 30, true, true},                      // under half: still one column
        {800, 120, 7, 800.0 / 7, 800.0 / 7 * 0.6, 0, 0, true, true},     // not an offered size
    };
    for (const auto &c : cases) {
        // Computed from the two numbers alone, with no widget, so each row checks only the
        // geometry rule.
        const app::GridGeometry g = app::gridGeometry(c.width, c.size);
        SCOPED_TRACE(testing::Message() << "width " << c.width << " size " << c.size);
        EXPECT_EQ(g.columnCount, c.columns);
        EXPECT_DOUBLE_EQ(g.cellSize, c.cell);
        EXPECT_DOUBLE_EQ(g.glyphSize, c.glyph);
        EXPECT_EQ(g.glyphTopInset, c.top);
        EXPECT_EQ(g.glyphBottomInset, c.bottom);
        EXPECT_EQ(g.namesShown, c.names);
        EXPECT_EQ(g.buttonsShown, c.buttons);
    }
}

TEST_F(SearchScreensTest, GridTilesFollowTheWindowWidthAndTheGridSize)
{
    // Both settings are set before the page is built, so it opens as a grid of size 100.
    app::Settings::isListView(false);
    app::Settings::gridViewIconSize(100);
    QWidget *page = openInstalledMainPage();
    type(page, QStringLiteral("ab"));
    ResultList many;
    // 200 rows of one icon are more than the view can hold, which lets the check at 671 see that
    // the grid builds lazily.
    for (int i = 0; i < 200; ++i)
        many << icon("home");
    m_catalogue.search(0).answer(many);
    settle();
    auto *grid = visible<toolkit::LazyGridView>(page).value(0);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->columnCount(), 8);
    const QList<app::ResultItem *> tiles = visible<app::ResultItem>(page);
    ASSERT_FALSE(tiles.isEmpty());
    EXPECT_LE(tiles.size(), 8 * 8) << "only the tiles in view and just beside it are built";
    const app::ResultItem *tile = tiles.first();
    // A tile is one cell of 100. Its glyph is 45 (0.45 × 100), and its buttons show, as the
    // `GridGeometry` table gives for size 100.
    EXPECT_EQ(tile->width(), 100);
    EXPECT_EQ(tile->height(), 100);
    EXPECT_EQ(tile->findChild<app::MyIcon *>()->glyphSize(), 45);
    EXPECT_TRUE(tile->favoriteButton()->isVisible());

    // The window narrows: the grid re-flows.
    window()->resize(400, 600);
    settle();
    EXPECT_EQ(grid->columnCount(), 4);
}

TEST_F(SearchScreensTest, HeartMarksAndUnmarksTheFavouriteAndATapActsOnTheStateAtTheTap)
{
    QWidget *page = openInstalledMainPage();
    type(page, QStringLiteral("ab"));
    m_catalogue.search(0).answer({icon("ten_k")});
    settle();
    app::ResultItem *row = visible<app::ResultItem>(page).value(0);
    ASSERT_TRUE(row);
    const auto heartColor = [&] {
        return row->favoriteButton()->effectiveIconColor();
    };
    // Unmarked, the heart is black at alpha 50.
    EXPECT_EQ(heartColor(), QColor(0, 0, 0, 50));

    QTest::mouseClick(row->favoriteButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(app::Favorites::singleton().isFavorite(QStringLiteral("Icons.ten_k")));
    EXPECT_EQ(heartColor(), QColor(0xF4, 0x43, 0x36));

    // Two quick taps, the second before the row is built again: the second
    // removes what the first added.
    QTest::mouseClick(row->favoriteButton(), Qt::LeftButton);
    QTest::mouseClick(row->favoriteButton(), Qt::LeftButton);
    QTest::mouseClick(row->favoriteButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(app::Favorites::singleton().isFavorite(QStringLiteral("Icons.ten_k")));
    // A count of 0 also shows that the re-add did not leave a duplicate key behind.
    EXPECT_EQ(app::Favorites::singleton().favoriteKeys().count(QStringLiteral("Icons.ten_k")), 0);
    EXPECT_EQ(heartColor(), QColor(0, 0, 0, 50));
}

TEST_F(SearchScreensTest, HeartColoursInBothThemes)
{
    // Marked, the heart is red in both themes. Unmarked, it is translucent black in the light
    // theme and translucent white in the dark one, both at alpha 50.
    EXPECT_EQ(app::favoriteIcon(true).color, QColor(0xF4, 0x43, 0x36));
    EXPECT_EQ(app::favoriteIcon(false).color, QColor(0, 0, 0, 50));
    toolkit::Theme::setCurrent(app::darkThemeWithSize());
    EXPECT_EQ(app::favoriteIcon(true).color, QColor(0xF4, 0x43, 0x36));
    EXPECT_EQ(app::favoriteIcon(false).color, QColor(255, 255, 255, 50));
    EXPECT_EQ(app::favoriteIcon(false).glyph, app::iconIndex().find(u"Icons.favorite"));
}

TEST_F(SearchScreensTest, CopyPutsTheSnippetOnTheClipboardAndSaysSo)
{
    QWidget *page = openInstalledMainPage();
    type(page, QStringLiteral("ab"));
    m_catalogue.search(0).answer({icon("ten_k")});
    settle();
    app::ResultItem *row = visible<app::ResultItem>(page).value(0);
    QTest::mouseClick(row->copyButton(), Qt::LeftButton);
    settle();
    // The snippet is "Icon(set.name)". The confirmation adds a line break and "copied to
    // clipboard".
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Icon(Icons.ten_k)"));
    EXPECT_TRUE(shows(window(), QStringLiteral("Icon(Icons.ten_k)\ncopied to clipboard")));

    // A copy whose screen has gone shows nothing and does not fail.
    app::copyToClipboard(nullptr, QStringLiteral("MdiIcons"), QStringLiteral("abTesting")).waitForFinished();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Icon(MdiIcons.abTesting)"));
}

// Hearts filled while the preferences cannot be stored stay red, and the
// foot of the window says so, in either theme, once for a streak of
// failures, its text within the bar's padding at the window's smallest
// width; while they can be stored, nothing shows there.
TEST_F(SearchScreensTest, AFavouriteThatCannotBeStoredIsToldOnceAtTheFootOfTheWindow)
{
    ConsoleLines console;
    // The whole app at its smallest window, 480 × 360, so the foot bar's padding is checked at the
    // narrowest width.
    showWindow(app::MyApp::build(m_catalogue.services()), {480, 360});
    m_catalogue.finishInstall();
    settle();
    QWidget *main = topPage();
    ASSERT_TRUE(main);
    type(main, QStringLiteral("ho"));
    m_catalogue.search(0).answer({icon("add_home"), icon("home")});
    settle();
    // The row is looked up anew on each call, since a tap can rebuild the rows.
    const auto heart = [&](int row) {
        return item(main, row)->favoriteButton();
    };
    const auto fill = [&](int row) {
        QTest::mouseClick(heart(row), Qt::LeftButton);
        settle();
    };
    // Past the bar's rise, or the time it would take.
    const auto risen = [&] {
        QTest::qWait(400);
        settle();
        return testing_support::footBar(shownImage());
    };
    const QColor red(0xF4, 0x43, 0x36);
    // Preference writes are aimed at `XDG_CONFIG_HOME`; blocking that path makes them fail.
    const QString configHome = homePath(QStringLiteral("XDG_CONFIG_HOME"));
    auto *switcher = toolkit::ThemeSwitcher::of(window()->findChild<toolkit::Navigator *>());
    const qreal lineHeight = toolkit::Theme::current().textTheme.bodyMedium.lineHeight();

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        await(switcher->setBrightness(dark ? toolkit::Brightness::dark : toolkit::Brightness::light));
        // A write that succeeds raises no bar. The second `fill(0)` unmarks the heart, so the
        // blocked pass starts from an unmarked state.
        fill(0);
        EXPECT_EQ(risen().height, 0) << "stored: nothing to tell";
        fill(0);

        // Held in an `optional` so that `reset()` can end the blocking partway through the loop.
        std::optional<testing_support::BlockedDirectory> blocked(std::in_place, configHome);
        // Two failed writes in a row form one streak: both hearts stay red and only one bar rises.
        fill(0);
        fill(1);
        EXPECT_EQ(heart(0)->effectiveIconColor(), red);
        EXPECT_EQ(heart(1)->effectiveIconColor(), red);
        const testing_support::FootBar bar = risen();
        // The bar is at least two text lines plus 28 px tall, and shorter than half of the 360 px
        // window.
        EXPECT_GE(bar.height, qCeil(2 * lineHeight + 28)) << "the message and its path, in two lines or more";
        EXPECT_LT(bar.height, 360 / 2);
        // The ink keeps 24 px from each side of the 480 px window.
        EXPECT_GE(bar.inkLeft, 24);
        EXPECT_LT(bar.inkRight, 480 - 24);
        if (!dark) {
            // The second failure of the streak raises no bar of its own
            // once the first has left.
            EXPECT_TRUE(waitUntil([&] { return testing_support::footBar(shownImage()).height == 0; }, 8000));
            EXPECT_EQ(risen().height, 0);
        }
        // With the directory usable again, unmarking both hearts succeeds and writes no "Not
        // saved" line.
        blocked.reset();
        fill(0);
        fill(1);
    }
    const QStringList failures = console.lines().filter(QStringLiteral("Not saved: "));
    // Two failed writes in each of the two themes give 4 lines.
    ASSERT_EQ(failures.size(), 4) << "one console line per failed write";
    EXPECT_TRUE(failures.first().endsWith(QStringLiteral(": cannot create its directory: Not a directory")))
        << failures.first().toStdString();
}

TEST_F(SearchScreensTest, ToggleSwitchesListAndGridAndStoresTheChoice)
{
    ConsoleLines console;
    QWidget *page = openInstalledMainPage();
    type(page, QStringLiteral("ab"));
    m_catalogue.search(0).answer({icon("ten_k")});
    settle();
    auto *toggle = visible<toolkit::LongPressDetector>(page).value(0);
    ASSERT_TRUE(toggle);
    auto *button = qobject_cast<toolkit::IconButton *>(toggle->child());
    const auto toggleGlyph = [&] {
        return static_cast<app::MyIcon *>(button->iconWidget())->glyph();
    };
    // In list mode the toggle shows the bulleted-list glyph and the view has a single column.
    EXPECT_EQ(toggleGlyph(), app::iconIndex().find(u"Icons.format_list_bulleted"));
    EXPECT_EQ(visible<toolkit::LazyGridView>(page).value(0)->columnCount(), 1);

    // A long press in list mode does nothing.
    QSignalSpy longPresses(toggle, &toolkit::LongPressDetector::longPressed);
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(longPresses.wait(5000));
    QTest::mouseRelease(button, Qt::LeftButton);
    settle();
    EXPECT_FALSE(console.lines().contains(QStringLiteral("onLongPress: grid")));

    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    // The choice is stored at once, and the grid replaces the single column.
    EXPECT_FALSE(app::Settings::isListView());
    EXPECT_EQ(toggleGlyph(), app::iconIndex().find(u"Icons.view_module"));
    EXPECT_EQ(visible<toolkit::LazyGridView>(page).value(0)->columnCount(), 11);
}

TEST_F(SearchScreensTest, GridSizeSheetStoresTheSizeAndRedrawsGridPagesOnly)
{
    ConsoleLines console;
    app::Settings::isListView(false);
    QWidget *main = openInstalledMainPage();
    type(main, QStringLiteral("ab"));
    m_catalogue.search(0).answer({icon("ten_k")});
    settle();
    // A word page in list mode above it.
    app::Settings::isListView(true);
    QWidget *word =
        app::SearchPage{.title = QStringLiteral("Search"), .initialSearch = QStringLiteral("ab")}.createState(
            m_catalogue.services());
    app::pushPage(main, word);
    QTest::qWait(300);
    // Search 1 is the word page's initial "ab"; search 0 was the main page's.
    m_catalogue.search(1).answer({icon("ten_k")});
    settle();
    // Found with `findChild` because the covered main page is not visible.
    auto *mainGrid = main->findChild<toolkit::LazyGridView *>();
    auto *wordList = visible<toolkit::LazyGridView>(word).value(0);
    ASSERT_TRUE(mainGrid && wordList);
    EXPECT_EQ(mainGrid->columnCount(), 11);

    // The long press opens the sheet only in grid mode: toggle the word page to the grid.
    auto *detector = visible<toolkit::LongPressDetector>(word).value(0);
    auto *toggle = qobject_cast<toolkit::IconButton *>(detector->child());
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    // The console is cleared so that only the long press and the sheet's lines are compared.
    console.clear();
    QSignalSpy longPresses(detector, &toolkit::LongPressDetector::longPressed);
    QTest::mousePress(toggle, Qt::LeftButton);
    ASSERT_TRUE(longPresses.wait(5000));
    QTest::mouseRelease(toggle, Qt::LeftButton);
    QTest::qWait(300);
    settle();
    EXPECT_EQ(console.lines(), QStringList({"onLongPress: grid", "60", "80", "110", "150", "210"}));
    QStringList labels;
    toolkit::TextButton *twoHundred = nullptr;
    for (auto *button : visible<toolkit::TextButton>(window())) {
        labels << button->text();
        if (button->text() == QStringLiteral("200"))
            twoHundred = button;
    }
    // The tick marks 70, the size in effect here, among the five offered sizes.
    EXPECT_EQ(labels, QStringList({"50", "\u2713 70", "100", "140", "200"}));
    EXPECT_TRUE(shows(window(), QStringLiteral("Select Grid Icon Size:")));
    ASSERT_TRUE(twoHundred);

    // A new size from the sheet redraws the grids of both pages.
    QTest::mouseClick(twoHundred, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return visible<toolkit::TextButton>(window()).isEmpty(); }, 5000))
        << "the sheet closed";
    EXPECT_EQ(app::Settings::gridViewIconSize(), 200);
    // 200 gives 4 columns, on the top page and also on the page underneath.
    EXPECT_EQ(visible<toolkit::LazyGridView>(word).value(0)->columnCount(), 4);
    EXPECT_EQ(mainGrid->columnCount(), 4) << "a covered page in grid mode is redrawn too";
}

// A page in list mode shows no grid, so a new grid size leaves it as it is:
// nothing of it is made again or drawn again.
TEST_F(SearchScreensTest, AGridSizeChangeLeavesAListPageAsItIs)
{
    app::Settings::isListView(true);
    QWidget *main = openInstalledMainPage();
    type(main, QStringLiteral("ab"));
    m_catalogue.search(0).answer({icon("ten_k"), icon("ten_mp")});
    settle();
    auto *list = visible<toolkit::LazyGridView>(main).value(0);
    ASSERT_NE(list, nullptr);
    const QList<app::ResultItem *> rows = visible<app::ResultItem>(list);
    ASSERT_FALSE(rows.isEmpty());
    // The counter starts after `settle()`, so only paints caused by the size change are counted.
    PaintCounter paints(list->viewport());

    app::Settings::gridViewIconSize(200);
    // The notice is sent by hand, as the sheet would send it, so only the listeners' reaction is
    // tested.
    app::gridIconSizeChanged().notifyListeners();
    settle();
    // The same list widget and the same rows with no paint: the list page ignores the grid size
    // completely.
    EXPECT_EQ(visible<toolkit::LazyGridView>(main).value(0), list);
    EXPECT_EQ(visible<app::ResultItem>(list), rows);
    EXPECT_EQ(paints.count(), 0);
}

// The main page's help panel listens to the update notice, the main page and
// the favourites page to the grid size. Deleted without their dispose (no
// navigator holds them here), they leave no listener behind that a later
// announcement would call.
TEST_F(SearchScreensTest, PagesDeletedWithoutTheirDisposeAreNeverCalledBack)
{
    struct Case
    {
        const char *name;
        std::function<QWidget *()> make;
        QList<toolkit::ChangeNotifier *> notifiers;
    };
    const Case cases[] = {
        {"main page",
         [&] {
             // The install is finished inside `make`, so the help panel is up and listening before
             // the page is shown.
             QWidget *page = app::SearchPage{.title = QStringLiteral("Glyphhound for Flutter")}.createState(
                 m_catalogue.services());
             m_catalogue.finishInstall();
             return page;
         },
         {&app::updateNotice(), &app::gridIconSizeChanged()}},
        {"favourites page", [] { return app::FavoritesPage{}.createState(); }, {&app::gridIconSizeChanged()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Owned by a `unique_ptr` rather than a navigator, so deleting it skips the page's
        // dispose.
        auto page = std::unique_ptr<QWidget>(c.make());
        page->resize(800, 600);
        page->show();
        settle();
        for (toolkit::ChangeNotifier *notifier : c.notifiers)
            ASSERT_TRUE(notifier->hasListeners());

        page.reset();
        for (toolkit::ChangeNotifier *notifier : c.notifiers) {
            ASSERT_FALSE(notifier->hasListeners());
            // With no listeners left, this announcement calls nothing. A listener left behind
            // would run into the deleted page.
            notifier->notifyListeners();
        }
    }
}

TEST_F(SearchScreensTest, ThemeSwitchKeepsTheNavigationStackAndThePagesStates)
{
    showWindow(app::MyApp::build(m_catalogue.services()));
    m_catalogue.finishInstall();
    settle();
    QWidget *main = topPage();
    ASSERT_TRUE(main);
    // The main page's text "ab" is recorded but never answered; only the field's text is checked
    // after the switch.
    type(main, QStringLiteral("ab"));
    QWidget *word =
        app::SearchPage{.title = QStringLiteral("Search"), .initialSearch = QStringLiteral("arrow")}.createState(
            m_catalogue.services());
    app::pushPage(main, word);
    QTest::qWait(300);
    settle();
    auto *navigator = window()->findChild<toolkit::Navigator *>();
    // A depth of 2 means the main page with the word page on top.
    ASSERT_EQ(navigator->depth(), 2);

    auto *switcher = toolkit::ThemeSwitcher::of(navigator);
    ASSERT_TRUE(switcher);
    await(switcher->setBrightness(toolkit::Brightness::dark));
    // The wait lets the theme change finish before the pages are checked.
    QTest::qWait(300);
    settle();
    EXPECT_TRUE(toolkit::Theme::current().isDark());
    EXPECT_EQ(navigator->depth(), 2);
    EXPECT_EQ(searchField(word)->text(), QStringLiteral("arrow"));
    EXPECT_EQ(main->findChild<toolkit::TextField *>()->text(), QStringLiteral("ab"));
    // The brightness is also stored under the "isDark" preference, so it lasts beyond this run.
    EXPECT_EQ(await(platform::SharedPreferences::getInstance())->getBool(QStringLiteral("isDark")), true);
}

} // namespace
