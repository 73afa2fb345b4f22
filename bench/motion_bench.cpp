// Every motion of the navigator as users feel it, over the main page with
// the results for "home" in a window of 1000 by 720, with the shipped
// catalogue and fonts: a set page sliding in and out, the detail sheet
// rising and falling, and the side drawer opening (its first opening
// apart) and closing. The first frame handles the input that starts the
// motion (the push or the pop); each later one is the animation's step, the
// builds and answers it brings and the window painted, in processor time of
// the interface thread, so that a busy machine does not stretch it. The
// frames of a motion run to the one where the route comes to rest, which is
// also reported on its own. Frames must stay within 16 ms; the median
// should stay under 4 ms.

#include "app/db.h"
#include "app/ui/bottomsheet.h"
#include "app/ui/drawer.h"
#include "app/ui/search_page.h"
#include "tests/support/await_future.h"
#include "tests/support/widget_testing.h"
#include "toolkit/framework/future.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/route.h"

#include "bench/benchmark_main.h"
#include "bench/catalogue_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using testing_support::await;

constexpr int frameMs = 16;
// More than the longest motion (the drawer's spring, about 300 ms) needs.
constexpr int maxFramesPerMotion = 40;

// The main page with the results for "home", and a clock that moves its
// motions on frame by frame.
class MainWindow
{
public:
    MainWindow()
        : m_screen({.title = QStringLiteral("Glyphhound for Flutter")})
    {
        QLineEdit *field = m_screen.waitForField();
        const qsizetype hits = await(app::dbSearch(QStringLiteral("home"))).size();
        QTest::keyClicks(field, QStringLiteral("home"));
        m_screen.waitForItems(hits);
        // A user moves a moment after the page has appeared, not in the same
        // instant: what the page prepares for its motions is ready.
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_clock = std::make_unique<testing_support::ManualAnimationClock>();
    }

    QWidget *page() const { return m_screen.page(); }
    toolkit::Navigator *navigator() const { return toolkit::Navigator::of(m_screen.page()); }

    // Runs one motion frame by frame, begin (the push or the pop) in the
    // first, as the event-loop turn that handles a user's input; the motion
    // moves from the next, as it does on the next tick of Qt's animation
    // clock. Returns the time of each frame up to the one in which every
    // route has come to rest.
    std::vector<double> runMotion(const std::function<void()> &begin)
    {
        std::vector<double> frames;
        for (int frame = 0; frame < maxFramesPerMotion; ++frame) {
            const double start = bench::threadMilliseconds();
            if (frame == 0)
                begin();
            m_clock->pass(frame == 0 ? 0 : frameMs);
            m_screen.paint();
            frames.push_back(bench::threadMilliseconds() - start);
            if (frame > 0 && allAtRest())
                return frames;
        }
        return {};
    }

private:
    bool allAtRest() const
    {
        const auto routes = navigator()->findChildren<toolkit::Route *>(Qt::FindDirectChildrenOnly);
        return std::all_of(routes.begin(), routes.end(), [](const toolkit::Route *route) { return route->isAtRest(); });
    }

    bench::Screen m_screen;
    std::unique_ptr<testing_support::ManualAnimationClock> m_clock;
};

// Made by main(), once the platform and the catalogue are there.
MainWindow *s_mainWindow = nullptr;

MainWindow &mainWindow()
{
    return *s_mainWindow;
}

// The frames of every run of a motion, and the frame of each run in which
// the live view replaced the moving picture.
class FrameTimes
{
public:
    void add(benchmark::State &state, const std::vector<double> &frames)
    {
        if (frames.empty()) {
            state.SkipWithError("the motion did not come to rest");
            return;
        }
        m_all.insert(m_all.end(), frames.begin(), frames.end());
        m_restFrames.push_back(frames.back());
    }

    void report(benchmark::State &state, const std::string &motion) const
    {
        if (m_all.empty())
            return;
        state.counters[motion + "_slowest_ms"] = *std::max_element(m_all.begin(), m_all.end());
        state.counters[motion + "_median_ms"] = median(m_all);
        state.counters[motion + "_rest_frame_ms"] = *std::max_element(m_restFrames.begin(), m_restFrames.end());
    }

private:
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    std::vector<double> m_all;
    std::vector<double> m_restFrames;
};

void BM_SetPageSlidesInAndOut(benchmark::State &state)
{
    MainWindow &window = mainWindow();
    FrameTimes in;
    FrameTimes out;
    for (auto _ : state) {
        QWidget *setPage = app::SearchPage{.title = QStringLiteral("MdiIcons"),
                                           .packageName = QStringLiteral("MdiIcons")}
                               .createState();
        in.add(state, window.runMotion([&] { toolkit::unawaited(app::pushPage(window.page(), setPage)); }));
        out.add(state, window.runMotion([&] { window.navigator()->pop(); }));
    }
    in.report(state, "in");
    out.report(state, "out");
}
BENCHMARK(BM_SetPageSlidesInAndOut)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DetailSheetRisesAndFalls(benchmark::State &state)
{
    MainWindow &window = mainWindow();
    const app::SearchResult result = await(app::dbSearch(QStringLiteral("home"))).value(0);
    FrameTimes rise;
    FrameTimes fall;
    for (auto _ : state) {
        rise.add(state, window.runMotion([&] {
            toolkit::unawaited(app::showSearchBottomSheet(window.page(), result, true));
        }));
        fall.add(state, window.runMotion([&] { window.navigator()->pop(); }));
    }
    rise.report(state, "rise");
    fall.report(state, "fall");
}
BENCHMARK(BM_DetailSheetRisesAndFalls)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DrawerOpensAndCloses(benchmark::State &state)
{
    MainWindow &window = mainWindow();
    const auto openDrawer = [&] {
        toolkit::unawaited(window.navigator()->openDrawer(app::MyDrawer{}.createState()));
    };
    // The first opening also opens the fonts of the entries' glyphs and the
    // entries' text sizes: counted apart.
    FrameTimes first;
    first.add(state, window.runMotion(openDrawer));
    window.runMotion([&] { window.navigator()->pop(); });
    first.report(state, "first_opening");
    FrameTimes open;
    FrameTimes close;
    for (auto _ : state) {
        open.add(state, window.runMotion(openDrawer));
        close.add(state, window.runMotion([&] { window.navigator()->pop(); }));
    }
    open.report(state, "open");
    close.report(state, "close");
}
BENCHMARK(BM_DrawerOpensAndCloses)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const bench::CatalogueApp app;
    MainWindow window;
    s_mainWindow = &window;
    return bench::runBenchmarks(argc, argv);
}
