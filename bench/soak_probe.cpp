// The host program through a long session, for the memory soak benchmark.
// It starts as Glyphhound starts (the catalogue already installed; its web
// requests stay on the loopback interface) and, once the main page shows its
// search field, goes through the number of rounds its one argument names,
// as a user would:
//
// 1. types a word into the main page's field ("home", "arrow", "user" and
//    "star" in turn) and waits for its results;
// 2. opens the detail sheet of the first hit; every other round opens the
//    set of that hit from the sheet's open-package button, waits for the
//    set's rows and goes back; closes the sheet with a tap on its scrim;
// 3. toggles the results between list and grid;
// 4. in the other rounds opens a set from the drawer (the largest sets among
//    them, in turn), waits for its rows and goes back.
//
// Every wait runs until the routes have come to rest as well. Animations move
// on a clock that passes 16 ms at each turn of the event loop, so that a
// round takes the work of its frames rather than its motions' real time.
// After each round the process's resident memory goes to standard output as
// "round <number> <kilobytes>"; after the last the program ends. A round
// that gets stuck ends it with a line on standard error and exit code 1.

#include "app/icon_index.h"
#include "app/model/settings.h"
#include "app/ui/drawer.h"
#include "app/ui/my_icon.h"
#include "app/ui/result_view.h"
#include "engine/application_main.h"
#include "tests/support/loopback_requests.h"
#include "tests/support/widget_testing.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/route.h"
#include "toolkit/framework/state.h"
#include "toolkit/material/app_bar.h"
#include "toolkit/material/icon_button.h"
#include "toolkit/material/text_field.h"

#include "bench/resident_memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

const QStringList words = {QStringLiteral("home"), QStringLiteral("arrow"), QStringLiteral("user"),
                           QStringLiteral("star")};
const QStringList drawerSets = {
    QStringLiteral("MdiIcons"),         QStringLiteral("Icons"),        QStringLiteral("CommunityMaterialIcons"),
    QStringLiteral("FontAwesomeIcons"), QStringLiteral("IcoFontIcons"), QStringLiteral("LineAwesomeIcons")};

constexpr int longestWaitMs = 20000;

template<typename T>
QList<T *> visible(const QWidget *root)
{
    QList<T *> found;
    for (T *widget : root->findChildren<T *>())
        if (widget->isVisible())
            found.append(widget);
    return found;
}

void tap(QWidget *widget)
{
    testing_support::click(widget, widget->rect().center());
}

toolkit::Navigator *mainNavigator()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *navigator = window->findChild<toolkit::Navigator *>())
            return navigator;
    return nullptr;
}

// The rounds, driven through the main window's navigator.
class Session
{
public:
    void runRound(int round)
    {
        search(words[round % words.size()]);
        openSheetOfFirstHit();
        if (round % 2 == 0)
            runSetPage(openPackageButton(), 3);
        closeSheet();
        toggleListAndGrid();
        if (round % 2 == 1)
            openSetFromDrawer(drawerSets[(round / 2) % drawerSets.size()]);
    }

    // Waits until the application has mounted its main page and the page
    // shows its search field (the catalogue is installed).
    void waitForMainPage()
    {
        waitFor("the search field", [&] { return (m_navigator = mainNavigator()) && searchField(); });
    }

private:
    QList<toolkit::Route *> routes() const
    {
        return m_navigator->findChildren<toolkit::Route *>(Qt::FindDirectChildrenOnly);
    }

    toolkit::Route *topRoute() const { return routes().last(); }

    // Depth routes stand and none of them moves or leaves.
    bool atRestWithDepth(int depth) const
    {
        const QList<toolkit::Route *> all = routes();
        return m_navigator->depth() == depth
            && std::all_of(all.begin(), all.end(), [](const toolkit::Route *route) { return route->isAtRest(); });
    }

    // Passes frames of the clock, handling events and builds, until done()
    // holds.
    void waitFor(const char *what, const std::function<bool()> &done)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            m_clock.pass(16);
            toolkit::State::flushBuilds();
            if (done())
                return;
            if (waited.elapsed() > longestWaitMs)
                throw std::runtime_error(std::string("waited in vain for ") + what);
        }
    }

    QLineEdit *searchField() const
    {
        const QList<toolkit::TextField *> fields = visible<toolkit::TextField>(routes().first());
        return fields.isEmpty() ? nullptr : fields.first()->lineEdit();
    }

    // The shown result view of the top route once it holds items.
    bool topRouteShowsResults() const
    {
        const QList<app::ResultView *> views = visible<app::ResultView>(topRoute());
        return !views.isEmpty() && views.first()->itemCount() > 0;
    }

    toolkit::IconButton *buttonWithGlyph(const char16_t *iconKey) const
    {
        const app::IconGlyph *glyph = app::iconIndex().find(iconKey);
        for (toolkit::IconButton *button : visible<toolkit::IconButton>(topRoute())) {
            const auto *icon = button->findChild<app::MyIcon *>();
            if (icon && icon->glyph() == glyph)
                return button;
        }
        throw std::runtime_error("a button is missing");
    }

    QWidget *openPackageButton() const { return buttonWithGlyph(u"MdiIcons.arrowRightBox"); }

    // Clears the field (the help panel shows), then types word and waits for
    // its results: the answers to the shorter texts on the way are dropped.
    void search(const QString &word)
    {
        QLineEdit *field = searchField();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        waitFor("the help panel", [&] { return visible<app::ResultView>(routes().first()).isEmpty(); });
        QTest::keyClicks(field, word);
        waitFor("the results", [&] { return topRouteShowsResults(); });
    }

    void openSheetOfFirstHit()
    {
        const QList<app::ResultItem *> items = visible<app::ResultItem>(topRoute());
        const auto first = std::find_if(items.begin(), items.end(),
                                        [](const app::ResultItem *item) { return item->position() == 0; });
        if (first == items.end())
            throw std::runtime_error("the first hit is not shown");
        tap(*first);
        waitFor("the detail sheet", [&] { return atRestWithDepth(2); });
    }

    void closeSheet()
    {
        testing_support::click(m_navigator, QPoint(m_navigator->width() / 2, 10));
        waitFor("the sheet to close", [&] { return atRestWithDepth(1); });
    }

    // Taps the toggle; the view of the other kind replaces the shown one.
    void toggleListAndGrid()
    {
        const QPointer<app::ResultView> shown = visible<app::ResultView>(topRoute()).value(0);
        tap(buttonWithGlyph(app::Settings::isListView() ? u"Icons.format_list_bulleted" : u"Icons.view_module"));
        waitFor("the other view", [&] { return shown.isNull() && topRouteShowsResults(); });
    }

    // Taps button, which pushes a set page over depth - 1 routes, waits for
    // the set's rows, and goes back.
    void runSetPage(QWidget *button, int depth)
    {
        tap(button);
        waitFor("the set's rows", [&] { return atRestWithDepth(depth) && topRouteShowsResults(); });
        tap(topRoute()->findChild<toolkit::AppBar *>()->leading());
        waitFor("the set page to close", [&] { return atRestWithDepth(depth - 1); });
    }

    void openSetFromDrawer(const QString &setKey)
    {
        tap(routes().first()->findChild<toolkit::AppBar *>()->leading());
        app::PackageButton *button = nullptr;
        waitFor("the drawer", [&] {
            for (app::PackageButton *shown : visible<app::PackageButton>(topRoute()))
                if (shown->packageName() == setKey)
                    button = shown;
            return atRestWithDepth(2) && button;
        });
        runSetPage(button, 2);
    }

    toolkit::Navigator *m_navigator = nullptr;
    testing_support::ManualAnimationClock m_clock;
};

int rounds = 0;

void runSession()
{
    try {
        Session session;
        session.waitForMainPage();
        for (int round = 1; round <= rounds; ++round) {
            session.runRound(round - 1);
            std::printf("round %d %lld\n", round, bench::residentKilobytes());
            std::fflush(stdout);
        }
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "soak_probe: %s\n", failure.what());
        std::_Exit(1);
    }
    QCoreApplication::quit();
}

// Starts the session once the main window stands, from the event loop.
void startSession()
{
    testing_support::keepRequestsOnLoopback();
    QTimer::singleShot(0, qApp, runSession);
}

} // namespace

int main(int argc, char **argv)
{
    rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    qAddPreRoutine(startSession);
    char program[] = "glyphhound";
    char *programArgv[] = {program, nullptr};
    return engine::applicationMain(1, programArgv);
}
