// The screens driven from the keyboard alone, over the main page in a window
// of 1000 by 720 with the pointer outside it, in the light and the dark
// theme, read from the window's pixels: Tab reaches the results and Return
// or Space opens them, Return presses the focused control, the drawer and
// the sheets keep the focus while they are open and give it back when they
// close, every Tab lights exactly one control, and the detail sheet's
// controls come in the order in which the sheet reads.

#include "tests/support/user_journeys.h"

#include "app/main.h"
#include "app/ui/search_page.h"
#include "app/ui/select_row.h"
#include "app/ui/switch_row.h"
#include "app/ui/uiutil.h"
#include "engine/main_interface.h"
#include "engine/window.h"
#include "toolkit/material/action_chip.h"
#include "toolkit/material/dropdown_button.h"
#include "toolkit/material/long_press_detector.h"
#include "toolkit/material/switch.h"

#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

class KeyboardJourneys : public FrameByFrameJourneys
{
public:
    // For the tables of cases.
    using FrameByFrameJourneys::item;
    using FrameByFrameJourneys::openDrawerEntry;
    using FrameByFrameJourneys::openSheetOfFirstResult;
    using FrameByFrameJourneys::paintFrame;
    using FrameByFrameJourneys::shownImage;
    using FrameByFrameJourneys::shownInkColour;
    using FrameByFrameJourneys::shownSheet;
    using FrameByFrameJourneys::tap;
    using FrameByFrameJourneys::topPage;
    using FrameByFrameJourneys::visible;
    using FrameByFrameJourneys::waitForRest;
    using FrameByFrameJourneys::window;

protected:
    KeyboardJourneys() { QCursor::setPos(-100, -100); }

    // The theme the application starts in: the stored choice.
    static void useTheme(bool dark)
    {
        await(await(platform::SharedPreferences::getInstance())->setBool(QStringLiteral("isDark"), dark));
    }

    // The application as it starts, with its theme switcher, alone or in
    // the program's main window under its menu strip; its main page once the
    // catalogue is installed.
    QWidget *openApp(bool inMainWindow = false)
    {
        QWidget *root = app::MyApp::build(catalogueServices());
        if (inMainWindow) {
            std::unique_ptr<engine::Window> mainWindow = engine::MainInterface::instance()->makeMainWindow();
            mainWindow->setCentralWidget(root);
            root = mainWindow.release();
        }
        showWindow(root, {1000, 720});
        EXPECT_TRUE(waitFor([&] { return !showsSpinner(window()); }, 10000));
        return topPage();
    }

public:
    static QWidget *focus() { return QApplication::focusWidget(); }

    // A key pressed and released where the keyboard's input goes, then the
    // time for the focus layers' fades and a painted frame.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focus() ? focus() : window(), key, modifiers);
        m_clock.pass(100);
        paintFrame();
    }

    // Alt pressed and released alone, as a keyboard sends it.
    void pressAltAlone()
    {
        QWidget *receiver = focus();
        QTest::keyPress(receiver, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(receiver, Qt::Key_Alt, Qt::AltModifier);
        m_clock.pass(100);
        paintFrame();
    }

    // Activates another window, then this test's again, as a user who goes
    // to another program and comes back does; false when either is not
    // activated.
    bool activateAnotherWindowAndBack()
    {
        QWidget other;
        other.show();
        other.activateWindow();
        if (!QTest::qWaitForWindowActive(&other))
            return false;
        window()->activateWindow();
        return QTest::qWaitForWindowActive(window());
    }

    // Presses Tab (Shift+Tab with direction) until widget has the focus;
    // false after 20.
    bool tabTo(const QWidget *widget, Qt::KeyboardModifiers direction = Qt::NoModifier)
    {
        for (int tabs = 0; tabs < 20 && focus() != widget; ++tabs)
            press(Qt::Key_Tab, direction);
        return focus() == widget;
    }

    // The main page with the results of "home", typed into its search field.
    QWidget *mainPageWithHome(bool inMainWindow = false)
    {
        QWidget *page = openApp(inMainWindow);
        tap(searchField(page));
        type(page, QStringLiteral("home"));
        EXPECT_TRUE(firstItem(page));
        paintFrame();
        return page;
    }

    // The result that is or holds widget; null for none.
    static app::ResultItem *resultHolding(QWidget *widget)
    {
        while (widget && !qobject_cast<app::ResultItem *>(widget))
            widget = widget->parentWidget();
        return static_cast<app::ResultItem *>(widget);
    }

    // The positions of the results wholly in view that show a focus layer:
    // the ground at the bottom middle of each differs from that of most.
    QList<qsizetype> litResults(const app::ResultView *view) const
    {
        const QImage image = shownImage();
        std::map<QRgb, int> counts;
        QList<std::pair<qsizetype, QRgb>> grounds;
        for (QWidget *built : view->builtItems()) {
            auto *result = static_cast<app::ResultItem *>(built);
            if (!view->viewport()->rect().contains(result->geometry()))
                continue;
            const QRgb ground = image.pixel(result->mapTo(window(), QPoint(result->width() / 2, result->height() - 6)));
            grounds.append({result->position(), ground});
            ++counts[ground];
        }
        const QRgb most = mostCommon(counts).rgb();
        QList<qsizetype> lit;
        for (const auto &[position, ground] : grounds)
            if (ground != most)
                lit.append(position);
        return lit;
    }

    // Turns the wheel over the middle of view by notches towards the end,
    // one notch a frame.
    void turnWheel(QAbstractScrollArea *view, int notches)
    {
        QWidget *viewport = view->viewport();
        const QPoint middle = viewport->rect().center();
        for (int notch = 0; notch < notches; ++notch) {
            QWheelEvent wheel(middle, viewport->mapToGlobal(middle), {}, QPoint(0, -120), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            m_clock.pass(16);
            paintFrame();
        }
    }

    // The list, or a grid of tiles 140 wide (7 columns), which has rows
    // enough to scroll.
    static void useView(bool grid)
    {
        app::Settings::isListView(!grid);
        app::Settings::gridViewIconSize(140);
    }

    static QWidget *clearButton(const QWidget *page)
    {
        return page->findChild<toolkit::TextField *>()->suffix()->findChild<toolkit::IconButton *>();
    }

    static QWidget *menuButton(const QWidget *page) { return page->findChild<toolkit::AppBar *>()->leading(); }

    // The app bar's list and grid toggle.
    static QWidget *toggleButton(const QWidget *page)
    {
        const QList<toolkit::IconButton *> buttons =
            page->findChild<toolkit::AppBar *>()->findChildren<toolkit::IconButton *>();
        for (toolkit::IconButton *button : buttons)
            if (button != menuButton(page))
                return button;
        return nullptr;
    }

    // The settings screen, reached from the drawer.
    QWidget *openSettings(QWidget *page)
    {
        openDrawerEntry(page, QStringLiteral("Settings"));
        paintFrame();
        return topPage();
    }

    QRect inWindow(const QWidget *widget) const { return UserJourneys::inWindow(widget, widget->rect()); }

    // The pixels inside area at which two pictures differ.
    static int differing(const QImage &a, const QImage &b, const QRect &area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    ++count;
        return count;
    }

    // The pixels outside every one of areas at which two pictures differ.
    static int differingOutside(const QImage &a, const QImage &b, const QList<QRect> &areas)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)
                    && std::none_of(areas.begin(), areas.end(), [&](const QRect &r) { return r.contains(x, y); }))
                    ++count;
        return count;
    }

    static std::string nameOf(const QWidget *widget)
    {
        if (!widget)
            return "nothing";
        QString name = QString::fromLatin1(widget->metaObject()->className());
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !button->text().isEmpty())
            name += u' ' + button->text();
        return name.toStdString();
    }
};

// A table of cases, each run in the light and the dark theme.
template<typename Case>
class KeyboardTest : public KeyboardJourneys, public testing::WithParamInterface<std::tuple<Case, bool>>
{
protected:
    KeyboardTest() { useTheme(std::get<1>(this->GetParam())); }
    static const Case &c() { return std::get<0>(KeyboardTest::GetParam()); }
};

template<typename Case>
std::string caseName(const testing::TestParamInfo<std::tuple<Case, bool>> &info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Dark" : "Light");
}

// One journey, run in the light and the dark theme.
class ThemedTest : public KeyboardJourneys, public testing::WithParamInterface<bool>
{
protected:
    ThemedTest() { useTheme(GetParam()); }
};

std::string themeName(const testing::TestParamInfo<bool> &info)
{
    return info.param ? "Dark" : "Light";
}

// ---------------------------------------------------------------------------
// From the search field, Tab goes to the clear button, then to the first
// result, its heart, its copy button and the next result; the whole first
// row or tile shows the focus layer, and the key opens its detail sheet.

struct OpenCase
{
    const char *name;
    bool grid;
    Qt::Key key;
};

void PrintTo(const OpenCase &c, std::ostream *out)
{
    *out << c.name;
}

using OpenResultTest = KeyboardTest<OpenCase>;

TEST_P(OpenResultTest, TabReachesTheFirstResultAndTheKeyOpensItsSheet)
{
    app::Settings::isListView(!c().grid);
    QWidget *page = mainPageWithHome();
    app::ResultItem *first = item(page, 0);
    app::ResultItem *second = item(page, 1);
    ASSERT_TRUE(first && second);
    const QImage unlit = shownImage();

    // The tiles of the grid's default size show no buttons.
    QList<QWidget *> stops = {clearButton(page), first};
    if (first->favoriteButton()->isVisible())
        stops += {first->favoriteButton(), first->copyButton()};
    stops += second;
    for (QWidget *next : stops) {
        press(Qt::Key_Tab);
        ASSERT_EQ(focus(), next) << "Tab went to " << nameOf(focus());
        if (next == first) {
            const QImage lit = shownImage();
            EXPECT_GT(differing(unlit, lit, inWindow(first)), first->width() * first->height() / 2);
            EXPECT_EQ(differingOutside(unlit, lit, {inWindow(first), inWindow(searchField(page))}), 0);
        }
    }
    while (focus() != first && focus() != clearButton(page))
        press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), first);

    press(c().key);
    waitForRest();
    QWidget *sheet = shownSheet();
    ASSERT_TRUE(sheet) << "no sheet opened";
    // The page beside the sheet lies under its scrim.
    const QRect panel = inWindow(sheet);
    EXPECT_GT(differingOutside(unlit, shownImage(), {panel}),
              (unlit.width() * unlit.height() - panel.width() * panel.height()) * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Results, OpenResultTest,
                         testing::Combine(testing::Values(OpenCase{"ListReturn", false, Qt::Key_Return},
                                                          OpenCase{"GridSpace", true, Qt::Key_Space}),
                                          testing::Bool()),
                         caseName<OpenCase>);

using ScrollTest = ThemedTest;

// Tab through the rows of "home" past the bottom of the list: each row the
// focus reaches is built and scrolled wholly into view, lit; Shift+Tab goes
// back up to the first row, which the list shows again at its top.
TEST_P(ScrollTest, TheListScrollsToTheResultTheFocusReaches)
{
    QWidget *page = mainPageWithHome();
    auto *view = visible<app::ResultView>(page).value(0);
    ASSERT_TRUE(view);
    const auto checkShown = [&](qsizetype position) {
        app::ResultItem *reached = item(page, position);
        ASSERT_TRUE(reached && focus() == reached) << "the focus is on " << nameOf(focus());
        const QRect shown = view->viewport()->rect();
        EXPECT_TRUE(shown.contains(reached->geometry())) << "row " << position << " stands partly out of view";
        // The row's ground beside its glyph: the focus layer over the ground
        // of the row above, which is not lit.
        const QImage image = shownImage();
        const QPoint ground = reached->mapTo(window(), QPoint(3, reached->height() / 2));
        EXPECT_NE(image.pixel(ground), image.pixel(ground - QPoint(0, reached->height())))
            << "row " << position << " shows no focus";
    };
    press(Qt::Key_Tab); // the clear button
    const qsizetype last = 24;
    for (qsizetype position = 0; position <= last; ++position) {
        press(Qt::Key_Tab);
        checkShown(position);
        press(Qt::Key_Tab); // its heart
        press(Qt::Key_Tab); // its copy button
    }
    ASSERT_GT(view->verticalScrollBar()->value(), 0);
    // Back from the last copy button past every row's three stops.
    for (qsizetype back = 0; back < 3 * last + 2; ++back)
        press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), item(page, 0));
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(List, ScrollTest, testing::Bool(), themeName);

// ---------------------------------------------------------------------------
// The focus stays with the icon that holds it while the results scroll: the
// wheel, the scroll bar or Page Down take the third result (or its heart)
// out of view, and no result in view takes its focus or shows one. Down
// then goes on from that icon to the result below, or to its heart, and
// Return presses what holds the focus: the sheet of that icon opens, or its
// heart marks it.

struct ScrollAwayCase
{
    const char *name;
    bool grid;
    bool heart; // the result's heart holds the focus, else the result
    std::function<void(KeyboardJourneys &test, QAbstractScrollArea *view)> scroll;
    int downs;
};

void PrintTo(const ScrollAwayCase &c, std::ostream *out)
{
    *out << c.name;
}

using ScrollAwayTest = KeyboardTest<ScrollAwayCase>;

TEST_P(ScrollAwayTest, TheFocusStaysWithItsIconAsTheResultsScroll)
{
    useView(c().grid);
    QWidget *page = mainPageWithHome();
    auto *view = visible<app::ResultView>(page).value(0);
    app::ResultItem *third = item(page, 2);
    ASSERT_TRUE(view && third);
    QWidget *control = c().heart ? static_cast<QWidget *>(third->favoriteButton()) : third;
    ASSERT_TRUE(tabTo(control)) << "Tab ends on " << nameOf(focus());
    const QString focusedKey = third->iconKey();

    c().scroll(*this, view);
    app::ResultItem *holder = resultHolding(focus());
    ASSERT_TRUE(holder) << "the focus is on " << nameOf(focus());
    EXPECT_EQ(holder->iconKey().toStdString(), focusedKey.toStdString()) << "the focus went to another icon";
    EXPECT_FALSE(view->viewport()->rect().intersects(holder->geometry())) << "the view did not scroll it away";
    EXPECT_EQ(litResults(view), QList<qsizetype>()) << "results in view show a focus";

    for (int down = 0; down < c().downs; ++down)
        press(Qt::Key_Down);
    const qsizetype reached = 2 + c().downs * view->columnCount();
    const app::SearchResult &record = view->results().at(reached);
    holder = resultHolding(focus());
    ASSERT_TRUE(holder) << "the focus is on " << nameOf(focus());
    ASSERT_EQ(holder->iconKey().toStdString(), (record.packageName + u'.' + record.icon).toStdString());
    if (c().downs > 0) {
        EXPECT_TRUE(view->viewport()->rect().contains(holder->geometry())) << "the focused result is out of view";
        if (c().heart) {
            ASSERT_EQ(focus(), holder->favoriteButton());
            const QImage image = shownImage();
            const app::ResultItem *other = item(page, reached - 1);
            EXPECT_NE(image.copy(inWindow(holder->favoriteButton())), image.copy(inWindow(other->favoriteButton())))
                << "the heart shows no focus";
        } else {
            EXPECT_EQ(litResults(view), QList<qsizetype>{reached});
        }
    }

    press(Qt::Key_Return);
    waitForRest();
    m_clock.pass(1000);
    paintFrame();
    if (c().heart) {
        EXPECT_EQ(app::Favorites::singleton().favoriteKeys().filter(QStringLiteral(".")),
                  QStringList{holder->iconKey()});
    } else {
        QWidget *sheet = shownSheet();
        ASSERT_TRUE(sheet) << "no sheet opened";
        EXPECT_TRUE(shows(sheet, app::codeSnippet(record.packageName, record.icon))) << "the sheet of another icon";
    }
}

void wheel12Notches(KeyboardJourneys &t, QAbstractScrollArea *view)
{
    t.turnWheel(view, 12);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ScrollAwayTest,
    testing::Combine(testing::Values(ScrollAwayCase{"ListWheel", false, false, wheel12Notches, 0},
                                     ScrollAwayCase{"ListWheelThenDown", false, false, wheel12Notches, 3},
                                     ScrollAwayCase{"ListHeartScrollBarThenDown", false, true,
                                                    [](KeyboardJourneys &t, QAbstractScrollArea *view) {
                                                        // Two presses on the bar below its thumb, a page each.
                                                        QScrollBar *bar = view->verticalScrollBar();
                                                        for (int press = 0; press < 2; ++press) {
                                                            QTest::mouseClick(
                                                                bar, Qt::LeftButton, {},
                                                                QPoint(bar->width() / 2, bar->height() - 4));
                                                            t.paintFrame();
                                                        }
                                                    },
                                                    2},
                                     ScrollAwayCase{"ListPageDownThenDown", false, false,
                                                    [](KeyboardJourneys &t, QAbstractScrollArea *) {
                                                        t.press(Qt::Key_PageDown);
                                                        t.press(Qt::Key_PageDown);
                                                    },
                                                    1},
                                     ScrollAwayCase{"GridWheelThenDown", true, false, wheel12Notches, 2}),
                     testing::Bool()),
    caseName<ScrollAwayCase>);

// ---------------------------------------------------------------------------
// A result scrolled out of view has the focus back when it comes back from
// where it went, and the list stays where the user left it: the sheet that
// Return opened, closed with Escape; the sheet of a row in view that a
// click opened, closed with Escape; the menu strip after a lone Alt, left
// with Escape; another window that took the activation and gave it back.
// The same icon has the focus, out of view, and Return opens its sheet; the
// first key that moves the focus goes on from it (Down to the result below,
// Tab to its heart) and brings the result it reaches into view.

struct FocusBackCase
{
    const char *name;
    // Takes the focus away from the result that holds it, and gives it back.
    std::function<void(KeyboardJourneys &test, QAbstractScrollArea *view)> leaveAndComeBack;
    Qt::Key move;
    qsizetype reached; // the position of the result that move reaches
};

void PrintTo(const FocusBackCase &c, std::ostream *out)
{
    *out << c.name;
}

using FocusBackTest = KeyboardTest<FocusBackCase>;

TEST_P(FocusBackTest, AResultScrolledAwayHasTheFocusBackWhereTheListWasLeft)
{
    useView(false);
    QWidget *page = mainPageWithHome(true);
    auto *view = visible<app::ResultView>(page).value(0);
    ASSERT_TRUE(view && item(page, 2));
    ASSERT_TRUE(tabTo(item(page, 2))) << "Tab ends on " << nameOf(focus());
    const QString focusedKey = item(page, 2)->iconKey();
    turnWheel(view, 12);
    ASSERT_FALSE(view->viewport()->rect().intersects(static_cast<QWidget *>(focus())->geometry()))
        << "the view did not scroll it away";
    const int scrolled = view->verticalScrollBar()->value();

    c().leaveAndComeBack(*this, view);
    waitForRest();
    m_clock.pass(1000);
    paintFrame();
    app::ResultItem *holder = resultHolding(focus());
    ASSERT_TRUE(holder && holder == focus()) << "the focus is on " << nameOf(focus());
    EXPECT_EQ(holder->iconKey().toStdString(), focusedKey.toStdString()) << "the focus went to another icon";
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "the list moved";
    EXPECT_EQ(litResults(view), QList<qsizetype>()) << "results in view show a focus";

    press(Qt::Key_Return);
    waitForRest();
    m_clock.pass(1000);
    paintFrame();
    QWidget *sheet = shownSheet();
    ASSERT_TRUE(sheet) << "no sheet opened";
    const app::SearchResult &record = view->results().at(2);
    EXPECT_TRUE(shows(sheet, app::codeSnippet(record.packageName, record.icon))) << "the sheet of another icon";
    press(Qt::Key_Escape);
    waitForRest();

    press(c().move);
    holder = resultHolding(focus());
    ASSERT_TRUE(holder && holder->position() == c().reached) << "the focus is on " << nameOf(focus());
    EXPECT_TRUE(view->viewport()->rect().contains(holder->geometry())) << "the result it reached is out of view";
}

INSTANTIATE_TEST_SUITE_P(
    Results, FocusBackTest,
    testing::Combine(testing::Values(FocusBackCase{"DetailSheet",
                                                   [](KeyboardJourneys &t, QAbstractScrollArea *) {
                                                       t.press(Qt::Key_Return);
                                                       t.waitForRest();
                                                       ASSERT_TRUE(t.shownSheet()) << "no sheet opened";
                                                       t.press(Qt::Key_Escape);
                                                   },
                                                   Qt::Key_Down, 3},
                                     FocusBackCase{"ClickedRowSheet",
                                                   [](KeyboardJourneys &t, QAbstractScrollArea *view) {
                                                       QWidget *viewport = view->viewport();
                                                       QWidget *row = KeyboardJourneys::resultHolding(
                                                           viewport->childAt(viewport->rect().center()));
                                                       ASSERT_TRUE(row) << "no row in view";
                                                       KeyboardJourneys::tap(row);
                                                       t.waitForRest();
                                                       ASSERT_TRUE(t.shownSheet()) << "no sheet opened";
                                                       t.press(Qt::Key_Escape);
                                                       // The pointer leaves the list, and with it the row's hover.
                                                       testing_support::move(view, QPoint(view->width() / 2, -1));
                                                   },
                                                   Qt::Key_Down, 3},
                                     FocusBackCase{"MenuStrip",
                                                   [](KeyboardJourneys &t, QAbstractScrollArea *) {
                                                       t.pressAltAlone();
                                                       ASSERT_TRUE(qobject_cast<QMenuBar *>(KeyboardJourneys::focus()))
                                                           << "the strip has not the focus";
                                                       t.press(Qt::Key_Escape);
                                                   },
                                                   Qt::Key_Tab, 2},
                                     FocusBackCase{"AnotherWindow",
                                                   [](KeyboardJourneys &t, QAbstractScrollArea *) {
                                                       ASSERT_TRUE(t.activateAnotherWindowAndBack());
                                                   },
                                                   Qt::Key_Down, 3}),
                     testing::Bool()),
    caseName<FocusBackCase>);

// ---------------------------------------------------------------------------
// The arrows move the focus from result to result, from the first: Up and
// Down by a row, Left and Right by a tile in the grid. Each result they
// reach is scrolled wholly into view and is the one lit; Up from the first
// row goes to the search field above it.

struct ArrowCase
{
    const char *name;
    bool grid;
    QList<std::pair<Qt::Key, int>> presses;
};

void PrintTo(const ArrowCase &c, std::ostream *out)
{
    *out << c.name;
}

using ArrowTest = KeyboardTest<ArrowCase>;

TEST_P(ArrowTest, TheArrowsMoveTheFocusBetweenResultsAndShowIt)
{
    useView(c().grid);
    QWidget *page = mainPageWithHome();
    auto *view = visible<app::ResultView>(page).value(0);
    ASSERT_TRUE(view && item(page, 0));
    ASSERT_TRUE(tabTo(item(page, 0))) << "Tab ends on " << nameOf(focus());
    const int columns = view->columnCount();

    qsizetype expected = 0;
    for (const auto &[key, count] : c().presses) {
        for (int time = 1; time <= count; ++time) {
            press(key);
            expected += key == Qt::Key_Down ? columns : key == Qt::Key_Up ? -columns : key == Qt::Key_Right ? 1 : -1;
            SCOPED_TRACE(testing::Message() << QKeySequence(key).toString().toStdString() << " " << time);
            if (expected < 0) {
                ASSERT_EQ(focus(), searchField(page)) << "the focus is on " << nameOf(focus());
                return;
            }
            app::ResultItem *holder = resultHolding(focus());
            ASSERT_TRUE(holder && holder == focus()) << "the focus is on " << nameOf(focus());
            ASSERT_EQ(holder->position(), expected);
            EXPECT_TRUE(view->viewport()->rect().contains(holder->geometry())) << "it stands out of view";
            EXPECT_EQ(litResults(view), QList<qsizetype>{expected});
        }
    }
    FAIL() << "the presses end in the results";
}

INSTANTIATE_TEST_SUITE_P(
    Results, ArrowTest,
    testing::Combine(testing::Values(ArrowCase{"List", false, {{Qt::Key_Down, 24}, {Qt::Key_Up, 25}}},
                                     ArrowCase{"Grid",
                                               true,
                                               {{Qt::Key_Right, 3},
                                                {Qt::Key_Down, 5},
                                                {Qt::Key_Left, 2},
                                                {Qt::Key_Up, 5},
                                                {Qt::Key_Left, 1},
                                                {Qt::Key_Up, 1}}}),
                     testing::Bool()),
    caseName<ArrowCase>);

// The list that holds the focus goes when the toggle shows the grid: the
// focus leaves its rows as they are deleted, and the grid comes.
class ViewChangeTest : public KeyboardJourneys
{};

TEST_F(ViewChangeTest, TheToggleReplacesAListWhoseRowHoldsTheFocus)
{
    useView(false);
    QWidget *page = mainPageWithHome();
    ASSERT_TRUE(tabTo(item(page, 2))) << "Tab ends on " << nameOf(focus());
    tap(toggleButton(page));
    paintFrame();
    const QList<app::ResultView *> views = visible<app::ResultView>(page);
    ASSERT_EQ(views.size(), 1);
    EXPECT_GT(views.first()->columnCount(), 1) << "the grid shows";
}

// ---------------------------------------------------------------------------
// Return presses the focused control as a tap does.

struct ReturnCase
{
    const char *name;
    // Opens the screen from the main page with "home"; the control to press.
    std::function<QWidget *(KeyboardJourneys &test, QWidget *page, QWidget **screen)> control;
    // What the window shows once it is pressed; before: the window as the control was reached.
    std::function<void(KeyboardJourneys &test, QWidget *page, QWidget *screen, const QImage &before)> pressed;
};

void PrintTo(const ReturnCase &c, std::ostream *out)
{
    *out << c.name;
}

using ReturnTest = KeyboardTest<ReturnCase>;

TEST_P(ReturnTest, ReturnPressesTheFocusedControl)
{
    QWidget *page = mainPageWithHome();
    QWidget *screen = page;
    QWidget *control = c().control(*this, page, &screen);
    ASSERT_TRUE(control);
    ASSERT_TRUE(tabTo(control)) << "Tab ends on " << nameOf(focus());
    const QImage before = shownImage();
    press(Qt::Key_Return);
    waitForRest();
    m_clock.pass(1000);
    paintFrame();
    c().pressed(*this, page, screen, before);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ReturnTest,
    testing::Combine(
        testing::Values(ReturnCase{"Heart",
                                   [](KeyboardJourneys &, QWidget *page, QWidget **) {
                                       app::ResultItem *first = KeyboardJourneys::item(page, 0);
                                       return first ? first->favoriteButton() : nullptr;
                                   },
                                   [](KeyboardJourneys &t, QWidget *page, QWidget *, const QImage &) {
                                       app::ResultItem *first = KeyboardJourneys::item(page, 0);
                                       EXPECT_TRUE(app::Favorites::singleton().isFavorite(first->iconKey()));
                                       EXPECT_EQ(t.shownInkColour(t.shownImage(),
                                                                  first->favoriteButton()->findChild<app::MyIcon *>()),
                                                 QColor(0xF4, 0x43, 0x36))
                                           << "the heart is red";
                                   }},
                        ReturnCase{
                            "DarkModeSwitch",
                            [](KeyboardJourneys &t, QWidget *page, QWidget **screen) -> QWidget * {
                                *screen = t.openSettings(page);
                                return (*screen)->findChild<app::SwitchRowState *>()->findChild<toolkit::Switch *>();
                            },
                            [](KeyboardJourneys &t, QWidget *, QWidget *, const QImage &before) {
                                const bool wasDark = qGray(before.pixel(5, before.height() - 5)) < 128;
                                EXPECT_NE(toolkit::Theme::current().isDark(), wasDark);
                                const QImage after = t.shownImage();
                                EXPECT_NE(qGray(after.pixel(5, after.height() - 5)) < 128, wasDark)
                                    << "the page's ground is in the other theme";
                            }},
                        ReturnCase{"BackButton",
                                   [](KeyboardJourneys &t, QWidget *page, QWidget **screen) -> QWidget * {
                                       *screen = t.openSettings(page);
                                       return (*screen)->findChild<toolkit::AppBar *>()->leading();
                                   },
                                   [](KeyboardJourneys &t, QWidget *page, QWidget *, const QImage &before) {
                                       EXPECT_EQ(t.topPage(), page);
                                       // The app bar's title reads the main page's again.
                                       const QRect title = t.inWindow(page->findChild<toolkit::AppBar *>());
                                       EXPECT_GT(KeyboardJourneys::differing(before, t.shownImage(),
                                                                             title.adjusted(100, 0, -100, 0)),
                                                 100);
                                   }}),
        testing::Bool()),
    caseName<ReturnCase>);

// ---------------------------------------------------------------------------
// With the drawer, the detail sheet or the grid-size sheet open, 60 Tabs and
// 60 Shift+Tabs keep the focus on the layer's controls, and nothing beside
// its panel changes: nothing beneath lights up. Escape closes the layer and
// the control that opened it has the focus again, lit as it was.

struct LayerCase
{
    const char *name;
    bool grid;
    // The control that opens the layer, once the main page shows "home",
    // and the way Tab goes there from the search field.
    std::function<QWidget *(QWidget *page)> opener;
    Qt::KeyboardModifiers direction;
    // Opens the layer from the focused opener.
    std::function<void(KeyboardJourneys &test, QWidget *page)> open;
};

void PrintTo(const LayerCase &c, std::ostream *out)
{
    *out << c.name;
}

using LayerTest = KeyboardTest<LayerCase>;

TEST_P(LayerTest, TheFocusStaysInTheOpenLayerAndGoesBackToItsOpener)
{
    app::Settings::isListView(!c().grid);
    QWidget *page = mainPageWithHome();
    QWidget *opener = c().opener(page);
    ASSERT_TRUE(opener);
    ASSERT_TRUE(tabTo(opener, c().direction)) << "Tab ends on " << nameOf(focus());
    const QImage openerLit = shownImage().copy(inWindow(opener));

    c().open(*this, page);
    waitForRest();
    m_clock.pass(200);
    paintFrame();
    toolkit::Route *layer = routes().last();
    ASSERT_GT(routes().size(), 1) << "no layer opened";
    const QRect panel = inWindow(layer->panel());
    const QImage opened = shownImage();

    for (const Qt::KeyboardModifiers direction : {Qt::NoModifier, Qt::ShiftModifier}) {
        for (int tabs = 1; tabs <= 60; ++tabs) {
            press(Qt::Key_Tab, direction);
            ASSERT_TRUE(focus() && layer->isAncestorOf(focus()))
                << tabs << (direction ? " Shift+Tabs" : " Tabs") << " put the focus on " << nameOf(focus());
            ASSERT_EQ(differingOutside(opened, shownImage(), {panel}), 0)
                << tabs << (direction ? " Shift+Tabs" : " Tabs") << " changed the window beside the layer";
        }
    }

    press(Qt::Key_Escape);
    waitForRest();
    m_clock.pass(200);
    paintFrame();
    EXPECT_EQ(focus(), opener) << "the focus is on " << nameOf(focus());
    EXPECT_EQ(shownImage().copy(inWindow(opener)), openerLit) << "the opener shows its focus layer again";
}

INSTANTIATE_TEST_SUITE_P(
    Layers, LayerTest,
    testing::Combine(
        testing::Values(LayerCase{"Drawer", false, [](QWidget *page) { return KeyboardJourneys::menuButton(page); },
                                  Qt::ShiftModifier,
                                  [](KeyboardJourneys &t, QWidget *) {
                                      t.press(Qt::Key_Return);
                                  }},
                        LayerCase{"DetailSheet", false,
                                  [](QWidget *page) -> QWidget * { return KeyboardJourneys::item(page, 0); },
                                  Qt::NoModifier,
                                  [](KeyboardJourneys &t, QWidget *) {
                                      t.press(Qt::Key_Return);
                                  }},
                        // No key gives the long press that opens the grid-size sheet: it
                        // opens as the long press opens it, with the focus on the toggle.
                        LayerCase{"GridSizeSheet", true,
                                  [](QWidget *page) { return KeyboardJourneys::toggleButton(page); }, Qt::ShiftModifier,
                                  [](KeyboardJourneys &, QWidget *page) {
                                      app::selectGridSize(page);
                                  }}),
        testing::Bool()),
    caseName<LayerCase>);

// ---------------------------------------------------------------------------
// No stop without a visible highlight: on the main page, the settings screen
// and the detail sheet, every Tab and Shift+Tab moves the focus to another
// control, whose pixels change, and changes nothing but the controls that
// take and leave the focus.

struct ScreenCase
{
    const char *name;
    // Opens the screen from the main page with "home" and puts the focus at
    // its start; the Tabs then pressed forward and back.
    std::function<void(KeyboardJourneys &test, QWidget *page)> open;
    int tabs;
    int backTabs;
};

void PrintTo(const ScreenCase &c, std::ostream *out)
{
    *out << c.name;
}

using StopsTest = KeyboardTest<ScreenCase>;

TEST_P(StopsTest, EveryTabLightsTheControlItReaches)
{
    QWidget *page = mainPageWithHome();
    c().open(*this, page);
    m_clock.pass(200);
    paintFrame();
    for (const Qt::KeyboardModifiers direction : {Qt::NoModifier, Qt::ShiftModifier}) {
        for (int tabs = 1; tabs <= (direction ? c().backTabs : c().tabs); ++tabs) {
            QWidget *left = focus();
            const QImage before = shownImage();
            press(Qt::Key_Tab, direction);
            QWidget *reached = focus();
            const QImage after = shownImage();
            SCOPED_TRACE(testing::Message() << tabs << (direction ? " Shift+Tabs" : " Tabs") << ", from "
                                            << nameOf(left) << " to " << nameOf(reached));
            ASSERT_TRUE(reached && reached != left);
            EXPECT_GT(differing(before, after, inWindow(reached)), 0) << "the control shows no focus";
            QList<QRect> controls = {inWindow(reached)};
            if (left && left->isVisible() && (left->focusPolicy() & Qt::TabFocus))
                controls.append(inWindow(left));
            EXPECT_EQ(differingOutside(before, after, controls), 0) << "more changed than the two controls";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StopsTest,
    testing::Combine(testing::Values(
                         // From the search field: its clear button, three results with their two
                         // buttons; back past the field to the toggle and the menu button.
                         ScreenCase{"MainPage", [](KeyboardJourneys &, QWidget *) {}, 10, 12},
                         ScreenCase{"Settings",
                                    [](KeyboardJourneys &t, QWidget *page) {
                                        t.openDrawerEntry(page, QStringLiteral("Settings"));
                                    },
                                    12, 12},
                         ScreenCase{"DetailSheet",
                                    [](KeyboardJourneys &t, QWidget *page) { t.openSheetOfFirstResult(page); }, 8, 8}),
                     testing::Bool()),
    caseName<ScreenCase>);

// ---------------------------------------------------------------------------

using SheetOrderTest = ThemedTest;

// Tab goes through the detail sheet as it reads: the heart, the copy
// button, the word chips from left to right, then the set box's home and
// open buttons, and round again. The sheet is that of the favourite
// MdiIcons.abTesting, whose set box has both buttons.
TEST_P(SheetOrderTest, TabFollowsTheSheetTopToBottomThenLeftToRight)
{
    storeTwoFavourites();
    openDrawerEntry(openApp(), QStringLiteral("Favorites"));
    app::ResultItem *abTesting = item(topPage(), 1);
    ASSERT_TRUE(abTesting);
    tap(abTesting);
    waitForRest();
    QWidget *sheet = shownSheet();
    ASSERT_TRUE(sheet);
    QList<toolkit::ActionChip *> chips = visible<toolkit::ActionChip>(sheet);
    std::sort(chips.begin(), chips.end(), [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    ASSERT_EQ(chips.size(), 2) << "the chips ab and testing";
    const QList<QWidget *> expected = {buttonWithGlyph(sheet, u"Icons.favorite"),
                                       buttonWithGlyph(sheet, u"Icons.content_copy"),
                                       chips[0],
                                       chips[1],
                                       buttonWithGlyph(sheet, u"MdiIcons.homeCircle"),
                                       openPackageButton(sheet)};
    ASSERT_FALSE(expected.contains(nullptr));

    for (int round = 0; round < 2; ++round) {
        for (QWidget *next : expected) {
            press(Qt::Key_Tab);
            EXPECT_EQ(focus(), next) << "the focus is on " << nameOf(focus());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sheet, SheetOrderTest, testing::Bool(), themeName);

// ---------------------------------------------------------------------------
// The focus ring: once Tab reaches a control, a ring around it stands out
// 3:1 or more (WCAG contrast of relative luminance) from what the same
// pixels showed before, on the blue app bar as on the page, the field and
// the sheet: along every one of 16 rays from the control's centre to its
// edge, a pixel does. The ring stays clear of what the control shows inside
// it: no pixel in the box of its text stands out so.

struct RingCase
{
    const char *name;
    // Opens the screen from the main page with "home"; the control.
    std::function<QWidget *(KeyboardJourneys &test, QWidget *page)> control;
    // The way Tab goes there from where the screen puts the focus.
    Qt::KeyboardModifiers direction;
    // Where in the control its text lies, among the ground (none: not checked).
    std::function<QRect(const QWidget *control)> textArea = {};
};

void PrintTo(const RingCase &c, std::ostream *out)
{
    *out << c.name;
}

using FocusRingTest = KeyboardTest<RingCase>;

TEST_P(FocusRingTest, TheFocusedControlShowsARingThatStandsOut)
{
    QWidget *page = mainPageWithHome();
    QWidget *control = c().control(*this, page);
    ASSERT_TRUE(control);
    m_clock.pass(200);
    paintFrame();
    ASSERT_NE(focus(), control);
    const QImage unfocused = shownImage();
    ASSERT_TRUE(tabTo(control, c().direction)) << "Tab ends on " << nameOf(focus());
    const QImage focused = shownImage();

    const QRect box = inWindow(control);
    const QPointF centre = QRectF(box).center();
    for (int ray = 0; ray < 16; ++ray) {
        const qreal angle = ray * M_PI / 8;
        const QPointF step(std::cos(angle) / 2, std::sin(angle) / 2);
        QSet<QPoint> standingOut;
        for (QPointF at = centre; box.contains(at.toPoint()); at += step) {
            const QPoint pixel = at.toPoint();
            if (toolkit::contrastRatio(QColor(unfocused.pixel(pixel)), QColor(focused.pixel(pixel))) >= 3)
                standingOut.insert(pixel);
        }
        EXPECT_FALSE(standingOut.isEmpty()) << "no ring towards " << ray * 22.5 << " degrees";
    }

    if (!c().textArea)
        return;
    // The text's box: the pixels of the area that differ from its ground.
    const QRect area = c().textArea(control).translated(box.topLeft());
    const QRgb ground = unfocused.pixel(area.topLeft());
    QRect text;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (unfocused.pixel(x, y) != ground)
                text |= QRect(x, y, 1, 1);
    ASSERT_FALSE(text.isEmpty()) << "no text shown";
    int covered = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            if (toolkit::contrastRatio(QColor(unfocused.pixel(x, y)), QColor(focused.pixel(x, y))) >= 3)
                ++covered;
    EXPECT_EQ(covered, 0) << "pixels of the text under the ring";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, FocusRingTest,
    testing::Combine(
        testing::Values(
            RingCase{"ClearButton",
                     [](KeyboardJourneys &, QWidget *page) { return KeyboardJourneys::clearButton(page); },
                     Qt::NoModifier},
            RingCase{"Toggle", [](KeyboardJourneys &, QWidget *page) { return KeyboardJourneys::toggleButton(page); },
                     Qt::ShiftModifier},
            RingCase{"MenuButton", [](KeyboardJourneys &, QWidget *page) { return KeyboardJourneys::menuButton(page); },
                     Qt::ShiftModifier},
            RingCase{"Row",
                     [](KeyboardJourneys &, QWidget *page) -> QWidget * { return KeyboardJourneys::item(page, 0); },
                     Qt::NoModifier},
            RingCase{"Chip",
                     [](KeyboardJourneys &t, QWidget *page) -> QWidget * {
                         t.openSheetOfFirstResult(page);
                         return KeyboardJourneys::visible<toolkit::ActionChip>(t.shownSheet()).value(0);
                     },
                     Qt::NoModifier},
            RingCase{
                "Switch",
                [](KeyboardJourneys &t, QWidget *page) -> QWidget * {
                    return t.openSettings(page)->findChild<app::SwitchRowState *>()->findChild<toolkit::Switch *>();
                },
                Qt::NoModifier},
            // The value "100" of Maximum Search Results; its text lies in the
            // left half, above the underline.
            RingCase{"Dropdown",
                     [](KeyboardJourneys &t, QWidget *page) -> QWidget * {
                         return t.openSettings(page)->findChild<app::SelectRowState *>()->dropdown();
                     },
                     Qt::NoModifier,
                     [](const QWidget *control) {
                         return QRect(0, 0, control->width() / 2, control->height() - 12);
                     }}),
        testing::Bool()),
    caseName<RingCase>);

// ---------------------------------------------------------------------------
// A start with the theme and the grid stored: no control holds the focus
// before a key moves it there, so Return presses nothing; the first Tab
// lights the menu button, which stays lit when the window is left for
// another and activated again.

using StartTest = ThemedTest;

TEST_P(StartTest, NoControlHoldsTheFocusUnseen)
{
    app::Settings::isListView(false);
    QWidget *page = openApp();
    m_clock.pass(200);
    paintFrame();
    const QImage start = shownImage();
    const QWidget *held = focus();
    EXPECT_FALSE(held && (held->focusPolicy() & Qt::TabFocus)) << nameOf(held) << " holds the focus unseen";

    press(Qt::Key_Return);
    waitForRest();
    EXPECT_EQ(routes().size(), 1) << "Return opened a layer";

    press(Qt::Key_Tab);
    ASSERT_EQ(focus(), menuButton(page)) << "the focus is on " << nameOf(focus());
    const QImage lit = shownImage().copy(inWindow(menuButton(page)));
    EXPECT_NE(lit, start.copy(inWindow(menuButton(page)))) << "the menu button shows no focus";

    ASSERT_TRUE(activateAnotherWindowAndBack());
    m_clock.pass(100);
    paintFrame();
    EXPECT_EQ(focus(), menuButton(page));
    EXPECT_EQ(shownImage().copy(inWindow(menuButton(page))), lit) << "the menu button is no longer lit";
}

INSTANTIATE_TEST_SUITE_P(StoredThemeAndGrid, StartTest, testing::Bool(), themeName);

// ---------------------------------------------------------------------------
// The grid-size sheet opens from the keyboard as a desktop program's context
// menu does: the Menu key or Shift+F10 on the focused list/grid toggle. It
// gives the focus back to the toggle, lit as it was, when it closes.

struct ContextMenuCase
{
    const char *name;
    std::function<void(KeyboardJourneys &test)> ask;
};

void PrintTo(const ContextMenuCase &c, std::ostream *out)
{
    *out << c.name;
}

using ContextMenuKeyTest = KeyboardTest<ContextMenuCase>;

TEST_P(ContextMenuKeyTest, TheKeyOnTheToggleOpensTheGridSizeSheetAndClosingItGivesTheFocusBack)
{
    app::Settings::isListView(false);
    QWidget *page = mainPageWithHome();
    QWidget *toggle = toggleButton(page);
    ASSERT_TRUE(tabTo(toggle, Qt::ShiftModifier)) << "Tab ends on " << nameOf(focus());
    const QImage lit = shownImage().copy(inWindow(toggle));

    c().ask(*this);
    waitForRest();
    m_clock.pass(200);
    paintFrame();
    ASSERT_EQ(routes().size(), 2) << "no sheet opened";
    const QList<QLabel *> labels = routes().last()->findChildren<QLabel *>();
    ASSERT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](const QLabel *label) { return label->text() == u"Select Grid Icon Size:"; }));
    press(Qt::Key_Tab);
    EXPECT_TRUE(focus() && routes().last()->isAncestorOf(focus())) << "the focus is on " << nameOf(focus());

    press(Qt::Key_Escape);
    waitForRest();
    m_clock.pass(200);
    paintFrame();
    EXPECT_EQ(focus(), toggle) << "the focus is on " << nameOf(focus());
    EXPECT_EQ(shownImage().copy(inWindow(toggle)), lit) << "the toggle shows its focus again";
}

INSTANTIATE_TEST_SUITE_P(Keys, ContextMenuKeyTest,
                         testing::Combine(testing::Values(
                                              // The Menu key as the window system hands it on: its press, then a
                                              // context menu asked for by the keyboard, which Qt gives the focus.
                                              ContextMenuCase{
                                                  "MenuKey",
                                                  [](KeyboardJourneys &t) {
                                                      QTest::keyPress(KeyboardJourneys::focus(), Qt::Key_Menu);
                                                      QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(),
                                                                                QCursor::pos());
                                                      QCoreApplication::sendEvent(t.window()->windowHandle(), &request);
                                                      QTest::keyRelease(KeyboardJourneys::focus(), Qt::Key_Menu);
                                                  }},
                                              ContextMenuCase{"ShiftF10",
                                                              [](KeyboardJourneys &t) {
                                                                  t.press(Qt::Key_F10, Qt::ShiftModifier);
                                                              }}),
                                          testing::Bool()),
                         caseName<ContextMenuCase>);

// ---------------------------------------------------------------------------
// A layer that the mouse opened, while no control had the focus, gives it
// to the control that opened it when it closes, without lighting it: the
// next Tab goes on from there.

using MouseOpenerTest = ThemedTest;

TEST_P(MouseOpenerTest, TheGridSizeSheetOfALongPressGivesTheFocusToTheToggle)
{
    app::Settings::isListView(false);
    QWidget *page = mainPageWithHome();
    focus()->clearFocus();
    QWidget *toggle = toggleButton(page);
    const QImage unlit = shownImage().copy(inWindow(toggle));

    const QPoint centre = toggle->rect().center();
    testing_support::press(toggle, centre);
    QTest::qWait(toolkit::LongPressDetector::kLongPressTimeoutMs + 100);
    testing_support::release(toggle, centre);
    waitForRest();
    ASSERT_EQ(routes().size(), 2) << "no sheet opened";
    // A tap on the scrim above the sheet closes it.
    testing_support::click(routes().last(), QPoint(500, 20));
    waitForRest();
    m_clock.pass(1000);
    paintFrame();
    EXPECT_EQ(focus(), toggle) << "the focus is on " << nameOf(focus());
    EXPECT_EQ(shownImage().copy(inWindow(toggle)), unlit) << "the mouse lit the toggle";
    press(Qt::Key_Tab);
    EXPECT_EQ(focus(), searchField(page)) << "Tab went to " << nameOf(focus());
}

INSTANTIATE_TEST_SUITE_P(Sheet, MouseOpenerTest, testing::Bool(), themeName);

// ---------------------------------------------------------------------------
// The focus goes back to the result that had it when the layers above close,
// whatever changed while they were open: a result focused by Tab, the drawer
// opened with the mouse, then Settings and its Dark Mode switch by keyboard;
// Escape: the same result has the focus again, lit, and the list has not
// moved.

using ThemeChangeFocusTest = ThemedTest;

TEST_P(ThemeChangeFocusTest, TheFocusGoesBackToTheSameResultAfterAThemeChange)
{
    QWidget *page = mainPageWithHome();
    auto *view = visible<app::ResultView>(page).value(0);
    ASSERT_TRUE(view);
    ASSERT_TRUE(tabTo(item(page, 2))) << "Tab ends on " << nameOf(focus());
    const QString iconKey = item(page, 2)->iconKey();
    const int scrolled = view->verticalScrollBar()->value();

    tap(menuButton(page));
    waitForRest();
    ASSERT_TRUE(tabTo(entryButton(QStringLiteral("Settings")), Qt::ShiftModifier)) << "Tab ends on " << nameOf(focus());
    press(Qt::Key_Return);
    waitForRest();
    auto *row = topPage()->findChild<app::SwitchRowState *>();
    ASSERT_TRUE(row);
    ASSERT_TRUE(tabTo(row->findChild<toolkit::Switch *>())) << "Tab ends on " << nameOf(focus());
    press(Qt::Key_Return);
    waitForRest();
    ASSERT_NE(toolkit::Theme::current().isDark(), GetParam());

    press(Qt::Key_Escape);
    waitForRest();
    m_clock.pass(1000);
    paintFrame();
    auto *focused = qobject_cast<app::ResultItem *>(focus());
    ASSERT_TRUE(focused) << "the focus is on " << nameOf(focus());
    EXPECT_EQ(focused->iconKey().toStdString(), iconKey.toStdString());
    EXPECT_EQ(focused->position(), 2);
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "the list moved";
    // Its ground beside the glyph: the focus layer over the ground of the
    // row below, which is not lit.
    const QImage image = shownImage();
    const QPoint ground = focused->mapTo(window(), QPoint(3, focused->height() / 2));
    EXPECT_NE(image.pixel(ground), image.pixel(ground + QPoint(0, focused->height()))) << "the row shows no focus";
}

INSTANTIATE_TEST_SUITE_P(Drawer, ThemeChangeFocusTest, testing::Bool(), themeName);

// ---------------------------------------------------------------------------
// In the program's main window, a lone Alt puts the menu strip in its
// keyboard mode, which shows on its active menu, "File"; Escape gives the
// focus back to the result that had it, lit. Alt+F opens the File menu;
// Escape from it leaves the strip in its keyboard mode, shown, and a second
// Escape gives the focus back.

using MenuStripTest = ThemedTest;

TEST_P(MenuStripTest, TheStripShowsItsActiveMenuAndEscapeGivesTheFocusBack)
{
    QWidget *page = mainPageWithHome(true);
    auto *strip = window()->findChild<QMenuBar *>();
    ASSERT_TRUE(strip && !strip->actions().isEmpty());
    app::ResultItem *third = item(page, 2);
    ASSERT_TRUE(tabTo(third)) << "Tab ends on " << nameOf(focus());
    const QImage before = shownImage();
    const QRect file = UserJourneys::inWindow(strip, strip->actionGeometry(strip->actions().first()));
    const auto expectShown = [&](const char *when) {
        EXPECT_EQ(focus(), strip) << when << ": the focus is on " << nameOf(focus());
        EXPECT_GT(differing(before, shownImage(), file), file.width() * file.height() / 2)
            << when << ": \"File\" shows no highlight";
    };
    const auto expectFocusBack = [&](const char *when) {
        EXPECT_EQ(focus(), third) << when << ": the focus is on " << nameOf(focus());
        EXPECT_EQ(differing(before, shownImage(), before.rect()), 0)
            << when << ": the window is not as it was, the row lit";
    };

    pressAltAlone();
    expectShown("Alt");
    press(Qt::Key_Escape);
    expectFocusBack("Alt, Escape");

    press(Qt::Key_F, Qt::AltModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu) << "Alt+F opened no menu";
    QTest::keyClick(menu, Qt::Key_Escape);
    m_clock.pass(100);
    paintFrame();
    EXPECT_FALSE(QApplication::activePopupWidget());
    expectShown("Alt+F, Escape");
    press(Qt::Key_Escape);
    expectFocusBack("Alt+F, Escape, Escape");
}

INSTANTIATE_TEST_SUITE_P(MainWindow, MenuStripTest, testing::Bool(), themeName);

// ---------------------------------------------------------------------------
// The detail sheet follows the window's width in every frame of a resize:
// opened at 1000 px and narrowed frame by frame to 480 px, then widened
// again, each frame shows the sheet as one opened at that width shows it,
// its word chips centred under the snippet.

class SheetWidthTest : public ThemedTest
{
protected:
    // The pixels at which picture differs from wanted; all when their sizes differ.
    static int differingFrom(const QImage &picture, const QImage &wanted)
    {
        if (picture.size() != wanted.size())
            return picture.width() * picture.height();
        return differing(picture, wanted, picture.rect());
    }

    // The window's pixels of the sheet's panel below its round top corners,
    // beside which the page beneath shows.
    QImage sheetPicture() const
    {
        return shownImage().copy(inWindow(routes().last()->panel()).adjusted(0, cornerRadius, 0, 0));
    }

    static constexpr int cornerRadius = 28;

    // The detail sheet of the first result, opened in a window width wide,
    // once its chips are centred.
    QImage sheetOpenedAt(QWidget *page, int width)
    {
        window()->resize(width, 720);
        settle();
        EXPECT_TRUE(openSheetOfFirstResult(page));
        QTest::qWait(10);
        paintFrame();
        const QImage picture = sheetPicture();
        press(Qt::Key_Escape);
        waitForRest();
        return picture;
    }
};

TEST_P(SheetWidthTest, ASheetNarrowedAndWidenedLooksAsOneOpenedAtEachWidth)
{
    QWidget *page = mainPageWithHome();
    // A sheet is at most 640 wide.
    std::map<int, QImage> opened;
    for (const int width : {480, 560, 640})
        opened[width] = sheetOpenedAt(page, width);

    window()->resize(1000, 720);
    settle();
    QWidget *sheet = openSheetOfFirstResult(page);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(visible<toolkit::ActionChip>(sheet).size(), 2) << "the chips add and home";
    QTest::qWait(10);
    paintFrame();
    ASSERT_EQ(differingFrom(sheetPicture(), opened[640]), 0);
    for (const int width : {900, 760, 640, 560, 480, 560, 640, 760, 1000}) {
        // One frame: the resize, then the paint, with no event handled between.
        window()->resize(width, 720);
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window(), &request);
        EXPECT_EQ(differingFrom(sheetPicture(), opened[std::min(width, 640)]), 0)
            << "pixels differ from a sheet opened at " << width << " px";
    }
}

INSTANTIATE_TEST_SUITE_P(Sheet, SheetWidthTest, testing::Bool(), themeName);

} // namespace
