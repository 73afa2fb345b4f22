// Every motion of the navigator over the real screens, frame by frame on a
// manual animation clock: the drawer opening and closing, set pages, word
// pages, the favourites and settings screens sliding in and out, the detail
// sheet rising and falling. In every frame the window must show what the
// moving panel holds at that moment: inside the panel, the pixels that the
// window shows match a fresh picture of the panel's live widgets where the
// motion has put it. While a page slides alone, the screen it covers or
// uncovers shows beside it as its live widgets are. The drawer's corners
// that face the page stay round in every frame.

#include "tests/support/user_journeys.h"

#include "app/model/settings.h"
#include "app/model/theme.h"
#include "toolkit/framework/future.h"
#include "toolkit/framework/snapshot.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/action_chip.h"

#include <QPromise>

using namespace Qt::StringLiterals;

namespace {

enum class Mode { list, grid };

enum class Motion {
    drawerOpens,
    drawerOpensAgain,
    drawerCloses,
    setPageInFromDrawer,
    setPageOutToMainPage,
    setPageInFromSheet,
    setPageOutToSheet,
    wordPageIn,
    wordPageOut,
    favoritesIn,
    favoritesOut,
    settingsIn,
    settingsOut,
    sheetRises,
    sheetFalls,
};

struct Case
{
    Motion motion;
    Mode mode;
    const char *name;
};

class MotionFramesTest : public FrameByFrameJourneys
{
protected:
    // Passes frames of 16 ms until every route rests, checking each; after
    // a frame's time has passed, duringFrame(frame) may change the screens
    // before the frame is painted. Returns the number of frames checked.
    int expectEveryFrameLive(const std::function<void(int frame)> &duringFrame = {})
    {
        int checked = 0;
        for (int frame = 0; frame < 60; ++frame) {
            m_clock.pass(16);
            if (duringFrame)
                duringFrame(frame);
            paintFrame();
            if (motionsEnded())
                return checked;
            const QImage shown = shownImage();
            checked += expectPanelsShownLive(shown, frame);
            if (toolkit::Route *page = lonePageInMotion())
                expectBelowShownLive(shown, page, frame);
        }
        ADD_FAILURE() << "the motion did not end";
        return checked;
    }

    // The one route that moves, when it is a page and no other moves.
    toolkit::Route *lonePageInMotion() const
    {
        toolkit::Route *moving = nullptr;
        for (toolkit::Route *route : routes()) {
            if (route->isAtRest())
                continue;
            if (moving || !route->isOpaque())
                return nullptr;
            moving = route;
        }
        return moving;
    }

    // Counts the pixels of picture, laid at origin in the window, that the
    // window shows otherwise; skips those outside the area and those that
    // the picture does not cover whole. A few levels of difference pass: a
    // shimmer paints a new frame only once its sweep has changed a pixel by
    // a visible step.
    static int differingPixels(const QImage &shown, const QImage &picture, QPoint origin, const QRegion &area,
                               int *compared)
    {
        const QImage seen = shown.convertToFormat(QImage::Format_ARGB32);
        const QImage drawn = picture.convertToFormat(QImage::Format_ARGB32);
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8
                && std::abs(qBlue(a) - qBlue(b)) <= 8;
        };
        int differing = 0;
        for (const QRect &rect : area &QRect(origin, drawn.size()) & seen.rect())
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                const auto *seenLine = reinterpret_cast<const QRgb *>(seen.constScanLine(y));
                const auto *drawnLine = reinterpret_cast<const QRgb *>(drawn.constScanLine(y - origin.y()));
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    const QRgb wanted = drawnLine[x - origin.x()];
                    if (qAlpha(wanted) < 255)
                        continue;
                    ++*compared;
                    differing += !near(seenLine[x], wanted);
                }
            }
        return differing;
    }

    // Only what widget and its children paint, on a transparent ground.
    static QPixmap paintedPicture(QWidget *widget)
    {
        QPixmap picture(widget->size());
        picture.fill(Qt::transparent);
        toolkit::renderSnapshot(picture, widget, QPoint());
        return picture;
    }

    QRect inWindow(const QWidget *widget) const { return UserJourneys::inWindow(widget, widget->rect()); }
    QRect panelInWindow(const toolkit::Route *route) const { return inWindow(route->panel()); }

    // Each moving route's panel, where no route above covers it, as the
    // window shows it against a fresh picture of its live widgets.
    int expectPanelsShownLive(const QImage &shown, int frame)
    {
        const QList<toolkit::Route *> all = routes();
        int checked = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            toolkit::Route *route = all[i];
            if (route->isHidden() || route->isAtRest())
                continue;
            QRegion area = inWindow(navigator());
            bool underScrim = false;
            for (qsizetype above = i + 1; above < all.size(); ++above) {
                if (all[above]->isHidden())
                    continue;
                underScrim = underScrim || !all[above]->isOpaque();
                area -= panelInWindow(all[above]);
            }
            if (underScrim)
                continue;
            QWidget *panel = route->panel();
            const QPixmap live = route->isOpaque() ? toolkit::opaqueSnapshot(panel) : paintedPicture(panel);
            int compared = 0;
            const int differing = differingPixels(shown, live.toImage(), panelInWindow(route).topLeft(), area,
                                                  &compared);
            EXPECT_EQ(differing, 0) << "frame " << frame << ": " << differing << " of the " << compared
                                    << " pixels of the moving " << route->metaObject()->className()
                                    << " differ from its live widgets";
            checked += compared > 0;
        }
        return checked;
    }

    // Beside a page that slides alone, the routes below it as the window
    // shows them against a fresh picture of their live widgets.
    void expectBelowShownLive(const QImage &shown, toolkit::Route *page, int frame)
    {
        QPixmap below(navigator()->size());
        below.fill(toolkit::Theme::current().scaffoldBackgroundColor);
        for (toolkit::Route *route : routes()) {
            if (route == page)
                break;
            if (!route->isHidden())
                toolkit::renderSnapshot(below, route, route->pos());
        }
        int compared = 0;
        const int differing = differingPixels(shown, below.toImage(), inWindow(navigator()).topLeft(),
                                              QRegion(inWindow(navigator())) - panelInWindow(page), &compared);
        EXPECT_EQ(differing, 0) << "frame " << frame << ": " << differing << " of the " << compared
                                << " pixels beside the sliding page differ from the live screen below it";
    }
};

class EveryMotion : public MotionFramesTest, public testing::WithParamInterface<Case>
{
protected:
    // Brings the screens to where the motion starts.
    void prepare(Motion motion, QWidget *mainPage)
    {
        switch (motion) {
        case Motion::drawerOpensAgain:
            openDrawer(mainPage);
            navigator()->pop();
            waitForRest();
            break;
        case Motion::drawerCloses:
        case Motion::setPageInFromDrawer:
        case Motion::favoritesIn:
        case Motion::settingsIn:
            openDrawer(mainPage);
            break;
        case Motion::setPageOutToMainPage:
            openSetFromDrawer(mainPage, u"MdiIcons"_s);
            ASSERT_TRUE(firstItem(topPage()));
            break;
        case Motion::setPageInFromSheet:
        case Motion::sheetRises:
            type(mainPage, u"home"_s);
            if (motion == Motion::setPageInFromSheet) {
                ASSERT_TRUE(openSheetOfFirstResult(mainPage));
            } else {
                ASSERT_TRUE(firstItem(mainPage));
            }
            break;
        case Motion::setPageOutToSheet:
            type(mainPage, u"home"_s);
            tapOpenPackage(openSheetOfFirstResult(mainPage));
            ASSERT_TRUE(firstItem(topPage()));
            break;
        case Motion::wordPageIn:
        case Motion::wordPageOut:
            type(mainPage, u"add_home"_s);
            ASSERT_TRUE(openSheetOfFirstResult(mainPage));
            if (motion == Motion::wordPageOut) {
                tap(withText<toolkit::ActionChip>(shownSheet(), u"add"_s));
                waitForRest();
                ASSERT_TRUE(firstItem(topPage()));
            }
            break;
        case Motion::favoritesOut:
            openDrawerEntry(mainPage, u"Favorites"_s);
            ASSERT_TRUE(firstItem(topPage()));
            break;
        case Motion::settingsOut:
            openDrawerEntry(mainPage, u"Settings"_s);
            break;
        case Motion::sheetFalls:
            type(mainPage, u"home"_s);
            ASSERT_TRUE(openSheetOfFirstResult(mainPage));
            break;
        case Motion::drawerOpens:
            break;
        }
    }

    // Starts the motion as a user does.
    void begin(Motion motion, QWidget *mainPage)
    {
        switch (motion) {
        case Motion::drawerOpens:
        case Motion::drawerOpensAgain:
            tapMenu(mainPage);
            break;
        case Motion::drawerCloses:
            testing_support::click(navigator(), QPoint(700, 400)); // on the scrim
            break;
        case Motion::setPageInFromDrawer:
            tap(setButton(u"MdiIcons"_s));
            break;
        case Motion::favoritesIn:
            tap(entryButton(u"Favorites"_s));
            break;
        case Motion::settingsIn:
            tap(entryButton(u"Settings"_s));
            break;
        case Motion::setPageOutToMainPage:
        case Motion::setPageOutToSheet:
        case Motion::wordPageOut:
        case Motion::favoritesOut:
        case Motion::settingsOut:
            tap(topPage()->findChild<toolkit::AppBar *>()->leading());
            break;
        case Motion::setPageInFromSheet:
            tap(openPackageButton(shownSheet()));
            break;
        case Motion::wordPageIn:
            tap(withText<toolkit::ActionChip>(shownSheet(), u"add"_s));
            break;
        case Motion::sheetRises:
            tapFirstResult(mainPage);
            break;
        case Motion::sheetFalls:
            QTest::keyClick(shownSheet(), Qt::Key_Escape);
            break;
        }
    }
};

TEST_P(EveryMotion, ShowsTheLivePanelInEveryFrame)
{
    const Case &c = GetParam();
    app::Settings::isListView(c.mode == Mode::list);
    if (c.motion == Motion::favoritesIn || c.motion == Motion::favoritesOut)
        storeTwoFavourites();
    QWidget *mainPage = openMainPage();
    prepare(c.motion, mainPage);
    ASSERT_FALSE(HasFatalFailure());
    waitForRest();
    begin(c.motion, mainPage);
    EXPECT_GT(expectEveryFrameLive(), 3) << "frames with a moving panel in view";
}

INSTANTIATE_TEST_SUITE_P(Navigator, EveryMotion,
                         testing::Values(Case{Motion::drawerOpens, Mode::list, "DrawerOpens"},
                                         Case{Motion::drawerOpensAgain, Mode::list, "DrawerOpensAgain"},
                                         Case{Motion::drawerCloses, Mode::list, "DrawerCloses"},
                                         Case{Motion::setPageInFromDrawer, Mode::grid, "SetPageInFromDrawerGrid"},
                                         Case{Motion::setPageInFromDrawer, Mode::list, "SetPageInFromDrawerList"},
                                         Case{Motion::setPageOutToMainPage, Mode::grid, "SetPageOutToMainPage"},
                                         Case{Motion::setPageInFromSheet, Mode::grid, "SetPageInFromSheet"},
                                         Case{Motion::setPageOutToSheet, Mode::list, "SetPageOutToSheet"},
                                         Case{Motion::wordPageIn, Mode::list, "WordPageIn"},
                                         Case{Motion::wordPageOut, Mode::grid, "WordPageOut"},
                                         Case{Motion::favoritesIn, Mode::grid, "FavoritesIn"},
                                         Case{Motion::favoritesOut, Mode::list, "FavoritesOut"},
                                         Case{Motion::settingsIn, Mode::list, "SettingsIn"},
                                         Case{Motion::settingsOut, Mode::list, "SettingsOut"},
                                         Case{Motion::sheetRises, Mode::list, "SheetRises"},
                                         Case{Motion::sheetFalls, Mode::grid, "SheetFalls"}),
                         [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// A set page whose rows come while it slides in: first its spinner, then
// its tiles, each in the frame after it is there.
TEST_F(MotionFramesTest, RowsThatArriveWhileASetPageSlidesInShowInTheNextFrame)
{
    app::Settings::isListView(false);
    QWidget *mainPage = openMainPage();
    const QList<app::SearchResult> rows = await(app::dbListPackage(u"MdiIcons"_s));
    QPromise<QList<app::SearchResult>> listing;
    listing.start();
    app::SearchPageServices services = catalogueServices();
    services.listPackage = [&](const QString &) {
        return listing.future();
    };
    QWidget *setPage = app::SearchPage{.title = u"MdiIcons"_s, .packageName = u"MdiIcons"_s}.createState(services);
    toolkit::unawaited(app::pushPage(mainPage, setPage));

    const int checked = expectEveryFrameLive([&](int frame) {
        if (frame == 2) {
            EXPECT_TRUE(showsSpinner(setPage)) << "the spinner while the rows load";
        }
        if (frame == 4) {
            listing.addResult(rows);
            listing.finish();
        }
        if (frame == 6) {
            EXPECT_FALSE(motionsEnded());
            EXPECT_FALSE(visible<app::ResultItem>(setPage).isEmpty()) << "the tiles, mid-slide";
        }
    });
    EXPECT_GT(checked, 6);
}

// Counts the pixels of the panel's two corners that face the page (its right
// ones) that the window shows wrong for a rounding of radius 16: those more
// than a pixel outside the rounding other than the page beside the panel in
// the same row, those more than a pixel inside it other than fill.
int cornerPixelsAmiss(const QImage &shown, const QRect &panel, const QColor &fill)
{
    constexpr qreal radius = 16;
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2
            && std::abs(qBlue(a) - qBlue(b)) <= 2;
    };
    const int right = panel.x() + panel.width();
    int amiss = 0;
    for (const int top : {panel.y(), panel.y() + panel.height() - int(radius)}) {
        const QPointF centre(right - radius, top == panel.y() ? top + radius : top);
        for (int y = top; y < top + radius; ++y)
            for (int x = right - int(radius); x < right; ++x) {
                if (!shown.rect().contains(x, y))
                    continue;
                const qreal distance = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                const QRgb pixel = shown.pixel(x, y);
                if (distance > radius + 1)
                    amiss += !near(pixel, shown.pixel(right, y));
                else if (distance < radius - 1)
                    amiss += !near(pixel, fill.rgb());
            }
    }
    return amiss;
}

// The drawer's corners that face the page are round while it slides in and
// once it rests, in the light and the dark theme.
TEST_F(MotionFramesTest, TheDrawersCornersAreRoundInEveryFrameOfItsOpening)
{
    QWidget *mainPage = openMainPage();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        toolkit::Theme::setCurrent(dark ? app::darkThemeWithSize() : app::lightThemeWithSize());
        waitForRest();
        tapMenu(mainPage);
        // The pointer leaves the menu button for the page beside the drawer,
        // where it lights none of the drawer's buttons.
        QCursor::setPos(navigator()->mapToGlobal(QPoint(700, 400)));
        testing_support::move(navigator(), QPoint(700, 400));
        int frames = 0;
        for (bool atRest = false; !atRest && frames < 60; ++frames) {
            m_clock.pass(16);
            paintFrame();
            atRest = motionsEnded();
            const QRect panel = panelInWindow(routes().last());
            if (panel.right() < 0)
                continue;
            EXPECT_EQ(cornerPixelsAmiss(shownImage(), panel, toolkit::Theme::current().primaryColor), 0)
                << "frame " << frames << (atRest ? ", at rest" : ", sliding in") << ", the panel at " << panel.x();
        }
        EXPECT_GT(frames, 5);
        navigator()->pop();
        waitForRest();
    }
}

} // namespace
