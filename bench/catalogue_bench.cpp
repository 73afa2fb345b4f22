// The catalogue as users feel it: a word search through the SQLite plug-in's
// channel on the shipped catalogue, and a full install of that catalogue
// (decode and write). Run from the build tree, which holds the catalogue.

#include "app/db.h"
#include "app/model/settings.h"

#include "app/platform/channels.h"
#include "app/platform/sqflite.h"
#include "engine/binary_messenger.h"
#include "engine/plugin_registry.h"
#include "plugins/path_provider/path_provider_plugin.h"
#include "plugins/shared_preferences/shared_preferences_plugin.h"
#include "plugins/sqflite/sqflite_plugin.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace {

// The plug-ins that the catalogue uses, over temporary per-user directories.
class Platform
{
public:
    Platform()
    {
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(variable, m_home.filePath(QString::fromLatin1(variable)).toLocal8Bit());
        engine::PluginRegistrar paths(QStringLiteral("PathProviderPlugin"), &m_messenger);
        plugins::PathProviderPlugin::registerWithRegistrar(&paths);
        engine::PluginRegistrar preferences(QStringLiteral("SharedPreferencesPlugin"), &m_messenger);
        plugins::SharedPreferencesPlugin::registerWithRegistrar(&preferences);
        engine::PluginRegistrar sqflite(QStringLiteral("SqflitePlugin"), &m_messenger);
        plugins::SqflitePlugin::registerWithRegistrar(&sqflite);
        platform::setMessenger(&m_messenger);
    }
    ~Platform() { platform::setMessenger(nullptr); }

private:
    QTemporaryDir m_home;
    engine::BinaryMessenger m_messenger;
};

template<typename T>
T await(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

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
BENCHMARK_CAPTURE(BM_Search, arrow_left, QStringLiteral("arrow left"))
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    Platform platform;
    // The console lines of every search would drown the report.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &line) {
        if (type != QtInfoMsg)
            fprintf(stderr, "%s\n", qPrintable(line));
    });
    await(app::Settings::loadSettings());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
