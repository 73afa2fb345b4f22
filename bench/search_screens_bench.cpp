// The search screens as users feel them, with real widgets painted offscreen
// over the shipped catalogue: a keystroke to the painted results of "home",
// the "Icons" package page from its opening to its first painted list,
// scrolling the whole "Icons" grid page by page, the process's memory
// once that grid has been scrolled through, and a Tab or an arrow key on a
// page of 100 built rows to the painted focus. Run from the build tree, which
// holds the catalogue and the fonts.

#include "app/db.h"
#include "app/model/favorites.h"
#include "app/model/settings.h"
#include "app/model/theme.h"
#include "app/platform/channels.h"
#include "app/ui/search_page.h"
#include "tests/support/await_future.h"
#include "toolkit/framework/application_shell.h"
#include "toolkit/framework/provider.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"
#include "toolkit/material/lazy_grid_view.h"
#include "toolkit/material/text_field.h"

#include "bench/benchmark_main.h"
#include "bench/catalogue_screen.h"
#include "bench/resident_memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using bench::Screen;
using testing_support::await;

void reportMedianAndP99(benchmark::State &state, std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    const auto at = [&](double fraction) {
        return milliseconds[std::min(milliseconds.size() - 1, size_t(fraction * milliseconds.size()))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
}

void BM_KeystrokeToPaintedResults(benchmark::State &state)
{
    Screen screen({.title = QStringLiteral("Glyphhound for Flutter")});
    QLineEdit *field = screen.waitForField();
    const qsizetype hits = await(app::dbSearch(QStringLiteral("home"))).size();
    QTest::keyClicks(field, QStringLiteral("hom"));
    screen.waitForItems(0);
    screen.paint();
    std::vector<double> samples;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        QTest::keyClick(field, Qt::Key_E);
        screen.waitForItems(hits);
        screen.paint();
        const double elapsed = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(elapsed / 1e3);
        samples.push_back(elapsed);
        state.PauseTiming();
        QTest::keyClick(field, Qt::Key_Backspace);
        screen.waitForItems(0);
        screen.paint();
        state.ResumeTiming();
    }
    reportMedianAndP99(state, samples);
}
BENCHMARK(BM_KeystrokeToPaintedResults)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_IconsPackagePageToFirstPaintedList(benchmark::State &state)
{
    std::vector<double> samples;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        Screen screen({.title = QStringLiteral("Icons"), .packageName = QStringLiteral("Icons")});
        screen.waitForItems(8825);
        screen.paint();
        const double elapsed = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(elapsed / 1e3);
        samples.push_back(elapsed);
    }
    reportMedianAndP99(state, samples);
}
BENCHMARK(BM_IconsPackagePageToFirstPaintedList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScrollIconsGridPageByPage(benchmark::State &state)
{
    app::Settings::isListView(false);
    app::Settings::gridViewIconSize(70);
    Screen screen({.title = QStringLiteral("Icons"), .packageName = QStringLiteral("Icons")});
    toolkit::LazyGridView *grid = screen.waitForItems(8825);
    screen.paint();
    QScrollBar *bar = grid->verticalScrollBar();
    std::vector<double> samples;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        screen.paint();

        const double elapsed = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(elapsed / 1e3);
        samples.push_back(elapsed);
    }
    reportMedianAndP99(state, samples);
    state.counters["pages_in_grid"] = double(bar->maximum() / bar->pageStep() + 1);
    state.counters["tiles_built"] = double(grid->builtItems().size());
    state.counters["rss_MB"] = bench::residentKilobytes() / 1024.0;
    app::Settings::isListView(true);
}
BENCHMARK(BM_ScrollIconsGridPageByPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

// "home" in a window tall enough (1000 by 4400) that all its 100 rows are
// built, each a Tab stop with its heart and copy button, and the first row
// holding the focus.
toolkit::LazyGridView *showHundredBuiltRows(Screen &screen)
{
    screen.window()->resize(1000, 4400);
    QTest::keyClicks(screen.waitForField(), QStringLiteral("home"));
    toolkit::LazyGridView *list = screen.waitForItems(100);
    screen.paint();
    list->builtItems().value(0)->setFocus(Qt::TabFocusReason);
    screen.paint();
    return list;
}

// Times each press of keyOf(iteration) where the focus is, from the key to
// the window painted with the focus moved.
void timeKeysToPaintedFocus(benchmark::State &state, const std::function<Qt::Key(qint64 iteration)> &keyOf)
{
    Screen screen({.title = QStringLiteral("Glyphhound for Flutter")});
    const toolkit::LazyGridView *list = showHundredBuiltRows(screen);
    std::vector<double> samples;
    QElapsedTimer timer;
    qint64 iteration = 0;
    for (auto _ : state) {
        QWidget *focus = QApplication::focusWidget();
        timer.start();
        QTest::keyClick(focus, keyOf(iteration++));
        screen.paintChanges();
        const double elapsed = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(elapsed / 1e3);
        samples.push_back(elapsed);
        if (QApplication::focusWidget() == focus)
            state.SkipWithError("the focus did not move");
    }
    reportMedianAndP99(state, samples);
    state.counters["rows_built"] = double(list->builtItems().size());
}

// Tab goes through every row, its heart and its copy button, and round.
void BM_TabToPaintedFocusOnHundredBuiltRows(benchmark::State &state)
{
    timeKeysToPaintedFocus(state, [](qint64) { return Qt::Key_Tab; });
}
BENCHMARK(BM_TabToPaintedFocusOnHundredBuiltRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

// Down from the first row to the last, then Up back, and again.
void BM_ArrowToPaintedFocusOnHundredBuiltRows(benchmark::State &state)
{
    timeKeysToPaintedFocus(state, [](qint64 iteration) { return (iteration / 99) % 2 ? Qt::Key_Up : Qt::Key_Down; });
}
BENCHMARK(BM_ArrowToPaintedFocusOnHundredBuiltRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const bench::CatalogueApp app;
    return bench::runBenchmarks(argc, argv);
}
