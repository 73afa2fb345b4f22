// The icon detail sheet as users feel it: the time from the tap on a result
// row to the first painted frame with the sheet, and the work of each frame
// of the sheet's rise (250 ms at 16 ms a frame). Frames are stepped by a
// clock of the benchmark's own, so that the machine's load moves no
// animation; every frame is painted into the window's offscreen backing
// store. Run from the build tree, which holds the icon fonts.

#include "app/model/favorites.h"
#include "app/model/settings.h"
#include "app/model/theme.h"
#include "app/platform/channels.h"
#include "app/ui/listview.h"
#include "app/ui/result_view.h"
#include "tests/support/await_future.h"
#include "tests/support/registered_plugins.h"
#include "tests/support/temporary_home.h"
#include "toolkit/framework/application_shell.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/provider.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"

#include "bench/benchmark_main.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

using testing_support::await;

constexpr int frameMs = 16;
constexpr int sheetEnterMs = 250;
constexpr int sheetExitMs = 200;

// Moves Qt's animations on only when the benchmark says so.
class SteppedClock : public QAnimationDriver
{
public:
    SteppedClock() { install(); }
    ~SteppedClock() override { uninstall(); }

    qint64 elapsed() const override { return m_elapsed; }

    // One frame: time moves on, the animations step, and the window paints.
    void frame()
    {
        m_elapsed += frameMs;
        advance();
        QCoreApplication::processEvents();
    }

protected:
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
};

// The application's window with a main-page-like list of results, over the
// host's plug-ins in a temporary home.
class SheetBench
{
public:
    SheetBench()
    {
        platform::setMessenger(m_plugins.messenger());
        await(app::Settings::loadSettings());
        toolkit::Theme::setCurrent(app::lightThemeWithSize());
        for (const char *name : {"abTesting", "abacus", "accessPoint", "home", "homeCircle", "wifiStrength1Lock"})
            m_results << app::SearchResult{QStringLiteral("MdiIcons"), QLatin1StringView(name), QStringLiteral("MIT")};

        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *shell = new toolkit::ApplicationShell(QStringLiteral("Glyphhound for Flutter"), page);
        m_window = std::make_unique<toolkit::Provider<app::Favorites>>([] { return &app::Favorites::singleton(); },
                                                                       shell);
        layout->addWidget(app::buildListView(page, m_results, true));
        m_window->resize(1280, 800);
        m_window->show();
        settle();
        m_row = m_window->findChildren<app::ResultItem *>().value(0);
        m_navigator = m_window->findChild<toolkit::Navigator *>();
    }

    ~SheetBench()
    {
        toolkit::State::disposeTree(m_window.get());
        m_window.reset();
        platform::setMessenger(nullptr);
    }

    bool ready() const { return m_row && m_navigator; }

    // The tap on the first row: it opens the row's sheet.
    void tap() { QTest::mouseClick(m_row, Qt::LeftButton, {}, m_row->rect().center()); }
    void paint() { m_window->repaint(); }
    void frame() { m_clock.frame(); }

    // Closes the sheet and lets its exit run out.
    void close()
    {
        m_navigator->pop();
        for (int t = 0; t <= sheetExitMs; t += frameMs)
            m_clock.frame();
        settle();
    }

private:
    static void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            toolkit::State::flushBuilds();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    testing_support::TemporaryHome m_home;
    testing_support::RegisteredPlugins m_plugins;
    SteppedClock m_clock;
    QList<app::SearchResult> m_results;
    std::unique_ptr<QWidget> m_window;
    app::ResultItem *m_row = nullptr;
    toolkit::Navigator *m_navigator = nullptr;
};

// Made on first use, ended before the application object.
std::unique_ptr<SheetBench> benchInstance;

SheetBench &bench()
{
    if (!benchInstance)
        benchInstance = std::make_unique<SheetBench>();
    return *benchInstance;
}

void BM_TapToFirstSheetFrame(benchmark::State &state)
{
    SheetBench &sheet = bench();
    if (!sheet.ready()) {
        state.SkipWithError("no result row to tap");
        return;
    }
    QList<double> work;
    for (auto _ : state) {
        const double cpuStart = bench::threadMilliseconds();
        sheet.tap();
        sheet.paint();
        work << bench::threadMilliseconds() - cpuStart;
        state.PauseTiming();
        sheet.close();
        state.ResumeTiming();
    }
    std::sort(work.begin(), work.end());
    state.counters["median_cpu_ms"] = work.at(work.size() / 2);
}
BENCHMARK(BM_TapToFirstSheetFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(3);

// One iteration is one whole rise; the counters give the median and the
// slowest frame, in milliseconds of wall time and of this thread's processor
// time.
void BM_SheetRiseFrames(benchmark::State &state)
{
    SheetBench &sheet = bench();
    if (!sheet.ready()) {
        state.SkipWithError("no result row to tap");
        return;
    }
    QList<double> frames;
    QList<double> frameWork;
    for (auto _ : state) {
        sheet.tap();
        sheet.paint();
        for (int t = 0; t < sheetEnterMs + frameMs; t += frameMs) {
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = bench::threadMilliseconds();
            sheet.frame();
            frameWork << bench::threadMilliseconds() - cpuStart;
            frames << timer.nsecsElapsed() / 1e6;
        }
        state.PauseTiming();
        sheet.close();
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    std::sort(frameWork.begin(), frameWork.end());
    state.counters["frames"] = double(frames.size());
    state.counters["median_frame_ms"] = frames.at(frames.size() / 2);
    state.counters["slowest_frame_ms"] = frames.last();
    state.counters["median_frame_cpu_ms"] = frameWork.at(frameWork.size() / 2);
    state.counters["slowest_frame_cpu_ms"] = frameWork.last();
}
BENCHMARK(BM_SheetRiseFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int status = bench::runBenchmarks(argc, argv);
    benchInstance.reset();
    return status;
}
