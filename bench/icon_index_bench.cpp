// The cost of the glyph index as the first icon view feels it: building the
// whole index on first read, then looking icons up by key.

#include "app/generated/icon_table_data.h"
#include "app/icon_index.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

namespace {

void BM_BuildIconIndex(benchmark::State &state)
{
    for (auto _ : state) {
        const app::IconIndex index = app::icontables::buildIconIndex();
        benchmark::DoNotOptimize(index.size());
    }
}
BENCHMARK(BM_BuildIconIndex)->Unit(benchmark::kMillisecond);

// Looks up the index's 32,795 keys in turn, each as its own QString as a
// result row would hold it; the time is per lookup.
void BM_LookUpIconKey(benchmark::State &state)
{
    QList<QString> keys;
    for (const auto &row : app::icontables::entryRows)
        keys.append(app::icontables::entryKey(row).toString());
    const app::IconIndex &index = app::iconIndex();
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.find(keys[next]));
        if (++next == keys.size())
            next = 0;
    }
}
BENCHMARK(BM_LookUpIconKey);

} // namespace

BENCHMARK_MAIN();
