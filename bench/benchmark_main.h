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
#include <ctime>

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

// The processor time this thread has used so far, in milliseconds: the work
// of a frame, which the load of other processes on the machine does not
// stretch.
inline double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace bench
