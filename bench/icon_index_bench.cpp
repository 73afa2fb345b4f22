// The cost of the glyph index as icon views feel it: the first lookup of
// every key, which makes the glyph objects, and later lookups by key.

#include "app/icon_index.h"
#include "app/icon_table_data.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

namespace {

// The index's 32,795 keys, each as its own QString as a result row would hold it.
QList<QString> everyKey()
{
    QList<QString> keys;
    for (const auto &row : app::icontables::entryRows)
        keys.append(app::icontables::entryKey(row).toString());
    return keys;
}

// Every key looked up once in a fresh index: the time is for all of them.
void BM_FirstLookUpOfEveryKey(benchmark::State &state)
{
    const QList<QString> keys = everyKey();
    for (auto _ : state) {
        const app::IconIndex index;
        for (const QString &key : keys)
            benchmark::DoNotOptimize(index.find(key));
    }
}
BENCHMARK(BM_FirstLookUpOfEveryKey)->Unit(benchmark::kMillisecond);

// Looks up the keys in turn in the application's index, once every glyph
// object is made; the time is per lookup.
void BM_LookUpIconKey(benchmark::State &state)
{
    const QList<QString> keys = everyKey();
    const app::IconIndex &index = app::iconIndex();
    for (const QString &key : keys)
        index.find(key);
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
