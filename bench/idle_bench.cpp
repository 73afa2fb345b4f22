// The program at rest: the processor time that the host program takes over
// ten seconds with the main page's help panel shown and nothing touched, as
// a share of one core. It runs the start-up probe in its "rest" mode over a
// temporary home with the catalogue installed, offscreen unless
// QT_QPA_PLATFORM names another platform (under an X server the figure
// includes what the frames cost to reach the display).

#include "bench/program_benchmark_main.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <unistd.h>

namespace {

constexpr unsigned long startUpSeconds = 3;
constexpr unsigned long atRestSeconds = 10;

QString probePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe");
}

// User and system time of a process so far, in seconds.
double processorSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the parenthesised command name; utime and stime are
    // the 14th and 15th of the whole line.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks / double(sysconf(_SC_CLK_TCK));
}

void BM_ProgramAtRest(benchmark::State &state)
{
    // A first start installs the catalogue, which no later start does.
    QProcess::execute(probePath(), {QStringLiteral("app")});
    double share = 0;
    for (auto _ : state) {
        QProcess program;
        program.setProgram(probePath());
        program.setArguments({QStringLiteral("rest")});
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start();
        if (!program.waitForStarted()) {
            state.SkipWithError("the probe did not start");
            return;
        }
        QThread::sleep(startUpSeconds);
        const double before = processorSeconds(program.processId());
        QThread::sleep(atRestSeconds);
        share = (processorSeconds(program.processId()) - before) / atRestSeconds;
        program.kill();
        program.waitForFinished();
        state.SetIterationTime(atRestSeconds);
    }
    state.counters["core_percent"] = share * 100;
}
BENCHMARK(BM_ProgramAtRest)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    return bench::runProgramBenchmarks(argc, argv);
}
