// Snack bars: at the bottom of the nearest scaffold (a sheet's own when
// raised inside a sheet), revealed and hidden again after their time, one
// after the other; a message whose scaffold has gone shows nothing; a
// message for the whole window goes to the top route's scaffold and keeps to
// it for its time as routes come and go.

#include "tests/support/widget_testing.h"

#include "toolkit/framework/navigator.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/framework/theme_data.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>

#include <memory>

using namespace std::chrono_literals;
using namespace testing_support;
using toolkit::Scaffold;

namespace {

class ScaffoldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        toolkit::Theme::setCurrent(toolkit::ThemeData::fromColorScheme(toolkit::ColorScheme::baselineDark()));
    }

    ManualAnimationClock clock;

    const toolkit::ColorScheme &colours() const { return toolkit::Theme::current().colorScheme; }
};

TEST_F(ScaffoldTest, AMessageRisesAtTheBottomAndLeavesAfterItsTime)
{
    Scaffold scaffold;
    auto *button = new QWidget;
    scaffold.setBody(button);
    ASSERT_TRUE(showWindow(&scaffold, QSize(400, 300)));
    Scaffold::showSnackBar(button, QStringLiteral("Icon(Icons.home)\ncopied to clipboard"), 400ms);
    clock.pass(300);
    QElapsedTimer shown;
    shown.start();
    // Two lines of bodyMedium (20 each) between paddings of 14.
    const int expected = qCeil(2 * toolkit::Theme::current().textTheme.bodyMedium.lineHeight() + 28);
    const FootBar bar = footBar(&scaffold);
    EXPECT_EQ(bar.height, expected);
    EXPECT_GT(bar.inkPixels, 100);
    // The bar stays for the message's time (400 ms), then starts to leave.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            clock.pass(16);
            return footBar(&scaffold).height < expected;
        },
        5000));
    EXPECT_GE(shown.elapsed(), 400);
    clock.pass(300);
    EXPECT_EQ(footBar(&scaffold).height, 0);
    EXPECT_TRUE(near(colourAt(&scaffold, QPoint(4, 299)), toolkit::Theme::current().scaffoldBackgroundColor));
}

TEST_F(ScaffoldTest, AMessageWaitsUntilTheOneShowingHasHadItsTime)
{
    Scaffold scaffold;
    ASSERT_TRUE(showWindow(&scaffold, QSize(400, 300)));
    const qreal lineHeight = toolkit::Theme::current().textTheme.bodyMedium.lineHeight();
    const int threeLines = qCeil(3 * lineHeight + 28);
    const int oneLine = qCeil(lineHeight + 28);
    // Moves the animations on until the bar is lower than height.
    const auto waitUntilLowerThan = [&](int height) {
        return QTest::qWaitFor(
            [&] {
                clock.pass(16);
                return footBar(&scaffold).height < height;
            },
            5000);
    };

    QElapsedTimer shown;
    shown.start();
    scaffold.showSnackBar(QStringLiteral("one\ntwo\nthree"), 300ms);
    scaffold.showSnackBar(QStringLiteral("one"), 600ms);
    clock.pass(300);
    EXPECT_EQ(footBar(&scaffold).height, threeLines);
    ASSERT_TRUE(waitUntilLowerThan(threeLines));
    EXPECT_GE(shown.elapsed(), 300);
    // The first leaves whole, then the second rises and stays for its own time.
    ASSERT_TRUE(waitUntilLowerThan(1));
    shown.restart();
    clock.pass(300);
    EXPECT_EQ(footBar(&scaffold).height, oneLine);
    ASSERT_TRUE(waitUntilLowerThan(oneLine));
    EXPECT_GE(shown.elapsed(), 600);
    clock.pass(300);
    EXPECT_EQ(footBar(&scaffold).height, 0);
}

TEST_F(ScaffoldTest, AMessageFromInsideASheetShowsAtTheBottomOfTheSheet)
{
    auto *page = new Scaffold;
    toolkit::Navigator navigator(page);
    ASSERT_TRUE(showWindow(&navigator, QSize(1000, 600)));
    auto *sheet = new Scaffold;
    sheet->setFixedHeight(200);
    auto *copyButton = new QWidget;
    sheet->setBody(copyButton);
    navigator.showModalBottomSheet(sheet);
    clock.pass(400);
    Scaffold::showSnackBar(copyButton, QStringLiteral("copied"), 5s);
    clock.pass(300);
    // Under the sheet (x 180..819) the bar; beside it only the scrim.
    const QColor bar = colourAt(&navigator, QPoint(500, 595));
    EXPECT_TRUE(near(bar, colours().inverseSurface));
    EXPECT_FALSE(near(colourAt(&navigator, QPoint(100, 595)), colours().inverseSurface));
    EXPECT_FALSE(near(colourAt(&navigator, QPoint(900, 595)), colours().inverseSurface));
}

TEST_F(ScaffoldTest, AMessageForTheWholeWindowGoesToTheTopmostShownScaffold)
{
    auto *home = new QWidget;
    auto *homeScaffold = new Scaffold(home);
    toolkit::Navigator navigator(home);
    ASSERT_TRUE(showWindow(&navigator, QSize(1000, 600)));
    EXPECT_EQ(navigator.topScaffold(), homeScaffold) << "a page's, inside it";
    auto *sheet = new Scaffold;
    sheet->setFixedHeight(200);
    navigator.showModalBottomSheet(sheet);
    EXPECT_EQ(navigator.topScaffold(), sheet);
    navigator.openDrawer(new QWidget);
    EXPECT_EQ(navigator.topScaffold(), sheet) << "the drawer has none; the sheet beneath it shows";
    navigator.pushPage(new QWidget);
    EXPECT_EQ(navigator.topScaffold(), nullptr) << "a page without one hides the others";
    for (int pop = 0; pop < 3; ++pop)
        navigator.pop();
    EXPECT_EQ(navigator.topScaffold(), homeScaffold);
}

// A message for the whole window goes on at the foot of a sheet that opens
// over its page, not under the scrim, and back at the page's foot when the
// sheet closes; its future says it had its time. One that a page without a
// scaffold takes away, or that has no scaffold to show at, says it did not.
TEST_F(ScaffoldTest, AMessageForTheWholeWindowKeepsToTheTopScaffoldForItsTime)
{
    toolkit::Navigator navigator(new Scaffold);
    ASSERT_TRUE(showWindow(&navigator, QSize(1000, 600)));
    const auto barAt = [&](int x) {
        return near(colourAt(&navigator, QPoint(x, 595)), colours().inverseSurface);
    };
    QFuture<bool> seen = navigator.showSnackBar(QStringLiteral("Not saved"), 1s);
    clock.pass(300);
    EXPECT_TRUE(barAt(100)) << "at the page's foot";

    auto *sheet = new Scaffold;
    sheet->setFixedHeight(200);
    navigator.showModalBottomSheet(sheet);
    clock.pass(400);
    EXPECT_TRUE(barAt(500)) << "at the sheet's foot (x 180..819)";
    EXPECT_FALSE(barAt(100)) << "nothing under the scrim";
    navigator.pop();
    clock.pass(400);
    EXPECT_TRUE(barAt(100)) << "back at the page's foot";
    EXPECT_TRUE(barAt(900));
    EXPECT_FALSE(seen.isFinished());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            clock.pass(16);
            return seen.isFinished();
        },
        5000));
    EXPECT_TRUE(seen.result());
    EXPECT_FALSE(barAt(100));

    QFuture<bool> takenAway = navigator.showSnackBar(QStringLiteral("Not saved"), 5s);
    clock.pass(300);
    navigator.pushPage(new QWidget);
    QCoreApplication::processEvents();
    ASSERT_TRUE(takenAway.isFinished());
    EXPECT_FALSE(takenAway.result());
    QFuture<bool> nowhere = navigator.showSnackBar(QStringLiteral("Not saved"), 5s);
    ASSERT_TRUE(nowhere.isFinished());
    EXPECT_FALSE(nowhere.result());
}

TEST_F(ScaffoldTest, AMessageWithoutAScaffoldShowsNothingAndDoesNotCrash)
{
    auto scaffold = std::make_unique<Scaffold>();
    QPointer<QWidget> button = new QWidget;
    scaffold->setBody(button);
    scaffold.reset();
    Scaffold::showSnackBar(button, QStringLiteral("copied"));
    QWidget loose;
    Scaffold::showSnackBar(&loose, QStringLiteral("copied"));
    EXPECT_TRUE(loose.findChildren<QWidget *>().isEmpty());
}

} // namespace
