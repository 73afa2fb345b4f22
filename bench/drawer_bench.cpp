// The side drawer's motion as users feel it: each frame of its opening (the
// first one makes the drawer's content with a button for every icon set)
// and of its closing, over a window 1280 by 800, from the animation's step to
// the window painted. A frame must stay within 16 ms; the counters give the
// slowest and the mean frame of a whole opening and closing.

#include "app/icon_index.h"
#include "app/model/theme.h"
#include "app/ui/drawer.h"
#include "tests/support/widget_testing.h"
#include "toolkit/navigator.h"
#include "toolkit/state.h"
#include "toolkit/theme_data.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPromise>

#include <algorithm>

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

// Runs one motion frame by frame; returns each frame's time in milliseconds.
QList<double> runFrames(testing_support::ManualAnimationClock &clock, QWidget *window)
{
    QList<double> frames;
    for (int frame = 0; frame < framesPerMotion; ++frame) {
        QElapsedTimer timer;
        timer.start();
        clock.pass(frameMs);
        window->repaint();
        frames.append(timer.nsecsElapsed() / 1e6);
    }
    return frames;
}

void BM_DrawerOpenAndClose(benchmark::State &state)
{
    toolkit::Theme::setCurrent(app::lightThemeWithSize());
    const QStringList setKeys = everySetKey();
    auto *home = testing_support::colouredPage(Qt::white);
    toolkit::Navigator navigator(home);
    testing_support::showWindow(&navigator, QSize(1280, 800));
    testing_support::ManualAnimationClock clock;

    double slowest = 0;
    double total = 0;
    int frames = 0;
    for (auto _ : state) {
        QWidget *drawer = app::MyDrawer{}.createState(app::SearchPageServices{}, [setKeys] {
            QPromise<QStringList> answer;
            answer.start();
            answer.addResult(setKeys);
            answer.finish();
            return answer.future();
        });
        const QFuture<QVariant> closed = navigator.openDrawer(drawer);
        QList<double> times = runFrames(clock, &navigator);
        navigator.pop();
        times += runFrames(clock, &navigator);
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
