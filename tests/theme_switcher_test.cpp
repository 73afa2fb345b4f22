// The theme switcher: light until the stored choice is read, a change shown
// at once with a cross-fade and then stored, and a change keeps the pages
// and their state; the application shell around the navigator.

#include "tests/support/widget_testing.h"

#include "toolkit/framework/application_shell.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/scaffold.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_switcher.h"

#include <gtest/gtest.h>

#include <QFuture>
#include <QLineEdit>
#include <QPromise>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace testing_support;
using toolkit::Brightness;
using toolkit::ThemeData;
using toolkit::ThemeSwitcher;

namespace {

// The theme that themeFor hands out for any brightness but dark; the tests take its colours as the
// light look.
ThemeData lightTheme()
{
    return ThemeData::fromColorScheme(toolkit::ColorScheme::fromSwatch(QColor(0xFF2196F3)));
}

ThemeData darkTheme()
{
    return ThemeData::fromColorScheme(toolkit::ColorScheme::baselineDark());
}

// Counts its builds and keeps a text field.
class CountingPage : public toolkit::State
{
public:
    QLineEdit *field = nullptr;
    int initCount = 0;
    int builds = 0;

protected:
    void initState() override
    {
        ++initCount;
        field = new QLineEdit(this);
    }
    void build() override { ++builds; }
};

class ThemeSwitcherTest : public ::testing::Test
{
protected:
    // A switcher over child whose stored choice the test hands out by hand.
    std::unique_ptr<ThemeSwitcher> makeSwitcher(QWidget *child)
    {
        // Each call builds a fresh switcher over child, with the test standing in for where the
        // choice is kept.
        ThemeSwitcher::Settings settings;
        // Maps the switcher's brightness to a theme, dark for Brightness::dark and light
        // otherwise.
        settings.themeFor = [](Brightness b) {
            return b == Brightness::dark ? darkTheme() : lightTheme();
        };
        // Starts the fixture's load promise and hands out its future, so the stored choice stays
        // unread until the test calls finishLoad.
        settings.loadIsDark = [this] {
            load.start();
            return load.future();
        };
        // Records the value written and makes a new promise on every call, so store always holds
        // the latest write, which stays unfinished until the test finishes it.
        settings.storeIsDark = [this](bool dark) {
            stored = dark;
            store = std::make_unique<QPromise<void>>();
            store->start();
            return store->future();
        };
        return std::make_unique<ThemeSwitcher>(settings, child);
    }

    // processEvents lets whatever the switcher has waiting on the load future run before the test
    // checks the theme.
    void finishLoad(bool dark)
    {
        load.addResult(dark);
        load.finish();
        QCoreApplication::processEvents();
    }

    static bool isDark() { return toolkit::Theme::current().isDark(); }

    // Reassigned before each switcher in a loop, so that a later switcher does not see a future
    // that has already finished.
    QPromise<bool> load;
    std::unique_ptr<QPromise<void>> store;
    // Stays empty until the switcher writes a choice, which shows whether reading the stored
    // choice wrote it back.
    std::optional<bool> stored;
};

TEST_F(ThemeSwitcherTest, StartsLightAndTakesTheStoredChoiceOnceRead)
{
    for (const bool storedDark : {false, true}) {
        // Starts dark so that a light theme right after construction must come from the switcher
        // itself, not from an earlier test.
        toolkit::Theme::setCurrent(darkTheme());
        load = QPromise<bool>();
        const auto switcher = makeSwitcher(new QWidget);
        EXPECT_FALSE(isDark());
        EXPECT_EQ(switcher->brightness(), Brightness::light);
        finishLoad(storedDark);
        EXPECT_EQ(isDark(), storedDark);
        EXPECT_EQ(switcher->brightness(), storedDark ? Brightness::dark : Brightness::light);
        EXPECT_FALSE(stored.has_value());
    }
}

TEST_F(ThemeSwitcherTest, AChangeAppliesAtOnceAndCompletesWhenStored)
{
    const auto switcher = makeSwitcher(new QWidget);
    finishLoad(false);
    // The change shows before the returned future finishes, and that future finishes only once the
    // fixture's store promise does.
    QFuture<void> done = switcher->setBrightness(Brightness::dark);
    EXPECT_TRUE(isDark());
    EXPECT_EQ(stored, std::optional<bool>(true));
    EXPECT_FALSE(done.isFinished());
    store->finish();
    EXPECT_TRUE(done.isFinished());
    switcher->setBrightness(Brightness::light);
    EXPECT_FALSE(isDark());
    EXPECT_EQ(stored, std::optional<bool>(false));
}

TEST_F(ThemeSwitcherTest, AChangeBeforeTheStoredChoiceIsReadWins)
{
    const auto switcher = makeSwitcher(new QWidget);
    // A dark choice made while the load is pending must outlast the light choice the load then
    // reads.
    switcher->setBrightness(Brightness::dark);
    finishLoad(false);
    EXPECT_TRUE(isDark());
    EXPECT_EQ(switcher->brightness(), Brightness::dark);
}

TEST_F(ThemeSwitcherTest, TheWindowCrossFadesFromTheOldThemeOver200Ms)
{
    const auto switcher = makeSwitcher(new toolkit::Scaffold);
    finishLoad(false);
    ASSERT_TRUE(showWindow(switcher.get(), QSize(300, 200)));
    const QColor light = lightTheme().scaffoldBackgroundColor;
    const QColor dark = darkTheme().scaffoldBackgroundColor;
    EXPECT_TRUE(near(colourAt(switcher.get(), QPoint(150, 100)), light));
    // Time stands still until pass is called, so right after the change the window still shows the
    // old light colour.
    ManualAnimationClock clock;
    switcher->setBrightness(Brightness::dark);
    EXPECT_TRUE(near(colourAt(switcher.get(), QPoint(150, 100)), light));
    // After 100 ms of a 200 ms fade, the colour is more than 20 away from both ends.
    clock.pass(100);
    const QColor midway = colourAt(switcher.get(), QPoint(150, 100));
    EXPECT_FALSE(near(midway, light, 20));
    EXPECT_FALSE(near(midway, dark, 20));
    // 250 ms in total, past the fade's end.
    clock.pass(150);
    EXPECT_TRUE(near(colourAt(switcher.get(), QPoint(150, 100)), dark));
}

TEST_F(ThemeSwitcherTest, AChangeKeepsTheNavigationStackAndThePagesState)
{
    auto *home = new CountingPage;
    auto *shell = new toolkit::ApplicationShell(QStringLiteral("Shell"), home);
    const auto switcher = makeSwitcher(shell);
    finishLoad(false);
    ASSERT_TRUE(showWindow(switcher.get(), QSize(400, 300)));
    EXPECT_EQ(shell->title(), QStringLiteral("Shell"));
    EXPECT_EQ(toolkit::Navigator::of(home), shell->navigator());
    EXPECT_EQ(ThemeSwitcher::of(home), switcher.get());

    ManualAnimationClock clock;
    auto *page = new CountingPage;
    // 300 ms lets the push's motion finish before the test types into the new page.
    shell->navigator()->pushPage(page);
    clock.pass(300);
    QTest::keyClicks(page->field, QStringLiteral("typed"));
    // Taken after the typing, so the count below allows exactly one rebuild for the theme change.
    const int buildsBefore = page->builds;
    switcher->setBrightness(Brightness::dark);
    clock.pass(300);
    EXPECT_EQ(shell->navigator()->depth(), 2);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->field->text(), QStringLiteral("typed"));
    // An initState count of one for each page shows the pages were kept, not made again; the typed
    // text shows the same.
    EXPECT_EQ(page->initCount, 1);
    EXPECT_EQ(home->initCount, 1);
    EXPECT_EQ(page->builds, buildsBefore + 1);
}

} // namespace
