#pragma once

// What the benchmark programs share around Google Benchmark.
//
//     int main(int argc, char **argv)
//     {
//         QApplication application(argc, argv);
//         return bench::runBenchmarks(argc, argv);
//     }

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <cstdio>

namespace bench {

// Runs the benchmarks that the command line selects.
inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Drops the informational console lines (one per search) that would drown
// the report; warnings and errors still reach stderr.
inline void hideInformationLines()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &line) {
        if (type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(line));
    });
}

} // namespace bench
