// A long session's memory: the resident memory of the host program through
// 200 rounds of searching, opening a detail sheet, toggling list and grid
// and opening a set page (the soak_probe program beside this one, run
// offscreen over a temporary home with the catalogue installed, in the
// environment of this one: MALLOC_ARENA_MAX, say, reaches it). Reported: the
// resident memory after round 100 and after round 200, the most after any
// round, and the growth over the last 100 rounds. The goal: under 100 MB
// after 200 rounds, and within 2 MB over the last 100.

#include "bench/program_benchmark_main.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <string>

namespace {

constexpr int rounds = 200;

// The resident kilobytes of the probe after each round, by round; on a
// failure, the last line the probe printed.
struct Session
{
    QMap<int, qint64> kilobytes;
    QString failure;
};

// Runs the probe through the rounds. What the program prints on its console
// (a line per search) stays out of the report.
Session runProbe(int roundCount)
{
    QProcess probe;
    probe.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/soak_probe"));
    probe.setArguments({QString::number(roundCount)});
    probe.start();
    Session session;
    if (!probe.waitForFinished(600000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        const QList<QByteArray> console = probe.readAllStandardError().trimmed().split('\n');
        session.failure = QString::fromLocal8Bit(console.last());
        return session;
    }
    for (const QByteArray &line : probe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields[0] == "round")
            session.kilobytes.insert(fields[1].toInt(), fields[2].toLongLong());
    }
    return session;
}

double megabytes(qint64 kilobytes)
{
    return kilobytes / 1024.0;
}

void BM_ResidentMemoryOverALongSession(benchmark::State &state)
{
    // A first start installs the catalogue, which no later start does.
    runProbe(0);
    Session session;
    for (auto _ : state)
        session = runProbe(rounds);
    if (session.kilobytes.size() != rounds) {
        const std::string error = "the probe did not go through every round: " + session.failure.toStdString();
        state.SkipWithError(error.c_str());
        return;
    }
    const QMap<int, qint64> &kilobytes = session.kilobytes;
    const QList<qint64> all = kilobytes.values();
    state.counters["after_100_MB"] = megabytes(kilobytes[100]);
    state.counters["after_200_MB"] = megabytes(kilobytes[200]);
    state.counters["max_MB"] = megabytes(*std::max_element(all.begin(), all.end()));
    state.counters["growth_last_100_MB"] = megabytes(kilobytes[200] - kilobytes[100]);
}
BENCHMARK(BM_ResidentMemoryOverALongSession)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return bench::runProgramBenchmarks(argc, argv);
}
