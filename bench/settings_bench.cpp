// The settings screen's opening as users feel it, with 3, 1,000 and 100,000
// of the maker's other applications in the stored copy (the server failing)
// or in the server's answer, over a window 1000 by 720: the first frame (the
// page made and drawn with the list it shows at once), and every frame of
// its slide up to the one where it rests with the list shown, including the
// frame in which the server's answer arrives, each from the animation's
// step to the window painted, in processor time of the interface thread, so
// that a busy machine does not stretch them. Neither may grow with the
// number of applications; a frame must stay within 16 ms.

#include "app/model/settings.h"
#include "app/model/theme.h"
#include "app/platform/shared_preferences.h"
#include "app/ui/search_page.h"
#include "app/ui/settings_page.h"
#include "tests/support/await_future.h"
#include "tests/support/client_platform.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/widget_testing.h"
#include "toolkit/framework/future.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/route.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"

#include "bench/benchmark_main.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <future>
#include <memory>

namespace {

using testing_support::LoopbackHttpServer;

constexpr int frameMs = 16;
// Enough frames for the slide and for the server's answer.
constexpr int maxFrames = 2000;

// count records of the server's form, titled prefix + their place.
QByteArray appsJson(qsizetype count, const QString &prefix)
{
    QJsonArray apps;
    for (qsizetype i = 0; i < count; ++i)
        apps.append(QJsonObject{{QStringLiteral("title"), prefix + QString::number(i)}});
    return QJsonDocument(apps).toJson(QJsonDocument::Compact);
}

// Whether page lists text among its labels' texts.
bool shows(const QWidget *page, const QString &text)
{
    const auto labels = page->findChildren<QLabel *>();
    return std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) { return label->text() == text; });
}

// A loopback server that answers on a thread of its own, as a real server
// answers from another machine: its work is not counted in the frames.
class ServerThread
{
public:
    // Answers the other-apps request with appsAnswer; with 404 when it is empty.
    explicit ServerThread(const QByteArray &appsAnswer)
        : m_thread(QThread::create([this, appsAnswer] {
            LoopbackHttpServer server;
            if (!appsAnswer.isEmpty())
                server.answer("/otherapps/info.php", {200, appsAnswer, {{"Content-Type", "application/json"}}});
            m_url.set_value(server.url());
            QEventLoop().exec();
        }))
    {
        m_thread->start();
    }

    ~ServerThread()
    {
        m_thread->quit();
        m_thread->wait();
    }

    QString url() { return m_url.get_future().get(); }

private:
    std::promise<QString> m_url;
    std::unique_ptr<QThread> m_thread;
};

// Where the screen's list comes from: the stored copy (the server failing)
// or the server's answer (nothing stored).
enum Source { stored, answered };

void BM_SettingsOpens(benchmark::State &state)
{
    const qsizetype count = state.range(0);
    const Source source = Source(state.range(1));
    const QString storedCopy = QString::fromUtf8(appsJson(count, QStringLiteral("Stored ")));
    ServerThread server(source == answered ? appsJson(count, QStringLiteral("Served ")) : QByteArray());
    const QString serverUrl = server.url();
    const QString shownFirst = source == answered ? QStringLiteral("Served 0") : QStringLiteral("Stored 0");

    auto *home = testing_support::colouredPage(Qt::white);
    toolkit::Navigator navigator(home);
    testing_support::showWindow(&navigator, QSize(1000, 720));
    testing_support::ManualAnimationClock clock;
    platform::SharedPreferences *preferences = testing_support::await(platform::SharedPreferences::getInstance());

    double firstFrame = 0;
    double slowest = 0;
    // Opens the screen and slides it in up to the frame where it rests with
    // the list shown (the server's, in place of the built-in one, when it
    // answers), then closes it; false when the list never shows.
    const auto openAndClose = [&] {
        // The stored copy, written before the clock starts.
        if (source == stored)
            testing_support::await(preferences->setString(QStringLiteral("otherApps"), storedCopy));
        else
            testing_support::await(preferences->remove(QStringLiteral("otherApps")));
        const double start = bench::threadMilliseconds();
        QPointer<QWidget> page = app::SettingsPage{}.createState(serverUrl);
        toolkit::unawaited(app::pushPage(home, page));
        clock.pass(0);
        navigator.repaint();
        firstFrame = std::max(firstFrame, bench::threadMilliseconds() - start);

        const auto *route = qobject_cast<toolkit::Route *>(page->parentWidget());
        bool shown = false;
        for (int frame = 0; frame < maxFrames && !shown; ++frame) {
            const double frameStart = bench::threadMilliseconds();
            clock.pass(frameMs);
            toolkit::State::flushBuilds();
            navigator.repaint();
            slowest = std::max(slowest, bench::threadMilliseconds() - frameStart);
            shown = route->isAtRest() && shows(page, shownFirst)
                && (source == stored || !shows(page, QStringLiteral("Swatchhound")));
            // The network thread takes its turn.
            QThread::msleep(1);
        }
        navigator.pop();
        for (int frame = 0; frame < maxFrames && page; ++frame)
            clock.pass(frameMs);
        return shown;
    };
    // The first opening also reads the fonts and the glyphs: not counted.
    openAndClose();
    firstFrame = slowest = 0;
    for (auto _ : state) {
        if (!openAndClose())
            state.SkipWithError("the list was not shown");
    }
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["slowest_frame_ms"] = slowest;
}
BENCHMARK(BM_SettingsOpens)
    ->ArgsProduct({{3, 1000, 100000}, {stored, answered}})
    ->ArgNames({"apps", "answered"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    bench::hideInformationLines();
    const testing_support::ClientPlatform platform;
    testing_support::await(app::Settings::loadSettings());
    toolkit::Theme::setCurrent(app::lightThemeWithSize());
    return bench::runBenchmarks(argc, argv);
}
