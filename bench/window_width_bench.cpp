// Memory as the window is resized: the resident memory that sweeping the
// window's width from 600 to 1190 px, one pixel at a time, adds with the
// results of "arrow" shown, once in the list and twice in the grid, whose
// glyph size follows the width. Each sweep runs in a process of its own
// (this program, started again with "sweep list" or "sweep grid"), so that
// one view's memory does not blur the other's. Reported: what the list's
// sweep adds, what the grid's first and second sweeps add, and how much more
// the grid's first sweep adds than the list's. The goals: the grid's first
// sweep under 15 MB more than the list's, its second under 1 MB. Each figure
// is taken with the allocator's free memory handed back, which would
// otherwise blur it by a few megabytes either way. Run from
// the build tree, which holds the catalogue and the fonts.

#include "app/db.h"
#include "app/model/settings.h"
#include "app/ui/search_page.h"
#include "tests/support/await_future.h"

#include "bench/benchmark_main.h"
#include "bench/catalogue_screen.h"
#include "bench/resident_memory.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int narrowest = 600;
constexpr int widest = 1190;

// The resident kilobytes that the process holds: after the widgets whose
// deletion is posted are gone and the allocator has handed its free memory
// back, so that what a sweep leaves free does not count, only what it keeps.
qint64 heldKilobytes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    malloc_trim(0);
    return bench::residentKilobytes();
}

// Shows "arrow" in the list or the grid and sweeps the window's width twice,
// printing the resident kilobytes before and after each sweep: "before",
// "first" and "second", each followed by the figure.
int sweep(bool inGrid)
{
    const bench::CatalogueApp app;
    app::Settings::isListView(!inGrid);
    bench::Screen screen({.title = QStringLiteral("Glyphhound for Flutter")});
    QLineEdit *field = screen.waitForField();
    const qsizetype hits = testing_support::await(app::dbSearch(QStringLiteral("arrow"))).size();
    screen.window()->resize(narrowest, 720);
    QTest::keyClicks(field, QStringLiteral("arrow"));
    screen.waitForItems(hits);
    screen.paint();
    std::printf("before %lld\n", heldKilobytes());
    for (const char *pass : {"first", "second"}) {
        for (int width = narrowest; width <= widest; ++width) {
            screen.window()->resize(width, 720);
            screen.paint();
        }
        std::printf("%s %lld\n", pass, heldKilobytes());
    }
    return 0;
}

// The resident kilobytes that a sweep in a process of its own printed, by
// name; empty when the process failed.
QMap<QByteArray, qint64> runSweep(const char *view)
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments({QStringLiteral("sweep"), QString::fromLatin1(view)});
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    QMap<QByteArray, qint64> kilobytes;
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return kilobytes;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2)
            kilobytes.insert(fields[0], fields[1].toLongLong());
    }
    return kilobytes;
}

double megabytes(qint64 kilobytes)
{
    return kilobytes / 1024.0;
}

void BM_WindowWidthSweeps(benchmark::State &state)
{
    QMap<QByteArray, qint64> list, grid;
    for (auto _ : state) {
        list = runSweep("list");
        grid = runSweep("grid");
    }
    if (list.size() != 3 || grid.size() != 3) {
        state.SkipWithError("a sweep did not run through");
        return;
    }
    const qint64 listSweep = list["first"] - list["before"];
    const qint64 gridFirstSweep = grid["first"] - grid["before"];
    state.counters["list_sweep_MB"] = megabytes(listSweep);
    state.counters["grid_first_sweep_MB"] = megabytes(gridFirstSweep);
    state.counters["grid_second_sweep_MB"] = megabytes(grid["second"] - grid["first"]);
    state.counters["grid_over_list_MB"] = megabytes(gridFirstSweep - listSweep);
    state.counters["grid_after_MB"] = megabytes(grid["second"]);
}
BENCHMARK(BM_WindowWidthSweeps)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "sweep") == 0)
        return sweep(std::strcmp(argv[2], "grid") == 0);
    return bench::runBenchmarks(argc, argv);
}
