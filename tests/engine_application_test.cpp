#include "engine/application_main.h"
#include "engine/main_interface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <functional>

namespace {

bool terminateAfterLastWindowClosed = true;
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
    qAddPreRoutine(startProbe);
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

TEST(ApplicationMainTest, ClosingTheLastWindowEndsTheLoopWhenTheDelegateAgrees)
{
    terminateAfterLastWindowClosed = true;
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
    whileRunning = [] {
        ASSERT_NE(mainWindow(), nullptr);
        mainWindow()->close();
        QTimer::singleShot(50, [] { QCoreApplication::exit(7); });
    };
    EXPECT_EQ(runApplication({QStringLiteral("app")}), 7);
    EXPECT_EQ(events, (QStringList{QStringLiteral("awake"), QStringLiteral("asked")}));
}

} // namespace
