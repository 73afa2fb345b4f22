// The catalogue as users feel it: a word search through the SQLite plug-in's
// channel on the shipped catalogue, and a full install of that catalogue
// (decode and write). Run from the build tree, which holds the catalogue.

#include "app/db.h"
#include "app/model/settings.h"

#include "app/platform/channels.h"
#include "app/platform/sqflite.h"
#include "tests/support/await_future.h"

#include "bench/benchmark_main.h"
#include "tests/support/client_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

using testing_support::await;

QString installedMarker()
{
    return QDir(await(platform::getDatabasesPath())).filePath(QStringLiteral("dbinfo.txt"));
}

void BM_Install(benchmark::State &state)
{
    const QString marker = installedMarker();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(marker); // makes the installed pair stale
        state.ResumeTiming();
        await(app::copyDatabaseFromAsset());
    }
}
BENCHMARK(BM_Install)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Repetitions(3);

void BM_Search(benchmark::State &state, const QString &query)
{
    await(app::copyDatabaseFromAsset());
    qsizetype hits = 0;
    for (auto _ : state)
        hits = await(app::dbSearch(query)).size();
    state.counters["hits"] = double(hits);
}
BENCHMARK_CAPTURE(BM_Search, home, QStringLiteral("home"))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5);
BENCHMARK_CAPTURE(BM_Search, arrow, QStringLiteral("arrow"))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5);
BENCHMARK_CAPTURE(BM_Search, ab, QStringLiteral("ab"))->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);
BENCHMARK_CAPTURE(BM_Search, file_pdf, QStringLiteral("file pdf"))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5);
BENCHMARK_CAPTURE(BM_Search, arrow_left, QStringLiteral("arrow left"))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const testing_support::ClientPlatform platform;
    bench::hideInformationLines();
    await(app::Settings::loadSettings());
    return bench::runBenchmarks(argc, argv);
}
