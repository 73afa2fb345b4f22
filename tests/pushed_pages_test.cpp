// Every way a user reaches a page that slides in, read from the pixels that
// the window shows once the motion has ended: the first result's glyph and
// name stand drawn where the layout puts them.

#include "tests/support/user_journeys.h"

#include "app/model/settings.h"
#include "app/ui/settings_page.h"
#include "toolkit/material/action_chip.h"
#include "toolkit/material/lazy_grid_view.h"
#include "toolkit/material/long_press_detector.h"
#include "toolkit/material/text_button.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

enum class Mode { list, grid };

class PushedPagesTest : public UserJourneys
{
protected:
    static bool differs(const QColor &a, const QColor &b) { return !testing_support::near(a, b, 60); }

    // The share of the glyph's solid ink inside its box (as the view draws
    // it on its own) that the window shows over the item's ground.
    double glyphShown(const QImage &shown, const app::MyIcon *glyph, const QColor &ground) const
    {
        const QImage alone = glyphAlone(glyph);
        const QPoint origin = glyph->mapTo(window(), QPoint(0, 0));
        int solid = 0;
        int drawn = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                if (qAlpha(alone.pixel(x, y)) < 200)
                    continue;
                ++solid;
                drawn += differs(shown.pixelColor(origin + QPoint(x, y)), ground);
            }
        return solid ? double(drawn) / solid : 0;
    }

    static int inkedPixels(const QImage &area, const QColor &ground)
    {
        int count = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                count += differs(area.pixelColor(x, y), ground);
        return count;
    }

    // The page's first result as the window shows it: its glyph in its
    // view's box and, in a list row, its name beside it.
    void expectFirstResultDrawn(const QWidget *page)
    {
        app::ResultItem *item = firstItem(page);
        ASSERT_TRUE(item) << "the page has results";
        const QImage shown = shownImage();
        const QColor ground = mostCommonColour(shown.copy(inWindow(item, item->rect())));
        const app::MyIcon *glyph = nullptr;
        for (const app::MyIcon *icon : item->findChildren<app::MyIcon *>(Qt::FindDirectChildrenOnly))
            if (!glyph || icon->glyphSize() > glyph->glyphSize())
                glyph = icon;
        ASSERT_TRUE(glyph && glyph->glyph());
        EXPECT_GT(glyphShown(shown, glyph, ground), 0.9) << item->iconKey().toStdString() << "'s glyph";
        if (item->width() > 300) {
            // The name's line: from the glyph box to the buttons, the upper half.
            const QRect nameLine(55, 0, 200, item->height() / 2);
            EXPECT_GT(inkedPixels(shown.copy(inWindow(item, nameLine)), ground), 30)
                << item->iconKey().toStdString() << "'s name";
        }
    }

    // The label's text as the window shows it.
    void expectLabelDrawn(const QLabel *label)
    {
        const QImage area = shownImage().copy(inWindow(label, label->rect()));
        EXPECT_GT(inkedPixels(area, mostCommonColour(area)), 30) << label->text().toStdString();
    }
};

enum class Way {
    drawerToSetPage,
    sheetToSetPage,
    chipToWordPage,
    drawerToFavorites,
    drawerToSettings,
    setPageOverFavoritesPopped,
};

struct Case
{
    Way way;
    Mode mode;
    const char *name;
};

class EveryWayToAPage : public PushedPagesTest, public testing::WithParamInterface<Case>
{
protected:
    // Goes from the main page to the page whose pixels the case reads.
    QWidget *reach(Way way, QWidget *mainPage)
    {
        switch (way) {
        case Way::drawerToSetPage:
            openSetFromDrawer(mainPage, u"MdiIcons"_s);
            break;
        case Way::sheetToSetPage:
            type(mainPage, u"home"_s);
            tapOpenPackage(openSheetOfFirstResult(mainPage));
            break;
        case Way::chipToWordPage: {
            type(mainPage, u"add_home"_s);
            QWidget *sheet = openSheetOfFirstResult(mainPage);
            EXPECT_TRUE(sheet);
            toolkit::ActionChip *chip = sheet ? withText<toolkit::ActionChip>(sheet, u"add"_s) : nullptr;
            EXPECT_TRUE(chip);
            if (!chip)
                return nullptr;
            tap(chip);
            waitForRest();
            break;
        }
        case Way::drawerToFavorites:
            openDrawerEntry(mainPage, u"Favorites"_s);
            break;
        case Way::drawerToSettings:
            openDrawerEntry(mainPage, u"Settings"_s);
            break;
        case Way::setPageOverFavoritesPopped: {
            openDrawerEntry(mainPage, u"Favorites"_s);
            QWidget *favorites = topPage();
            QWidget *sheet = openSheetOfFirstResult(favorites);
            EXPECT_TRUE(sheet);
            if (!sheet)
                return nullptr;
            tapOpenPackage(sheet);
            QWidget *setPage = topPage();
            EXPECT_NE(setPage, favorites);
            EXPECT_TRUE(firstItem(setPage)) << "the set page shows its results before it is popped";
            tapBack(setPage);
            QTest::keyClick(sheet, Qt::Key_Escape);
            waitForRest();
            break;
        }
        }
        return topPage();
    }
};

TEST_P(EveryWayToAPage, ShowsWhatItHoldsOnceAtRest)
{
    const Case &c = GetParam();
    app::Settings::isListView(c.mode == Mode::list);
    if (c.way == Way::drawerToFavorites || c.way == Way::setPageOverFavoritesPopped)
        storeTwoFavourites();
    QWidget *mainPage = openMainPage();
    QWidget *page = reach(c.way, mainPage);
    ASSERT_TRUE(page);
    ASSERT_NE(page, mainPage);
    ASSERT_TRUE(motionsEnded());
    if (c.way == Way::drawerToSettings) {
        auto *heading = page->findChild<app::SettingsHeader *>();
        ASSERT_TRUE(heading);
        expectLabelDrawn(heading);
        return;
    }
    expectFirstResultDrawn(page);
}

INSTANTIATE_TEST_SUITE_P(
    PushedPages, EveryWayToAPage,
    testing::Values(Case{Way::drawerToSetPage, Mode::list, "DrawerToSetPageList"},
                    Case{Way::drawerToSetPage, Mode::grid, "DrawerToSetPageGrid"},
                    Case{Way::sheetToSetPage, Mode::list, "SheetToSetPageList"},
                    Case{Way::sheetToSetPage, Mode::grid, "SheetToSetPageGrid"},
                    Case{Way::chipToWordPage, Mode::list, "ChipToWordPageList"},
                    Case{Way::chipToWordPage, Mode::grid, "ChipToWordPageGrid"},
                    Case{Way::drawerToFavorites, Mode::list, "DrawerToFavoritesList"},
                    Case{Way::drawerToFavorites, Mode::grid, "DrawerToFavoritesGrid"},
                    Case{Way::drawerToSettings, Mode::list, "DrawerToSettings"},
                    Case{Way::setPageOverFavoritesPopped, Mode::list, "SetPageOverFavoritesPoppedList"},
                    Case{Way::setPageOverFavoritesPopped, Mode::grid, "SetPageOverFavoritesPoppedGrid"}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// A grid size chosen on a page over the favourites screen redraws its grid:
// back on the screen, the tiles have the new size, drawn.
TEST_F(PushedPagesTest, TheFavouritesGridFollowsASizeChosenWhileItWasCovered)
{
    app::Settings::isListView(false);
    storeTwoFavourites();
    QWidget *mainPage = openMainPage();
    openDrawerEntry(mainPage, u"Favorites"_s);
    QWidget *favorites = topPage();
    auto *grid = visible<toolkit::LazyGridView>(favorites).value(0);
    ASSERT_TRUE(grid);
    const int columnsBefore = grid->columnCount();

    QWidget *sheet = openSheetOfFirstResult(favorites);
    ASSERT_TRUE(sheet);
    tapOpenPackage(sheet);
    QWidget *setPage = topPage();
    // The set page's toggle: a long press offers the grid sizes.
    auto *detector = visible<toolkit::LongPressDetector>(setPage).value(0);
    ASSERT_TRUE(detector);
    QSignalSpy longPresses(detector, &toolkit::LongPressDetector::longPressed);
    QWidget *toggle = detector->findChild<toolkit::IconButton *>();
    QTest::mousePress(toggle, Qt::LeftButton);
    ASSERT_TRUE(longPresses.wait(5000));
    QTest::mouseRelease(toggle, Qt::LeftButton);
    waitForRest();
    auto *twoHundred = withText<toolkit::TextButton>(window(), u"200"_s);
    ASSERT_TRUE(twoHundred);
    tap(twoHundred);
    waitForRest();
    ASSERT_EQ(app::Settings::gridViewIconSize(), 200);

    tapBack(setPage);
    QTest::keyClick(sheet, Qt::Key_Escape);
    waitForRest();
    ASSERT_EQ(topPage(), favorites);
    grid = visible<toolkit::LazyGridView>(favorites).value(0);
    ASSERT_TRUE(grid);
    EXPECT_LT(grid->columnCount(), columnsBefore) << "larger tiles, fewer columns";
    expectFirstResultDrawn(favorites);
}

} // namespace
