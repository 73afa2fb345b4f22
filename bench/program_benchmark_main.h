#pragma once

// The main of the benchmarks that run one of our programs in processes of
// their own (the start-up probe, the soak probe): the programs run offscreen
// unless QT_QPA_PLATFORM names another platform, with the per-user
// directories of a temporary home, which they inherit.
//
//     int main(int argc, char **argv)
//     {
//         return bench::runProgramBenchmarks(argc, argv);
//     }

#include "tests/support/temporary_home.h"

#include "bench/benchmark_main.h"

#include <QCoreApplication>

namespace bench {

inline int runProgramBenchmarks(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const testing_support::TemporaryHome home;
    return runBenchmarks(argc, argv);
}

} // namespace bench
