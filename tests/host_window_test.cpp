/*
 * Tests the host's plug-in registration and its main window. A recording registry stands in for
 * the engine view's registry: every registrar request gets a fresh messenger, and at each request
 * it counts how many earlier plug-ins have already installed their channel. The window tests build
 * the main window from the main interface and check its title, size and Quit action, and that
 * awakeFromNib puts in an engine view whose messenger carries every plug-in's channel by the time
 * loadingCompleted is emitted.
 */
#include "host/main_flutter_window.h"
#include "host/register_native_plugins.h"
#include "tests/support/test_application.h"

#include "engine/engine_view_controller.h"
#include "engine/main_interface.h"
#include "protocol/channels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>

namespace {

// The plug-ins in the order of registration, each with the channel that its
// registration installs.
const QList<std::pair<QString, QString>> expectedPlugins{
    {QStringLiteral("PackageInfoPlugin"), protocol::package_info::name},
    {QStringLiteral("PathProviderPlugin"), protocol::path_provider::name},
    {QStringLiteral("SharedPreferencesPlugin"), protocol::shared_preferences::name},
    {QStringLiteral("SqflitePlugin"), protocol::sqflite::name},
    {QStringLiteral("UrlLauncherPlugin"), protocol::url_launcher::name},
};

// Hands every plug-in a messenger of its own and records, at each request,
// which plug-ins have finished registering by then.
class RecordingRegistry : public engine::PluginRegistry
{
public:
    std::unique_ptr<engine::PluginRegistrar> registrarForPlugin(const QString &pluginKey) override
    {
        // Counted before this request's messenger is added, so entry i is how many of the first i
        // plug-ins had finished registering.
        registeredBeforeRequest.append(registeredCount());
        keys.append(pluginKey);
        messengers.push_back(std::make_unique<engine::BinaryMessenger>());
        return std::make_unique<engine::PluginRegistrar>(pluginKey, messengers.back().get());
    }

    // How many plug-ins, in request order, have installed their channel.
    int registeredCount() const
    {
        int count = 0;
        // Counts a prefix only: it stops at the first messenger lacking the channel expected at
        // its position, so a plug-in registered out of order also stops the count.
        while (count < int(messengers.size())
               && messengers[count]->hasMessageHandler(expectedPlugins.value(count).second))
            ++count;
        return count;
    }

    QStringList keys;
    QList<int> registeredBeforeRequest;
    std::vector<std::unique_ptr<engine::BinaryMessenger>> messengers;
};

class HostWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testing_support::ensureApplication<QApplication>(); }
};

TEST_F(HostWindowTest, RegistersFivePluginsInOrderEachRightAfterItsRequest)
{
    RecordingRegistry registry;
    registerNativePlugins(&registry);

    QStringList expectedKeys;
    for (const auto &plugin : expectedPlugins)
        expectedKeys.append(plugin.first);
    EXPECT_EQ(registry.keys, expectedKeys);
    // {0, 1, 2, 3, 4}: when plug-in i asked for its registrar, exactly the i before it had
    // installed their channels.
    EXPECT_EQ(registry.registeredBeforeRequest, (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(registry.registeredCount(), 5);
}

TEST_F(HostWindowTest, InterfaceFileMakesTheTitledWindowWithAQuitMenu)
{
    const std::unique_ptr<engine::Window> window = engine::MainInterface::instance()->makeMainWindow();
    ASSERT_NE(dynamic_cast<MainFlutterWindow *>(window.get()), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Glyphhound for Flutter"));
    EXPECT_GT(window->minimumWidth(), 0);
    EXPECT_GE(window->width(), window->minimumWidth());

    QAction *quit = window->findChild<QAction *>(QStringLiteral("actionQuit"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->menuRole(), QAction::QuitRole);
    bool inMenuBar = false;
    // The Quit action must sit in one of the menu bar's menus, not just exist on the window.
    for (QAction *menu : window->menuBar()->actions())
        inMenuBar = inMenuBar || (menu->menu() && menu->menu()->actions().contains(quit));
    EXPECT_TRUE(inMenuBar);

    window->show();
    // Triggering Quit closes the window, which hides it.
    quit->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(HostWindowTest, AwakeFromNibPutsInTheEngineViewKeepsTheSizeAndRegistersBeforeTheBaseStep)
{
    const std::unique_ptr<engine::Window> window = engine::MainInterface::instance()->makeMainWindow();

    QStringList channelsAtBaseStep;
    // Connected before awakeFromNib so it sees which channels exist when the base step emits
    // loadingCompleted.
    QObject::connect(window.get(), &engine::Window::loadingCompleted, [&] {
        auto *view = qobject_cast<engine::EngineViewController *>(window->centralWidget());
        ASSERT_NE(view, nullptr);
        for (const auto &plugin : expectedPlugins) {
            if (view->messenger()->hasMessageHandler(plugin.second))
                channelsAtBaseStep.append(plugin.second);
        }
    });
    window->awakeFromNib();

    EXPECT_EQ(channelsAtBaseStep.size(), expectedPlugins.size());
    // The window keeps its own 1000 by 720 size after the engine view goes in.
    EXPECT_EQ(window->size(), QSize(1000, 720));
    // No place of its own, which the window manager would take as the
    // user's choice (at 0,0 its title bar stood above the screen).
    EXPECT_FALSE(window->testAttribute(Qt::WA_Moved));
}

} // namespace
