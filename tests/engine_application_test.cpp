#include "engine/application_main.h"
#include "engine/main_interface.h"
#include "engine/method_channel.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/png_image.h"
#include "toolkit/framework/root_view_host.h"
#include "toolkit/services/image_load.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCborArray>
#include <QCborMap>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>

namespace {

bool terminateAfterLastWindowClosed = true;
// Whether the window's content is an application's root view host.
bool hostsAnApplication = false;
QStringList arguments;
QStringList events;
// What the test does once the application loop runs.
std::function<void()> whileRunning;

class TestDelegate : public engine::ApplicationDelegate
{
public:
    bool applicationShouldTerminateAfterLastWindowClosed(QApplication *sender) override
    {
        events << QStringLiteral("asked");
        EXPECT_EQ(sender, qApp);
        return terminateAfterLastWindowClosed;
    }
};

class TestWindow : public engine::Window
{
public:
    void awakeFromNib() override
    {
        if (hostsAnApplication)
            setCentralWidget(new toolkit::RootViewHost);
        events << QStringLiteral("awake") + (isVisible() ? QStringLiteral(" shown") : QString());
        engine::Window::awakeFromNib();
    }
};

const engine::MainInterface mainInterface([] { return std::make_unique<TestDelegate>(); },
                                          [] { return std::make_unique<TestWindow>(); });

void startProbe()
{
    arguments = QCoreApplication::arguments();
    QTimer::singleShot(0, [] { whileRunning(); });
}

int runApplication(QStringList argumentList)
{
    // Once: every application made afterwards runs it.
    [[maybe_unused]] static const bool probeAdded = (qAddPreRoutine(startProbe), true);
    events.clear();
    std::vector<QByteArray> storage;
    std::vector<char *> argv;
    for (const QString &argument : argumentList)
        storage.push_back(argument.toLocal8Bit());
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return engine::applicationMain(int(storage.size()), argv.data());
}

QWidget *mainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return windows.size() == 1 ? windows.first() : nullptr;
}

// Calls shown at the first show event of the widget it watches.
class ShowWatcher : public QObject
{
public:
    ShowWatcher(QObject *parent, std::function<void()> shown)
        : QObject(parent)
        , m_shown(std::move(shown))
    {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_shown)
            std::exchange(m_shown, {})();
        return false;
    }

private:
    std::function<void()> m_shown;
};

TEST(ApplicationMainTest, ClosingTheLastWindowEndsTheLoopWhenTheDelegateAgrees)
{
    terminateAfterLastWindowClosed = true;
    hostsAnApplication = false;
    whileRunning = [] {
        ASSERT_NE(mainWindow(), nullptr);
        EXPECT_TRUE(mainWindow()->isVisible());
        mainWindow()->close();
    };
    const QStringList given{QStringLiteral("app"), QStringLiteral("--some-option"), QStringLiteral("file")};
    EXPECT_EQ(runApplication(given), 0);
    EXPECT_EQ(arguments, given);
    EXPECT_EQ(events, (QStringList{QStringLiteral("awake"), QStringLiteral("asked")}));
}

TEST(ApplicationMainTest, TheLoopRunsOnWithoutAWindowWhenTheDelegateDeclines)
{
    terminateAfterLastWindowClosed = false;
    hostsAnApplication = false;
    whileRunning = [] {
        ASSERT_NE(mainWindow(), nullptr);
        mainWindow()->close();
        QTimer::singleShot(50, [] { QCoreApplication::exit(7); });
    };
    EXPECT_EQ(runApplication({QStringLiteral("app")}), 7);
    EXPECT_EQ(events, (QStringList{QStringLiteral("awake"), QStringLiteral("asked")}));
}

// A window that hosts an application opens with the application's root view
// in it, never blank; one whose application mounts nothing opens after a
// second all the same; and a window that the user closed stays closed.
TEST(ApplicationMainTest, AWindowHostingAnApplicationShowsOnceItsRootViewIsMounted)
{
    terminateAfterLastWindowClosed = false;
    hostsAnApplication = true;
    const auto host = [] {
        return qobject_cast<toolkit::RootViewHost *>(static_cast<QMainWindow *>(mainWindow())->centralWidget());
    };

    QString shownAtFirst;
    whileRunning = [&] {
        toolkit::RootViewHost *rootHost = host();
        QWidget *window = mainWindow();
        ASSERT_NE(rootHost, nullptr);
        // What the root view shows when the window is first shown.
        window->installEventFilter(
            new ShowWatcher(window, [&, rootHost] { shownAtFirst = rootHost->findChild<QLabel *>()->text(); }));
        QTest::qWait(50);
        EXPECT_FALSE(mainWindow()->isVisible());
        // An answer already on its way when the view is mounted is in the window's first frame.
        auto *rootView = new QLabel(QStringLiteral("waiting"));
        QMetaObject::invokeMethod(
            rootView, [rootView] { rootView->setText(QStringLiteral("answered")); }, Qt::QueuedConnection);
        rootHost->setRootWidget(rootView);
        EXPECT_FALSE(mainWindow()->isVisible()) << "shown from the event loop";
        EXPECT_TRUE(QTest::qWaitFor([] { return mainWindow()->isVisible(); }, 500));
        EXPECT_EQ(shownAtFirst, QStringLiteral("answered"));
        mainWindow()->close();
        QTest::qWait(1200); // past the longest wait: the closed window is not brought back
        EXPECT_FALSE(mainWindow()->isVisible());
        QCoreApplication::exit(0);
    };
    EXPECT_EQ(runApplication({QStringLiteral("app")}), 0);

    whileRunning = [&] {
        QElapsedTimer waited;
        waited.start();
        ASSERT_TRUE(QTest::qWaitFor([] { return mainWindow()->isVisible(); }, 5000));
        EXPECT_GE(waited.elapsed(), 900);
        QCoreApplication::exit(0);
    };
    EXPECT_EQ(runApplication({QStringLiteral("app")}), 0);
}

// The program quits while the engine's reply thread reads the rows of the
// largest icon set (8,825): the reading ends before the application object
// goes, and the program ends.
TEST(ApplicationMainTest, AQuitWhileALargeReplyIsReadEndsTheReadingBeforeTheApplication)
{
    terminateAfterLastWindowClosed = true;
    hostsAnApplication = false;
    std::unique_ptr<engine::BinaryMessenger> messenger;
    std::atomic<int> rowsRead = 0;
    std::atomic<bool> applicationOutlivedTheReading = false;
    QFuture<void> reading;
    whileRunning = [&] {
        messenger = std::make_unique<engine::BinaryMessenger>();
        const engine::MethodChannel channel(messenger.get(), QStringLiteral("test/rows"));
        channel.setMethodCallHandler([](const engine::MethodCall &, engine::MethodResult result) {
            QCborArray rows;
            for (int row = 0; row < 8825; ++row)
                rows.append(QCborMap{{QStringLiteral("name"), QStringLiteral("icon_%1").arg(row)},
                                     {QStringLiteral("package"), QStringLiteral("Icons")},
                                     {QStringLiteral("codepoint"), 0xE000 + row}});
            result.success(rows);
        });
        reading = channel.invokeMethodOnWorker(QStringLiteral("rows")).then([&](const QCborValue &reply) {
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            for (const QCborValue &row : reply.toArray())
                rowsRead += !row.toMap().toVariantMap().isEmpty();
            // The rest of a read on a slow machine, long past the quit.
            QThread::msleep(300);
            applicationOutlivedTheReading = QCoreApplication::instance() != nullptr;
        });
    };
    EXPECT_EQ(runApplication({QStringLiteral("app")}), 0);
    // Not waitForFinished(), which needs the application's thread pool.
    while (!reading.isFinished())
        QThread::msleep(10);
    messenger.reset();
    EXPECT_EQ(rowsRead, 8825);
    EXPECT_TRUE(applicationOutlivedTheReading);
}

// The program quits while a picture of 5000 by 5000 pixels is decoded:
// the decode ends, or is dropped, before the application object goes, and
// the program spends no more time on it.
TEST(ApplicationMainTest, AQuitWhileALargePictureIsDecodedEndsTheDecodingBeforeTheApplication)
{
    terminateAfterLastWindowClosed = true;
    hostsAnApplication = false;
    // The pictures' cache lives in the user's cache location: a fresh one.
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
    std::unique_ptr<testing_support::LoopbackHttpServer> server;
    QObject viewer;
    whileRunning = [&] {
        server = std::make_unique<testing_support::LoopbackHttpServer>();
        server->answer("/large.png",
                       {200, testing_support::pngOf(QSize(5000, 5000), Qt::red), {{"Content-Type", "image/png"}}});
        // Two sizes, decoded one after the other: the quit comes as the
        // first is shown, while the second is decoded.
        toolkit::ImageLoad *load = toolkit::ImageLoad::join(server->url("/large.png"), QSize(40, 40), &viewer);
        toolkit::ImageLoad::join(server->url("/large.png"), QSize(80, 80), &viewer);
        QObject::connect(
            load, &toolkit::ImageLoad::decoded, &viewer,
            [&] {
                server.reset();
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            },
            Qt::SingleShotConnection);
    };
    const auto processorMs = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    };
    EXPECT_EQ(runApplication({QStringLiteral("app")}), 0);
    const double atTheEnd = processorMs();
    QThread::msleep(500);
    EXPECT_LT(processorMs() - atTheEnd, 50) << "ms of processor time after the application went";
}

} // namespace
