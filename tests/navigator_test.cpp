// The navigator's stack as a user meets it: pages slide in from the right and
// keep the pages below alive; sheets and the drawer stand over a scrim and
// close by a tap on it, a drag or Escape; every push's future completes on
// its pop.

#include "tests/support/widget_testing.h"

#include "toolkit/framework/motion.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/dropdown_button.h"
#include "toolkit/material/text_button.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace testing_support;
using toolkit::Navigator;

namespace {

const QColor homeColour(0x20, 0x60, 0xC0);
const QColor pageColour(0xD0, 0x30, 0x30);
const QColor sheetContentColour(0x30, 0xB0, 0x40);
const int scrimAlpha = 0x8A;

// A page with a text field and a state whose lifecycle the test sees.
class FieldPage : public toolkit::State
{
public:
    QLineEdit *field = nullptr;
    int disposals = 0;

protected:
    void initState() override
    {
        auto *layout = new QVBoxLayout(this);
        field = new QLineEdit;
        layout->addWidget(field);
        layout->addStretch();
    }
    void build() override {}
    void dispose() override { ++disposals; }
};

class NavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        toolkit::Theme::setCurrent(toolkit::ThemeData::fromColorScheme(toolkit::ColorScheme::baselineDark()));
        home = colouredPage(homeColour);
        navigator = std::make_unique<Navigator>(home);
        ASSERT_TRUE(showWindow(navigator.get(), QSize(1000, 600)));
    }

    // Passes the time for the top route to come to rest (or go).
    void settle() { clock.pass(500); }

    QColor at(int x, int y) { return colourAt(navigator.get(), QPoint(x, y)); }

    // A sheet whose content is 200 high and paints nothing (the sheet's own
    // surface shows), or is filled with one colour.
    QWidget *sheetContent(bool filled = false)
    {
        QWidget *content = filled ? colouredPage(sheetContentColour) : new QWidget;
        content->setFixedHeight(200);
        return content;
    }

    ManualAnimationClock clock;
    QWidget *home = nullptr;
    std::unique_ptr<Navigator> navigator;
};

TEST_F(NavigatorTest, APageSlidesInFromTheRightOverTheLivePageBelow)
{
    auto *page = new FieldPage;
    QFuture<QVariant> closed = navigator->pushPage(page);
    EXPECT_EQ(navigator->depth(), 2);
    // Midway (about 100 of 200 ms, linear) the page's left edge is near the middle.
    clock.pass(100);
    EXPECT_TRUE(near(at(400, 300), homeColour));
    EXPECT_FALSE(near(at(700, 300), homeColour));
    settle();
    EXPECT_FALSE(near(at(10, 300), homeColour));
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(home->isVisible());
    EXPECT_FALSE(closed.isFinished());

    navigator->pop(QStringLiteral("done"));
    ASSERT_TRUE(closed.isFinished());
    EXPECT_EQ(closed.result(), QVariant(QStringLiteral("done")));
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_TRUE(home->isVisible());
}

TEST_F(NavigatorTest, CoveredPagesKeepTheirStateAndPoppedPagesAreDisposed)
{
    auto *first = new FieldPage;
    navigator->pushPage(first);
    settle();
    QTest::keyClicks(first->field, QStringLiteral("kept"));
    QPointer<FieldPage> second = new FieldPage;
    navigator->pushPage(second);
    settle();
    EXPECT_FALSE(first->isVisible());

    navigator->pop();
    settle();
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->field->text(), QStringLiteral("kept"));
    EXPECT_TRUE(first->mounted());
    EXPECT_EQ(first->disposals, 0);
}

TEST_F(NavigatorTest, EscapeTheBackKeyAndTheMouseBackButtonPopTheTopRouteButNeverTheHomePage)
{
    const std::function<void(QWidget *)> backs[] = {
        [](QWidget *focus) { QTest::keyClick(focus, Qt::Key_Escape); },
        [](QWidget *focus) { QTest::keyClick(focus, Qt::Key_Back); },
        [](QWidget *focus) { click(focus, QPoint(2, 2), Qt::BackButton); },
    };
    for (const auto &back : backs) {
        auto *page = new FieldPage;
        QFuture<QVariant> closed = navigator->pushPage(page);
        settle();
        page->field->setFocus();
        back(page->field);
        EXPECT_TRUE(closed.isFinished());
        EXPECT_EQ(navigator->depth(), 1);
        settle();
    }
    QTest::keyClick(home, Qt::Key_Escape);
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_TRUE(home->isVisible());
}

// The mouse's back button does what Escape does: a widget that takes Escape
// for itself, such as an open drop-down list, takes the back button as
// Escape, and the page under it stays until the next back.
TEST_F(NavigatorTest, TheMouseBackButtonGoesAsEscapeToAWidgetThatTakesEscape)
{
    QWidget *page = colouredPage(pageColour);
    auto *dropdown = new toolkit::DropdownButton(page);
    dropdown->setItems({{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}});
    dropdown->setValue(1);
    dropdown->resize(dropdown->sizeHint());
    QFuture<QVariant> closed = navigator->pushPage(page);
    settle();
    click(dropdown, QPoint(5, 5));
    clock.pass(300);
    ASSERT_TRUE(dropdown->menu());
    // The list lies over the page below the button.
    const QPoint inList(20, dropdown->height() + 20);
    EXPECT_FALSE(near(at(inList.x(), inList.y()), pageColour));

    click(dropdown->menu(), inList, Qt::BackButton);
    clock.pass(75);
    EXPECT_FALSE(dropdown->menu());
    EXPECT_TRUE(near(at(inList.x(), inList.y()), pageColour));
    EXPECT_FALSE(closed.isFinished());
    EXPECT_EQ(navigator->depth(), 2);

    click(page, inList, Qt::BackButton);
    EXPECT_TRUE(closed.isFinished());
}

TEST_F(NavigatorTest, BackInputInAnotherWindowLeavesTheStackAsItIs)
{
    navigator->pushPage(new FieldPage);
    settle();
    QLineEdit other;
    ASSERT_TRUE(showWindow(&other, QSize(200, 40)));
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    QTest::keyClick(&other, Qt::Key_Escape);
    QTest::keyClick(&other, Qt::Key_Back);
    click(&other, QPoint(2, 2), Qt::BackButton);
    EXPECT_EQ(navigator->depth(), 2);
}

TEST_F(NavigatorTest, ASheetStandsCentredAtTheBottomOverTheScrimAsTallAsItsContent)
{
    navigator->showModalBottomSheet(sheetContent());
    settle();
    const QColor surface = toolkit::Theme::current().colorScheme.surfaceContainerLow;
    // 640 wide, centred: x 180..819; 200 high: y 400..599.
    EXPECT_TRUE(near(at(500, 300), underScrim(homeColour, scrimAlpha)));
    EXPECT_TRUE(near(at(100, 550), underScrim(homeColour, scrimAlpha)));
    EXPECT_TRUE(near(at(900, 550), underScrim(homeColour, scrimAlpha)));
    EXPECT_TRUE(near(at(500, 500), surface));
    EXPECT_TRUE(near(at(182, 550), surface));
    EXPECT_TRUE(near(at(817, 550), surface));
    EXPECT_TRUE(near(at(500, 401), surface));
    // The top corners are rounded (radius 28).
    EXPECT_TRUE(near(at(181, 401), underScrim(homeColour, scrimAlpha)));
    EXPECT_TRUE(near(at(818, 401), underScrim(homeColour, scrimAlpha)));
}

TEST_F(NavigatorTest, AChangeOfARisingSheetShowsInTheNextFrame)
{
    QWidget *content = sheetContent(true);
    navigator->showModalBottomSheet(content);
    clock.pass(150);
    const QColor changed(0xE0, 0xC0, 0x20);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, changed);
    content->setPalette(palette);
    clock.pass(16);
    EXPECT_TRUE(near(at(500, 595), changed));
    settle();
    EXPECT_TRUE(near(at(500, 500), changed));
}

TEST_F(NavigatorTest, ATapOnTheScrimClosesTheSheetAndATapOnTheSheetDoesNot)
{
    QFuture<QVariant> closed = navigator->showModalBottomSheet(sheetContent());
    settle();
    click(navigator.get(), QPoint(500, 500));
    EXPECT_EQ(navigator->depth(), 2);
    click(navigator.get(), QPoint(500, 100));
    EXPECT_TRUE(closed.isFinished());
    settle();
    EXPECT_TRUE(near(at(500, 300), homeColour));
    EXPECT_TRUE(near(at(500, 500), homeColour));
}

TEST_F(NavigatorTest, DraggingTheSheetDownClosesItBelowHalfItsHeightOrOnAFling)
{
    struct Case
    {
        const char *name;
        int distance;
        int stepMs; // between moves of 10 px, as the inputs' timestamps tell
        bool closes;
    };
    const Case cases[] = {
        {"slow drag of 60 of 200: back up", 60, 25, false},
        {"slow drag of 120 of 200: closes", 120, 25, true},
        {"quick flick of 40: closes", 40, 5, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFuture<QVariant> closed = navigator->showModalBottomSheet(sheetContent(true));
        settle();
        QPoint point(500, 450);
        press(navigator.get(), point);
        for (int moved = 0; moved < c.distance; moved += 10) {
            point.ry() += 10;
            move(navigator.get(), point, c.stepMs);
        }
        // The sheet followed the pointer.
        EXPECT_TRUE(near(at(500, 400 + c.distance + 2), sheetContentColour));
        EXPECT_FALSE(near(at(500, 400 + c.distance - 2), sheetContentColour));
        // Letting go at once flings; after a pause it does not.
        release(navigator.get(), point, Qt::LeftButton, c.closes ? 5 : 150);
        EXPECT_EQ(closed.isFinished(), c.closes);
        settle();
        EXPECT_EQ(near(at(500, 410), sheetContentColour), !c.closes);
        if (!c.closes) {
            navigator->pop();
            settle();
        }
    }
}

TEST_F(NavigatorTest, APagePushedOverASheetLeavesItOpenBeneath)
{
    navigator->showModalBottomSheet(sheetContent(true));
    settle();
    navigator->pushPage(colouredPage(pageColour));
    settle();
    EXPECT_TRUE(near(at(500, 500), pageColour));
    navigator->pop();
    settle();
    EXPECT_EQ(navigator->depth(), 2);
    EXPECT_TRUE(near(at(500, 500), sheetContentColour));
    EXPECT_TRUE(near(at(500, 300), underScrim(homeColour, scrimAlpha)));
}

TEST_F(NavigatorTest, TheDrawerOpensAtTheLeftAndClosesByAClickOnTheScrimOrEscape)
{
    for (const bool byEscape : {false, true}) {
        QPointer<QWidget> content = colouredPage(pageColour);
        QFuture<QVariant> closed = navigator->openDrawer(content);
        settle();
        EXPECT_TRUE(near(at(10, 300), pageColour));
        EXPECT_TRUE(near(at(300, 300), pageColour));
        EXPECT_TRUE(near(at(310, 300), underScrim(homeColour, scrimAlpha)));
        // The corners facing the content are rounded (radius 16), also for a
        // content that fills its own background.
        EXPECT_TRUE(near(at(302, 1), underScrim(homeColour, scrimAlpha)));
        EXPECT_TRUE(near(at(302, 598), underScrim(homeColour, scrimAlpha)));
        EXPECT_TRUE(near(at(302, 20), pageColour));
        if (byEscape)
            QTest::keyClick(content, Qt::Key_Escape);
        else
            click(navigator.get(), QPoint(600, 300));
        EXPECT_TRUE(closed.isFinished());
        settle();
        EXPECT_TRUE(content.isNull());
        EXPECT_TRUE(near(at(10, 300), homeColour));
    }
}

// Two buttons, one above the other, on a page of one colour.
QWidget *pageOfButtons(const QColor &colour, const QString &first, const QString &second)
{
    QWidget *page = colouredPage(colour);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new toolkit::TextButton(first));
    layout->addWidget(new toolkit::TextButton(second));
    layout->addStretch();
    return page;
}

// A layer that the navigator opens over the home page.
struct Layer
{
    const char *name;
    std::function<QFuture<QVariant>(Navigator *navigator, QWidget *content)> open;
};

void PrintTo(const Layer &layer, std::ostream *out)
{
    *out << layer.name;
}

class LayerFocusTest : public NavigatorTest, public testing::WithParamInterface<Layer>
{
protected:
    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

// Tab and Shift+Tab go round the layer's own buttons, never to the home
// page's: the page under the scrim looks as it did when the layer opened.
// Escape gives the focus back to the home page's button that had it, with
// its focus layer as before.
TEST_P(LayerFocusTest, TabStaysInsideTheOpenLayerAndTheFocusGoesBackWhenItCloses)
{
    auto *homePage = pageOfButtons(homeColour, QStringLiteral("Home one"), QStringLiteral("Home two"));
    navigator = std::make_unique<Navigator>(homePage);
    ASSERT_TRUE(showWindow(navigator.get(), QSize(1000, 600)));
    const QList<toolkit::TextButton *> homeButtons = homePage->findChildren<toolkit::TextButton *>();
    ASSERT_EQ(homeButtons.size(), 2);
    QWidget *opener = homeButtons.last();
    opener->setFocus(Qt::TabFocusReason);
    settle();
    const QImage openerLit = opener->grab().toImage();

    QWidget *content = pageOfButtons(sheetContentColour, QStringLiteral("Layer one"), QStringLiteral("Layer two"));
    content->setMinimumHeight(200);
    GetParam().open(navigator.get(), content);
    settle();
    const QList<toolkit::TextButton *> layerButtons = content->findChildren<toolkit::TextButton *>();
    const QRect panel(content->mapTo(navigator.get(), QPoint(0, 0)), content->size());
    // What shows beside the layer's panel (the scrim over the home page), as it opened.
    const auto besideThePanel = [&] {
        QImage image = navigator->grab().toImage();
        QPainter(&image).fillRect(panel, Qt::black);
        return image;
    };
    const QImage opened = besideThePanel();

    for (const Qt::KeyboardModifiers direction : {Qt::NoModifier, Qt::ShiftModifier}) {
        for (int press = 0; press < 7; ++press) {
            pressKey(Qt::Key_Tab, direction);
            clock.pass(50);
            QWidget *focus = QApplication::focusWidget();
            ASSERT_TRUE(layerButtons.contains(focus))
                << "Tab " << press << " put the focus on " << (focus ? focus->metaObject()->className() : "nothing");
            ASSERT_EQ(besideThePanel(), opened) << "Tab " << press;
        }
    }

    pressKey(Qt::Key_Escape);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), opener);
    EXPECT_EQ(opener->grab().toImage(), openerLit) << "the opener shows its focus layer again";
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerFocusTest,
                         testing::Values(Layer{"Drawer",
                                               [](Navigator *navigator, QWidget *content) {
                                                   return navigator->openDrawer(content);
                                               }},
                                         Layer{"ModalBottomSheet",
                                               [](Navigator *navigator, QWidget *content) {
                                                   return navigator->showModalBottomSheet(content);
                                               }},
                                         Layer{"Page",
                                               [](Navigator *navigator, QWidget *content) {
                                                   return navigator->pushPage(content);
                                               }}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MotionTest, TheDrawerSpringIsCriticallyDampedAndDoneInAbout296Ms)
{
    EXPECT_NEAR(toolkit::Motion::springValue(0, 1, 0.073), 0.5, 0.02);
    EXPECT_NEAR(toolkit::Motion::springValue(0, 1, 0.168), 0.9, 0.02);
    EXPECT_NEAR(toolkit::Motion::springValue(0, 1, 0.260), 0.99, 0.01);
    int doneMs = 0;
    while (toolkit::Motion::springValue(0, 1, doneMs / 1000.0) < 1)
        ++doneMs;
    EXPECT_NEAR(doneMs, 296, 4);
    // Closing mirrors it.
    EXPECT_NEAR(toolkit::Motion::springValue(1, 0, 0.073), 0.5, 0.02);
}

} // namespace
