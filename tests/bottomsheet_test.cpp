// The icon detail sheet as a user sees it: opened by a tap on a result row,
// its glyph, snippet, chips (left first, then centred), copy (in the ink of
// the other buttons) and heart, the icon set box with its lines and buttons,
// the pages its chips and its open-package button push over it, and the
// addresses its home button hands to the URL opener (a handler of the test,
// never a browser), and a favourite that cannot be stored, told in the sheet.

#include "tests/support/blocked_directory.h"
#include "tests/support/icon_rendering.h"
#include "tests/support/screens_test_bed.h"
#include "tests/support/widget_testing.h"

#include "app/db.h"
#include "app/main.h"
#include "app/model/settings.h"
#include "app/ui/bottomsheet.h"
#include "app/ui/listview.h"
#include "app/ui/my_icon.h"
#include "app/ui/search_page.h"
#include "app/util/url_opener.h"
#include "engine/method_channel.h"
#include "protocol/channels.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/framework/theme_switcher.h"
#include "toolkit/material/action_chip.h"
#include "toolkit/material/app_bar.h"
#include "toolkit/material/card.h"
#include "toolkit/material/icon_button.h"

#include <QClipboard>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <array>
#include <optional>
#include <stdexcept>

using app::SearchResult;
using namespace Qt::StringLiterals;

namespace {

namespace urls = protocol::url_launcher;

const QColor red(0xF4, 0x43, 0x36);

SearchResult result(const QString &iconKey)
{
    const qsizetype dot = iconKey.indexOf(u'.');
    return {iconKey.left(dot), iconKey.mid(dot + 1), u"MIT"_s};
}

QStringList chipLabels(const QWidget *root)
{
    QList<toolkit::ActionChip *> chips = root->findChildren<toolkit::ActionChip *>();
    std::sort(chips.begin(), chips.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
    QStringList labels;
    for (const toolkit::ActionChip *chip : chips)
        labels << chip->text();
    return labels;
}

class BottomSheetTest : public ScreensTestBed
{
protected:
    BottomSheetTest()
    {
        // The URL opener of the test: records every request, answers from m_canOpen.
        engine::MethodChannel(messenger(), urls::name)
            .setMethodCallHandler([this](const engine::MethodCall &call, engine::MethodResult reply) {
                m_urlCalls << call.method + u' ' + call.arguments.toMap().value(urls::url).toString();
                if (m_openerFails)
                    reply.error(u"failed"_s, u"the opener failed"_s);
                else
                    reply.success(call.method == urls::canLaunch ? m_canOpen : true);
            });
    }

    // A page behind the sheets: a plain widget in the application's shell.
    QWidget *hostPlainPage(QSize size = {800, 600})
    {
        auto *page = new QWidget;
        return host(page, size);
    }

    // Opens the sheet of iconKey over page and waits until it has risen.
    QWidget *openSheet(QWidget *page, const QString &iconKey, bool showOpenPackage = true)
    {
        app::showSearchBottomSheet(page, result(iconKey), showOpenPackage);
        QWidget *shown = risenSheet();
        settle();
        return shown;
    }

    // The content of the sheet on screen once its entrance is over; null when none.
    QWidget *risenSheet()
    {
        QWidget *found = nullptr;
        const bool risen = waitUntil([&] {
            found = sheetContent();
            return found && found->isVisible() && atRest(found);
        });
        return risen ? found : nullptr;
    }

    QWidget *sheetContent() const
    {
        for (auto *state : window()->findChildren<toolkit::State *>())
            if (state->findChild<toolkit::Card *>())
                return state;
        return nullptr;
    }

    // The icon buttons of the sheet's lower box: the home button at the left,
    // the open-package button at the right.
    static toolkit::IconButton *lowerButton(const QWidget *sheet, bool left)
    {
        for (toolkit::IconButton *button : visible<toolkit::IconButton>(sheet)) {
            const QPoint at = button->mapTo(sheet, QPoint(0, 0));
            if (at.y() > 200 && (at.x() < sheet->width() / 2) == left)
                return button;
        }
        return nullptr;
    }
    static toolkit::IconButton *homeButton(const QWidget *sheet) { return lowerButton(sheet, true); }
    static toolkit::IconButton *openPackageButton(const QWidget *sheet) { return lowerButton(sheet, false); }

    static toolkit::IconButton *upperButton(const QWidget *sheet, bool left)
    {
        for (toolkit::IconButton *button : visible<toolkit::IconButton>(sheet)) {
            const QPoint at = button->mapTo(sheet, QPoint(0, 0));
            if (at.y() < 100 && (at.x() < sheet->width() / 2) == left)
                return button;
        }
        return nullptr;
    }
    static toolkit::IconButton *heart(const QWidget *sheet) { return upperButton(sheet, true); }
    static toolkit::IconButton *copyButton(const QWidget *sheet) { return upperButton(sheet, false); }

    static QScrollArea *chipStrip(const QWidget *sheet) { return sheet->findChild<QScrollArea *>(); }
    static toolkit::ActionChip *chip(const QWidget *sheet, const QString &label)
    {
        return withText<toolkit::ActionChip>(sheet, label);
    }
    // Where the first chip starts in its strip, and how wide the chips are together.
    static int firstChipLeft(const QWidget *sheet)
    {
        int left = INT_MAX;
        for (toolkit::ActionChip *chip : sheet->findChildren<toolkit::ActionChip *>())
            left = std::min(left, chip->mapTo(chipStrip(sheet)->viewport(), QPoint(0, 0)).x());
        return left;
    }
    static int chipsWidth(const QWidget *sheet)
    {
        int left = INT_MAX;
        int right = INT_MIN;
        for (toolkit::ActionChip *chip : sheet->findChildren<toolkit::ActionChip *>()) {
            left = std::min(left, chip->x());
            right = std::max(right, chip->x() + chip->width());
        }
        return right - left;
    }

    void closeSheet()
    {
        auto *navigator = window()->findChild<toolkit::Navigator *>();
        navigator->pop();
        EXPECT_TRUE(waitUntil([&] { return !sheetContent(); }));
    }

    QStringList m_urlCalls;
    bool m_canOpen = true;
    bool m_openerFails = false;
};

TEST_F(BottomSheetTest, ShowsTheIconAndItsSet)
{
    struct Case
    {
        QString iconKey;
        int height;
        QString nameLine;
        QString countLine;
        bool hasPage;
    };
    const QString mdiPage = app::packageInfoMap().find(u"MdiIcons")->value(u"page").toString();
    ASSERT_FALSE(mdiPage.isEmpty());
    const Case cases[] = {
        {u"Icons.ten_k"_s, 350, u"Icons "_s, u"8825 icons"_s, false},
        {u"MdiIcons.abTesting"_s, 380, u"material_design_icons_flutter 7.0.7296"_s, u"7296 icons / 1.2 MB"_s, true},
        {u"FontAwesomeIcons.a"_s, 380, {}, u"2727 icons / 679 KB"_s, true},
        {u"EvilIcons.archive"_s, 380, {}, u"0 icons / 13 KB"_s, true},
    };
    QWidget *page = hostPlainPage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iconKey.toStdString());
        QWidget *sheet = openSheet(page, c.iconKey);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->height(), c.height);
        EXPECT_TRUE(shows(sheet, u"Icon("_s + c.iconKey + u')'));
        if (!c.nameLine.isEmpty()) {
            EXPECT_TRUE(shows(sheet, c.nameLine));
        }
        EXPECT_TRUE(shows(sheet, u"License: MIT"_s));
        EXPECT_TRUE(shows(sheet, c.countLine));
        if (c.iconKey.startsWith(u"MdiIcons")) {
            EXPECT_TRUE(shows(sheet, mdiPage));
        }
        EXPECT_EQ(homeButton(sheet) != nullptr, c.hasPage);
        EXPECT_TRUE(openPackageButton(sheet));
        EXPECT_TRUE(heart(sheet));
        EXPECT_TRUE(copyButton(sheet));
        closeSheet();
    }
}

// A glyph whose ink reaches far beyond its text box is drawn whole in the sheet.
TEST_F(BottomSheetTest, DrawsTheInkBeyondTheGlyphsBox)
{
    QWidget *sheet = openSheet(hostPlainPage(), u"Zocial.gmail"_s);
    ASSERT_TRUE(sheet);
    app::MyIcon *glyph = nullptr;
    for (app::MyIcon *view : sheet->findChildren<app::MyIcon *>())
        if (view->glyphSize() == 100)
            glyph = view;
    ASSERT_TRUE(glyph);
    EXPECT_GT(testing_support::glyphInkShown(sheet, glyph), 0.97);
}

// The card stands in the sheet with its own standard margin alone on every
// side, in the shorter sheet of the set "Icons" as in the others.
TEST_F(BottomSheetTest, TheCardKeepsOnlyItsOwnMarginFromTheSheetsEdges)
{
    QWidget *page = hostPlainPage();
    for (const QString &iconKey : {u"Icons.ten_k"_s, u"MdiIcons.abTesting"_s}) {
        SCOPED_TRACE(iconKey.toStdString());
        QWidget *sheet = openSheet(page, iconKey);
        ASSERT_TRUE(sheet);
        const auto *card = sheet->findChild<toolkit::Card *>();
        const QRect surface = card->surfaceRect().translated(card->mapTo(sheet, QPoint(0, 0)));
        // From the left, top, right and bottom edges.
        const std::array distances{surface.left(), surface.top(), sheet->width() - (surface.x() + surface.width()),
                                   sheet->height() - (surface.y() + surface.height())};
        constexpr int margin = toolkit::Card::kMargin;
        EXPECT_EQ(distances, (std::array{margin, margin, margin, margin}));
        closeSheet();
    }
}

TEST_F(BottomSheetTest, ChipsOfferTheWordsOfTwoOrMoreCharacters)
{
    const std::pair<QString, QStringList> cases[] = {
        {u"abTesting"_s, {"ab", "testing"}},
        {u"ten_k"_s, {"ten"}},
        {u"BTC_ALT"_s, {"btc", "alt"}},
        {u"BTC"_s, {"btc"}},
        {u"wifiStrength1Lock"_s, {"wifi", "strength", "lock"}},
        {u"a"_s, {}},
        {u"x"_s, {}},
    };
    QWidget context;
    for (const auto &[name, words] : cases) {
        SCOPED_TRACE(name.toStdString());
        QWidget row;
        for (QWidget *item : app::buildChips(&context, name, 0))
            item->setParent(&row);
        EXPECT_EQ(chipLabels(&row), words);
    }

    // Items: the chips with blanks of 5 between them, after a blank of the inset.
    const QList<QWidget *> items = app::buildChips(&context, u"abTesting"_s, 40);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->width(), 40);
    EXPECT_TRUE(qobject_cast<toolkit::ActionChip *>(items[1]));
    EXPECT_EQ(items[2]->width(), 5);
    EXPECT_TRUE(qobject_cast<toolkit::ActionChip *>(items[3]));
    qDeleteAll(items);
    // A name without chips keeps only the inset's blank.
    const QList<QWidget *> blank = app::buildChips(&context, u"a"_s, 40);
    ASSERT_EQ(blank.size(), 1);
    EXPECT_EQ(blank[0]->width(), 40);
    qDeleteAll(blank);
}

TEST_F(BottomSheetTest, ChipsStandAtTheLeftFirstThenCentred)
{
    QWidget *page = hostPlainPage();
    app::showSearchBottomSheet(page, result(u"MdiIcons.abTesting"_s), true);
    QWidget *first = sheetContent();
    ASSERT_TRUE(first);
    // The first build, before the measurement.
    EXPECT_EQ(chipLabels(first), QStringList({"ab", "testing"}));
    EXPECT_EQ(firstChipLeft(first), 0);
    const int width = chipsWidth(first);
    EXPECT_EQ(chip(first, u"testing"_s)->x() - (chip(first, u"ab"_s)->x() + chip(first, u"ab"_s)->width()), 5);

    QWidget *sheet = risenSheet();
    ASSERT_EQ(sheet, first);
    const int strip = chipStrip(sheet)->viewport()->width();
    EXPECT_EQ(strip, 640 - 2 * (toolkit::Card::kMargin + 10)); // a sheet 640 wide
    EXPECT_NEAR(firstChipLeft(sheet), (strip - width) / 2.0, 1);
    EXPECT_EQ(chipsWidth(sheet), width);
    EXPECT_EQ(chipStrip(sheet)->horizontalScrollBar()->maximum(), 0);
    // A wider window, in which the sheet stays 640 wide, keeps the inset.
    const int centred = firstChipLeft(sheet);
    window()->resize(1000, 600);
    settle();
    QTest::qWait(20);
    settle();
    EXPECT_EQ(firstChipLeft(sheet), centred);
}

TEST_F(BottomSheetTest, ASheetClosedBeforeItsMeasurementLeavesNothingBehind)
{
    QWidget *page = hostPlainPage();
    app::showSearchBottomSheet(page, result(u"MdiIcons.abTesting"_s), true);
    QPointer<QWidget> sheet = sheetContent();
    ASSERT_TRUE(sheet);
    window()->findChild<toolkit::Navigator *>()->pop();
    EXPECT_TRUE(waitUntil([&] { return !sheet; }));
    QTest::qWait(20);
    settle();
    EXPECT_TRUE(openSheet(page, u"Icons.ten_k"_s));
}

TEST_F(BottomSheetTest, ARowWiderThanItsStripStartsAtTheLeftAndScrollsSideways)
{
    QWidget *page = hostPlainPage({360, 600});
    QWidget *sheet = openSheet(page, u"MdiIcons.checkboxMultipleBlankCircleOutline"_s);
    ASSERT_TRUE(sheet);
    QScrollArea *strip = chipStrip(sheet);
    EXPECT_EQ(chipLabels(sheet), QStringList({"checkbox", "multiple", "blank", "circle", "outline"}));
    ASSERT_GT(chipsWidth(sheet), strip->viewport()->width());
    EXPECT_EQ(firstChipLeft(sheet), 0);

    const QPoint at = strip->viewport()->rect().center();
    QWheelEvent wheel(at, strip->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(strip->viewport(), &wheel);
    EXPECT_GT(strip->horizontalScrollBar()->value(), 0);
    EXPECT_LT(firstChipLeft(sheet), 0);
}

TEST_F(BottomSheetTest, CopyPutsTheSnippetOnTheClipboardAndSaysSoInTheSheet)
{
    QWidget *page = hostPlainPage();
    QWidget *sheet = openSheet(page, u"MdiIcons.abTesting"_s);
    ASSERT_TRUE(sheet);
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copyButton(sheet), Qt::LeftButton);
    settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Icon(MdiIcons.abTesting)"_s);
    EXPECT_TRUE(shows(sheet, u"Icon(MdiIcons.abTesting)\ncopied to clipboard"_s));
}

// The copy button is drawn in the ink of the sheet's other buttons, in both
// themes, not faint like the copy icons of the result rows and tiles.
TEST_F(BottomSheetTest, TheCopyButtonHasTheInkOfTheOtherButtons)
{
    QWidget *page = hostPlainPage();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const toolkit::ThemeData theme = dark ? app::darkThemeWithSize() : app::lightThemeWithSize();
        toolkit::Theme::setCurrent(theme);
        QWidget *sheet = openSheet(page, u"MdiIcons.abTesting"_s);
        ASSERT_TRUE(sheet);
        const QImage shown = shownImage();
        const QColor copyInk = shownInkColour(shown, copyButton(sheet)->findChild<app::MyIcon *>());
        const QColor homeInk = shownInkColour(shown, homeButton(sheet)->findChild<app::MyIcon *>());
        EXPECT_TRUE(testing_support::near(copyInk, homeInk))
            << copyInk.name().toStdString() << " beside " << homeInk.name().toStdString();
        EXPECT_TRUE(testing_support::near(copyInk, theme.colorScheme.onSurfaceVariant)) << copyInk.name().toStdString();
        closeSheet();
    }
}

TEST_F(BottomSheetTest, TheHeartAddsAndRemovesAndTheRowBehindFollows)
{
    const QList<SearchResult> results{result(u"MdiIcons.abTesting"_s), result(u"Icons.ten_k"_s)};
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    host(page);
    layout->addWidget(app::buildListView(page, results, true));
    settle();
    const auto rowOf = [&](const QString &key) -> app::ResultItem * {
        for (app::ResultItem *row : visible<app::ResultItem>(page))
            if (row->iconKey() == key)
                return row;
        return nullptr;
    };
    app::ResultItem *row = rowOf(u"MdiIcons.abTesting"_s);
    ASSERT_TRUE(row);
    // A tap on the row opens its sheet.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    QWidget *sheet = risenSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(shows(sheet, u"Icon(MdiIcons.abTesting)"_s));
    const QString key = u"MdiIcons.abTesting"_s;
    app::Favorites &store = app::Favorites::singleton();
    EXPECT_NE(heart(sheet)->effectiveIconColor(), red);

    QTest::mouseClick(heart(sheet), Qt::LeftButton);
    settle();
    EXPECT_TRUE(store.isFavorite(key));
    EXPECT_TRUE(app::Settings::getFavorites().contains(key));
    EXPECT_EQ(heart(sheet)->effectiveIconColor(), red);
    EXPECT_TRUE(rowOf(key)->isFavorite());

    QTest::mouseClick(heart(sheet), Qt::LeftButton);
    settle();
    EXPECT_FALSE(store.isFavorite(key));
    EXPECT_FALSE(app::Settings::getFavorites().contains(key));
    EXPECT_EQ(heart(sheet)->effectiveIconColor(), QColor(0, 0, 0, 50));
    EXPECT_FALSE(rowOf(key)->isFavorite());

    // Two taps before the sheet is drawn again: each acts on the store as it
    // is at that moment, so the second undoes the first.
    QTest::mouseClick(heart(sheet), Qt::LeftButton);
    QTest::mouseClick(heart(sheet), Qt::LeftButton);
    settle();
    EXPECT_FALSE(store.isFavorite(key));
    EXPECT_EQ(store.favoriteKeys().count(key), 0);
    EXPECT_EQ(heart(sheet)->effectiveIconColor(), QColor(0, 0, 0, 50));
}

class BottomSheetOverCatalogueTest : public BottomSheetTest
{
protected:
    BottomSheetOverCatalogueTest() { await(app::copyDatabaseFromAsset()); }

    // Waits until the page on top shows result rows.
    QWidget *pageWithResults()
    {
        QWidget *top = nullptr;
        const bool shown = waitUntil(
            [&] {
                top = topPage();
                return top && top->isVisible() && atRest(top) && !shownKeys(top).isEmpty();
            },
            10000);
        return shown ? top : nullptr;
    }
};

TEST_F(BottomSheetOverCatalogueTest, AChipPushesItsWordPageOverTheSheet)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    host(page);
    layout->addWidget(app::buildListView(page, {result(u"MdiIcons.abTesting"_s)}, true));
    settle();
    app::ResultItem *row = visible<app::ResultItem>(page).value(0);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    QWidget *sheet = risenSheet();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(chip(sheet, u"testing"_s), Qt::LeftButton);
    QWidget *wordPage = pageWithResults();
    ASSERT_TRUE(wordPage);
    EXPECT_NE(wordPage, sheet);
    EXPECT_FALSE(sheet->isVisible());
    ASSERT_TRUE(searchField(wordPage));
    EXPECT_EQ(searchField(wordPage)->text(), u"testing"_s);
    EXPECT_TRUE(shownKeys(wordPage).contains(u"MdiIcons.abTesting"_s));

    window()->findChild<toolkit::Navigator *>()->pop();
    EXPECT_EQ(risenSheet(), sheet);
    EXPECT_TRUE(shows(sheet, u"Icon(MdiIcons.abTesting)"_s));
    // The heart still works, and the row behind follows it.
    QTest::mouseClick(heart(sheet), Qt::LeftButton);
    settle();
    EXPECT_EQ(heart(sheet)->effectiveIconColor(), red);
    EXPECT_TRUE(row->isFavorite());
}

TEST_F(BottomSheetOverCatalogueTest, TheOpenPackageButtonPushesTheWholeSet)
{
    QWidget *page = hostPlainPage();
    QWidget *sheet = openSheet(page, u"FeatherIcons.x"_s);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(chipLabels(sheet).isEmpty());
    QTest::mouseClick(openPackageButton(sheet), Qt::LeftButton);
    QWidget *packagePage = pageWithResults();
    ASSERT_TRUE(packagePage);
    EXPECT_EQ(packagePage->findChild<toolkit::AppBar *>()->title(), u"FeatherIcons"_s);
    for (const QString &key : shownKeys(packagePage))
        EXPECT_TRUE(key.startsWith(u"FeatherIcons."));

    // A sheet opened on that package page offers no open-package button.
    app::ResultItem *row = visible<app::ResultItem>(packagePage).first();
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    QWidget *second = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto *state : window()->findChildren<toolkit::State *>())
            if (state != sheet && state->isVisible() && state->findChild<toolkit::Card *>())
                second = state;
        return second != nullptr;
    }));
    EXPECT_FALSE(openPackageButton(second));
    EXPECT_TRUE(homeButton(second));
}

TEST_F(BottomSheetTest, TheHomeButtonHandsTheSetsPageToTheUrlOpener)
{
    QWidget *page = hostPlainPage();
    QWidget *sheet = openSheet(page, u"MdiIcons.abTesting"_s);
    ASSERT_TRUE(sheet);
    const QString mdiPage = app::packageInfoMap().find(u"MdiIcons")->value(u"page").toString();
    QTest::mouseClick(homeButton(sheet), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return m_urlCalls.size() == 2; }));
    EXPECT_EQ(m_urlCalls, QStringList({u"canLaunch "_s + mdiPage, u"launch "_s + mdiPage}));

    // What the opener refuses is not opened; what fails is swallowed.
    m_urlCalls.clear();
    m_canOpen = false;
    await(app::launchUrlStr(mdiPage));
    EXPECT_EQ(m_urlCalls, QStringList{u"canLaunch "_s + mdiPage});
    m_openerFails = true;
    await(app::launchUrlStr(mdiPage));
    // An address that does not parse, and an empty one, ask nothing.
    m_urlCalls.clear();
    await(app::launchUrlStr(u"http://exa mple.com/%zz"_s));
    await(app::launchUrlStr(QString()));
    EXPECT_TRUE(m_urlCalls.isEmpty());
}

TEST_F(BottomSheetTest, ASetTheRegistryLacksShowsAnErrorInTheSheetAndTheAppGoesOn)
{
    QWidget *page = hostPlainPage();
    QWidget *sheet = openSheet(page, u"NoSuchIcons.home"_s);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(shows(sheet, u"Unknown icon set: NoSuchIcons"_s));
    EXPECT_EQ(sheet->height(), 380);
    // A tap on the scrim closes it; the next sheet opens as usual.
    testing_support::click(window()->findChild<toolkit::Navigator *>(), QPoint(400, 50));
    EXPECT_TRUE(waitUntil([&] { return !sheetContent(); }));
    QWidget *next = openSheet(page, u"Icons.ten_k"_s);
    ASSERT_TRUE(next);
    EXPECT_TRUE(shows(next, u"8825 icons"_s));
}

TEST_F(BottomSheetTest, CountLineOfARecordWhoseFontSizeIsNoNumberFails)
{
    EXPECT_EQ(app::iconSetCountLine(*app::packageInfoMap().find(u"MdiIcons")), u"7296 icons / 1.2 MB"_s);
    EXPECT_EQ(app::iconSetCountLine(*app::packageInfoMap().find(u"Icons")), u"8825 icons"_s);
    const app::IconSetInfo textual({{u"iconCount"_s, 12}, {u"fontSize"_s, u"2048"_s}});
    EXPECT_EQ(app::iconSetCountLine(textual), u"12 icons / 2 KB"_s);
    const app::IconSetInfo broken({{u"iconCount"_s, 12}, {u"fontSize"_s, u"big"_s}});
    EXPECT_THROW(app::iconSetCountLine(broken), std::runtime_error);
    EXPECT_THROW(app::iconSetCountLine(app::IconSetInfo()), std::runtime_error);
}

TEST_F(BottomSheetOverCatalogueTest, EndToEndAFavouriteFoundByTypingOutlivesTheRun)
{
    // The real catalogue.
    QWidget *main = hostMainPage();
    ASSERT_FALSE(showsSpinner(main));
    type(main, u"home"_s);
    ASSERT_TRUE(pageWithResults());
    app::ResultItem *first = item(main, 0);
    ASSERT_TRUE(first);
    const QString key = first->iconKey();
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() / 2, first->height() / 2));
    QWidget *sheet = risenSheet();
    ASSERT_TRUE(sheet);

    QTest::mouseClick(copyButton(sheet), Qt::LeftButton);
    settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Icon("_s + key + u')');
    QTest::mouseClick(heart(sheet), Qt::LeftButton);
    settle();
    closeSheet();
    EXPECT_TRUE(first->isFavorite());

    // The next run loads what the plug-in stored.
    QTest::qWait(50);
    restartPlugins();
    const QCborMap stored =
        await(invoke(protocol::shared_preferences::name, protocol::shared_preferences::getAll)).toMap();
    EXPECT_TRUE(stored.value(u"favorites"_s).toString().split(u',').contains(key));
}

TEST_F(BottomSheetTest, TheHeartAfterAShorterListDoesNotTouchTheRowsThatWentAway)
{
    QList<SearchResult> many;
    for (const char *name : {"abTesting", "abacus", "abjadArabic", "abjadHebrew", "abugidaDevanagari", "abugidaThai",
                             "accessPoint", "accessPointCheck"})
        many << result(u"MdiIcons."_s + QLatin1StringView(name));
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    host(page);
    QWidget *list = app::buildListView(page, many, true);
    layout->addWidget(list);
    settle();
    ASSERT_EQ(shownKeys(page).size(), many.size());
    // The next search finds less: the rows past its end are left over.
    app::buildListView(page, {many.first()}, true, list);
    settle();
    ASSERT_EQ(shownKeys(page), QStringList{u"MdiIcons.abTesting"_s});

    app::ResultItem *row = visible<app::ResultItem>(page).first();
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    QWidget *sheet = risenSheet();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(heart(sheet), Qt::LeftButton);
    settle();
    EXPECT_TRUE(row->isFavorite());
    EXPECT_EQ(heart(sheet)->effectiveIconColor(), red);
}

// A favourite that cannot be stored, filled in a sheet that is closed at
// once, the usual way to make one: the message goes on at the foot of the
// window for the rest of its time, in either theme. One taken away before
// its time is told again at the streak's next failure.
TEST_F(BottomSheetTest, AFavouriteThatCannotBeStoredIsToldAtTheFootOfTheWindowAfterItsSheetCloses)
{
    showWindow(app::MyApp::build(catalogueServices()), {480, 360});
    QWidget *page = topPage();
    ASSERT_TRUE(page);
    auto *navigator = window()->findChild<toolkit::Navigator *>();
    auto *switcher = toolkit::ThemeSwitcher::of(navigator);
    // The height of the message bar at the window's foot once it has risen
    // (the sheet is as wide as the window).
    const auto risenBar = [&] {
        QTest::qWait(400);
        settle();
        return testing_support::footBar(shownImage()).height;
    };
    const int oneBar = qCeil(2 * toolkit::Theme::current().textTheme.bodyMedium.lineHeight() + 28);

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        await(switcher->setBrightness(dark ? toolkit::Brightness::dark : toolkit::Brightness::light));
        std::optional<testing_support::BlockedDirectory> blocked(std::in_place, homePath(u"XDG_CONFIG_HOME"_s));
        QWidget *sheet = openSheet(page, u"MdiIcons.abTesting"_s);
        ASSERT_TRUE(sheet);
        QTest::mouseClick(heart(sheet), Qt::LeftButton);
        EXPECT_GE(risenBar(), oneBar) << "at the sheet's foot";

        QTest::keyClick(window(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !sheetContent(); }));
        EXPECT_GE(risenBar(), oneBar) << "at the page's foot once the sheet has gone";

        // A page without a scaffold takes the message away before its time.
        navigator->pushPage(new QWidget);
        ASSERT_TRUE(waitUntil([&] { return atRest(navigator->findChildren<toolkit::Route *>().last()); }));
        navigator->pop();
        ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 1 && atRest(page); }));
        EXPECT_EQ(risenBar(), 0);
        sheet = openSheet(page, u"MdiIcons.abTesting"_s);
        ASSERT_TRUE(sheet);
        QTest::mouseClick(heart(sheet), Qt::LeftButton);
        EXPECT_GE(risenBar(), oneBar) << "the streak's next failure, told again";

        blocked.reset();
        QTest::keyClick(window(), Qt::Key_Escape);
        ASSERT_TRUE(
            waitUntil([&] { return !sheetContent() && testing_support::footBar(shownImage()).height == 0; }, 8000));
    }
}

} // namespace
