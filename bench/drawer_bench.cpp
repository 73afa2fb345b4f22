// The side drawer's motion as users feel it: each frame of its opening (the
// first one makes the drawer's content with a button for every icon set)
// and of its closing, over a window 1280 by 800, from the animation's step to
// the window painted. A frame must stay within 16 ms; the counters give the
// slowest and the mean frame of a whole opening and closing, in processor
// time of the interface thread, so that a busy machine does not count.

#include "app/icon_index.h"
#include "app/model/theme.h"
#include "app/ui/drawer.h"
#include "tests/support/widget_testing.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"

#include "bench/benchmark_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPromise>

#include <algorithm>
#include <functional>

namespace {

// Enough 16 ms frames for the spring to come to rest (about 300 ms).
constexpr int framesPerMotion = 24;
constexpr int frameMs = 16;

QStringList everySetKey()
{
    QStringList keys;
    for (const auto &[key, info] : app::packageInfoMap().entries())
        keys << key;
    return keys;
}

// Runs one motion frame by frame, begin (the push or the pop) in the first
// frame; returns each frame's time in milliseconds.
QList<double> runFrames(testing_support::ManualAnimationClock &clock, QWidget *window,
                        const std::function<void()> &begin)
{
    QList<double> frames;
    for (int frame = 0; frame < framesPerMotion; ++frame) {
        const double start = bench::threadMilliseconds();
        if (frame == 0)
            begin();
        clock.pass(frameMs);
        window->repaint();
        frames.append(bench::threadMilliseconds() - start);
    }
    return frames;
}

void BM_DrawerOpenAndClose(benchmark::State &state)
{
    toolkit::Theme::setCurrent(app::lightThemeWithSize());
    const QStringList setKeys = everySetKey();
    auto *home = testing_support::colouredPage(Qt::white);
    // A drawer opens over a page whose texts are already drawn, as the main
    // page's are: the system's fonts are read by then.
    auto *text = new QLabel(QStringLiteral("Search from 32795 icons"), home);
    text->move(100, 100);
    toolkit::Navigator navigator(home);
    testing_support::showWindow(&navigator, QSize(1280, 800));
    // A user opens the drawer a moment after the page has appeared, not in
    // the same instant: what the page prepares for its motions is ready.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    testing_support::ManualAnimationClock clock;
    const auto makeDrawer = [&setKeys] {
        return app::MyDrawer{}.createState(app::SearchPageServices{}, [setKeys] {
            QPromise<QStringList> answer;
            answer.start();
            answer.addResult(setKeys);
            answer.finish();
            return answer.future();
        });
    };

    // The first opening also opens the fonts of the entries' glyphs and the
    // entries' text sizes: counted apart.
    const QList<double> first = runFrames(clock, &navigator, [&] { navigator.openDrawer(makeDrawer()); });
    runFrames(clock, &navigator, [&] { navigator.pop(); });
    state.counters["first_opening_slowest_frame_ms"] = *std::max_element(first.begin(), first.end());

    double slowest = 0;
    double total = 0;
    int frames = 0;
    for (auto _ : state) {
        QFuture<QVariant> closed;
        QList<double> times = runFrames(clock, &navigator, [&] { closed = navigator.openDrawer(makeDrawer()); });
        times += runFrames(clock, &navigator, [&] { navigator.pop(); });
        if (!closed.isFinished())
            state.SkipWithError("the drawer did not close");
        for (double time : std::as_const(times)) {
            slowest = std::max(slowest, time);
            total += time;
            ++frames;
        }
    }
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["mean_frame_ms"] = frames ? total / frames : 0;
}
BENCHMARK(BM_DrawerOpenAndClose)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
