#pragma once

// Starts the whole program in-process, as its main does, with the user's
// directories in a temporary place: the host window, the engine, the
// plug-ins and the application library that the engine loads. The
// application library keeps its state for the life of the process, so each
// test program starts the program once.

#include "engine/application_main.h"
#include "engine/engine_view_controller.h"
#include "engine/main_interface.h"
#include "engine/method_channel.h"
#include "protocol/channels.h"
#include "tests/support/loopback_requests.h"
#include "tests/support/temporary_home.h"
#include "toolkit/material/app_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCborMap>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <functional>

namespace programRun {

namespace preferences = protocol::shared_preferences;

struct Observed
{
    QRect interfaceFrame; // the interface file gives the size; the position is the platform's
    QRect frameAfterStart;
    QString windowTitle;
    QString shownText;
    bool preferenceStored = false;
    QString preferenceFailure;                      // why the preference was not stored
    std::chrono::steady_clock::time_point closedAt; // when the test closed the window
};
inline Observed observed;
// Runs when the application object exists, before the engine loads libApp.
inline std::function<void()> beforeLoading;
// Whether the test stores a preference through the running plug-in before
// it closes the window, which it closes as well when the store fails.
inline bool storePreference = false;
// How long the window stays open once it shows something.
inline std::chrono::milliseconds keepOpen{0};

inline QString preferencesPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/shared_preferences.json");
}

inline engine::EngineViewController *engineView()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *mainWindow = qobject_cast<engine::Window *>(window))
            return qobject_cast<engine::EngineViewController *>(mainWindow->centralWidget());
    }
    return nullptr;
}

// What the engine view shows: the title of the page's app bar, or the text of
// a view that says why there is no page; empty while it shows nothing yet.
inline QString shownText(engine::EngineViewController *view)
{
    if (!view)
        return {};
    if (auto *appBar = view->findChild<toolkit::AppBar *>())
        return appBar->title();
    const QLabel *label = view->findChild<QLabel *>();
    return label ? label->text() : QString();
}

// Once the engine view shows something, records what the user sees and
// closes the window.
inline void closeWhenStarted()
{
    engine::EngineViewController *view = engineView();
    const QString shown = shownText(view);
    if (shown.isEmpty()) {
        QTimer::singleShot(20, closeWhenStarted);
        return;
    }
    QWidget *window = view->window();
    observed.frameAfterStart = QRect(window->frameGeometry().topLeft(), window->size());
    observed.windowTitle = window->windowTitle();
    observed.shownText = shown;
    if (!storePreference) {
        QTimer::singleShot(keepOpen, window, [window] {
            observed.closedAt = std::chrono::steady_clock::now();
            window->close();
        });
        return;
    }
    const engine::MethodChannel channel(view->messenger(), preferences::name);
    const QCborMap entry{{QString(preferences::key), QStringLiteral("startTest")}, {QString(preferences::value), true}};
    channel.invokeMethod(preferences::set, entry)
        .then(window,
              [window](const QCborValue &stored) {
                  observed.preferenceStored = stored.toBool();
                  window->close();
              })
        .onFailed(window, [window](const std::exception &failure) {
            observed.preferenceFailure = QString::fromUtf8(failure.what());
            window->close();
        });
}

inline void observeStart()
{
    const std::unique_ptr<engine::Window> loaded = engine::MainInterface::instance()->makeMainWindow();
    observed.interfaceFrame = QRect(loaded->frameGeometry().topLeft(), loaded->size());
    testing_support::keepRequestsOnLoopback();
    beforeLoading();
    QTimer::singleShot(0, closeWhenStarted);
}

class GlyphhoundStartTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qAddPreRoutine(observeStart); }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        observed = {};
        beforeLoading = [] {
        };
        storePreference = false;
        keepOpen = {};
    }

    // Runs the program as its main does; returns its exit code.
    static int runProgram()
    {
        char program[] = "glyphhound";
        char *argv[] = {program, nullptr};
        return engine::applicationMain(1, argv);
    }

    const testing_support::TemporaryHome home;
};

} // namespace programRun
