// Starts the whole program in-process, as its main does, with the user's
// directories in a temporary place: the host window, the engine, the
// plug-ins and the application library that the engine loads.

#include "engine/application_main.h"
#include "engine/engine_view_controller.h"
#include "engine/main_interface.h"
#include "engine/method_channel.h"
#include "plugins/protocol/channels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCborMap>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

namespace preferences = plugins::channels::shared_preferences;

struct Observed
{
    QRect interfaceFrame; // the interface file gives the size; the position is the platform's
    QRect frameAfterStart;
    QString windowTitle;
    QString shownTitle;
    QString preferencesPath;
    bool preferenceStored = false;
};
Observed observed;

engine::EngineViewController *engineView()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *mainWindow = qobject_cast<engine::Window *>(window))
            return qobject_cast<engine::EngineViewController *>(mainWindow->centralWidget());
    }
    return nullptr;
}

// Once the root view shows, stores one preference through the running
// plug-in and closes the window.
void closeWhenStarted()
{
    engine::EngineViewController *view = engineView();
    QLabel *title = view ? view->findChild<QLabel *>() : nullptr;
    if (!title) {
        QTimer::singleShot(20, closeWhenStarted);
        return;
    }
    QWidget *window = view->window();
    observed.frameAfterStart = QRect(window->frameGeometry().topLeft(), window->size());
    observed.windowTitle = window->windowTitle();
    observed.shownTitle = title->text();
    observed.preferencesPath = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                               + QStringLiteral("/shared_preferences.json");

    const engine::MethodChannel channel(view->messenger(), preferences::name);
    const QCborMap entry{{QString(preferences::key), QStringLiteral("startTest")},
                         {QString(preferences::value), true}};
    channel.invokeMethod(preferences::set, entry).then(window, [window](const QCborValue &stored) {
        observed.preferenceStored = stored.toBool();
        window->close();
    });
}

void observeStart()
{
    const std::unique_ptr<engine::Window> loaded = engine::MainInterface::instance()->makeMainWindow();
    observed.interfaceFrame = QRect(loaded->frameGeometry().topLeft(), loaded->size());
    QTimer::singleShot(0, closeWhenStarted);
}

TEST(GlyphhoundStartTest, StartsShowsTheTitleStoresPreferencesAndEndsWhenTheWindowCloses)
{
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, (home.path() + u'/' + QLatin1String(variable)).toLocal8Bit());

    qAddPreRoutine(observeStart);
    char program[] = "glyphhound";
    char *argv[] = {program, nullptr};
    EXPECT_EQ(engine::applicationMain(1, argv), 0);

    EXPECT_EQ(observed.windowTitle, QStringLiteral("Glyphhound for Flutter"));
    EXPECT_EQ(observed.shownTitle, QStringLiteral("Glyphhound for Flutter"));
    EXPECT_EQ(observed.frameAfterStart, observed.interfaceFrame);
    EXPECT_TRUE(observed.preferenceStored);
    ASSERT_TRUE(observed.preferencesPath.startsWith(home.path())) << observed.preferencesPath.toStdString();
    QFile file(observed.preferencesPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("startTest")), QJsonValue(true));
}

} // namespace
