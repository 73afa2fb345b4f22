// 40 rows showing one picture of 5000 by 5000 pixels served by a loopback
// server, as a list of applications whose icons are all one large picture:
// from the views' making to every view showing the picture. The counters
// give the slowest event the GUI thread handled meanwhile, in processor time
// of that thread (a frame must stay within 16 ms, so must every event), the
// fetches the server saw, and the most resident memory the showing added.

#include "tests/support/loopback_http_server.h"
#include "tests/support/png_image.h"
#include "tests/support/resident_peak.h"

#include "toolkit/services/network_image.h"

#include "bench/benchmark_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

namespace {

constexpr int rows = 40;

// The application object, which times every event the GUI thread handles
// (timers, sockets, posted calls, paints) in processor time of that thread.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        const double start = bench::threadMilliseconds();
        const bool handled = QApplication::notify(receiver, event);
        m_slowest = std::max(m_slowest, bench::threadMilliseconds() - start);
        --m_depth;
        return handled;
    }

    // The slowest event since the last call.
    double takeSlowest() { return std::exchange(m_slowest, 0); }

private:
    int m_depth = 0;
    double m_slowest = 0;
};

bool showsRed(QWidget *view)
{
    return view->grab().toImage().pixelColor(view->width() / 2, view->height() / 2) == QColor(Qt::red);
}

void BM_FortyRowsOfOneLargePicture(benchmark::State &state)
{
    // A fresh disk cache, so that each round fetches its picture.
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
    testing_support::LoopbackHttpServer server;
    const QByteArray picture = testing_support::pngOf(QSize(5000, 5000), Qt::red);
    double slowestEvent = 0;
    qint64 mostGrowth = 0;
    qsizetype fetches = 0;
    int round = 0;
    for (auto _ : state) {
        const QByteArray path = "/large" + QByteArray::number(++round) + ".png";
        server.answer(path, {200, picture, {{"Content-Type", "image/png"}}});
        auto *application = static_cast<TimedApplication *>(QCoreApplication::instance());
        testing_support::ResidentPeak peak;
        application->takeSlowest();
        {
            QWidget window;
            QList<QWidget *> views;
            for (int row = 0; row < rows; ++row) {
                views.append(new toolkit::NetworkImage(server.url(QString::fromLatin1(path)), QSize(40, 40), &window));
                views.last()->move(0, row * 40);
            }
            window.resize(40, rows * 40);
            window.show();
            QElapsedTimer waited;
            waited.start();
            // The view made last shows the picture last.
            while (!showsRed(views.last()) && waited.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (!std::all_of(views.begin(), views.end(), showsRed))
                state.SkipWithError("the rows did not show the picture");
        }
        slowestEvent = std::max(slowestEvent, application->takeSlowest());
        mostGrowth = std::max(mostGrowth, peak.growthBytes());
        fetches = std::max(fetches, server.requestCount(path));
    }
    state.counters["slowest_gui_event_ms"] = slowestEvent;
    state.counters["peak_growth_mb"] = double(mostGrowth) / (1024 * 1024);
    state.counters["fetches_per_round"] = double(fetches);
}
BENCHMARK(BM_FortyRowsOfOneLargePicture)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    TimedApplication application(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
