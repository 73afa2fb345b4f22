#include "generated/icon_index.h"

#include <benchmark/benchmark.h>

static void BM_IconIndexLookup(benchmark::State &state)
{
    const auto &index = app::iconIndex();
    for (auto _ : state)
        benchmark::DoNotOptimize(index.find(u"Icons.ten_k"));
}
BENCHMARK(BM_IconIndexLookup);

BENCHMARK_MAIN();
