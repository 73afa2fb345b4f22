// Cold start: the program from its launch to its first painted main page,
// with the catalogue already installed, against a plain Qt Widgets window
// with one label started the same way in the same run (the floor). Both are
// the startup_probe program beside this one, run offscreen over one
// temporary home.

#include "bench/program_benchmark_main.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <vector>

namespace {

double startMilliseconds(const QString &mode)
{
    QProcess probe;
    probe.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe"));
    probe.setArguments({mode});
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    probe.start();
    probe.waitForFinished(30000);
    return timer.nsecsElapsed() / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ColdStartAgainstBareWindow(benchmark::State &state)
{
    startMilliseconds(QStringLiteral("app")); // installs the catalogue
    std::vector<double> app;
    std::vector<double> bare;
    for (auto _ : state) {
        // Alternated, so that both see the same load.
        bare.push_back(startMilliseconds(QStringLiteral("bare")));
        app.push_back(startMilliseconds(QStringLiteral("app")));
        state.SetIterationTime(app.back() / 1e3);
    }
    state.counters["app_median_ms"] = median(app);
    state.counters["bare_median_ms"] = median(bare);
    state.counters["ratio"] = median(app) / median(bare);
    // The fastest starts, where the rest of the machine got in the way least.
    state.counters["ratio_of_fastest"] = *std::min_element(app.begin(), app.end())
        / *std::min_element(bare.begin(), bare.end());
}
BENCHMARK(BM_ColdStartAgainstBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);

} // namespace

int main(int argc, char **argv)
{
    return bench::runProgramBenchmarks(argc, argv);
}
