#pragma once

// A test bed for the native plug-ins and their client halves: a fresh
// temporary home with the per-user (XDG) directories inside, an engine
// messenger with the five plug-ins registered the way the host does, and the
// client halves pointed at that messenger.

#include "app/platform/channels.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "plugins/package_info/package_info_plugin.h"
#include "plugins/path_provider/path_provider_plugin.h"
#include "plugins/shared_preferences/shared_preferences_plugin.h"
#include "plugins/sqflite/sqflite_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"
#include "tests/await_future.h"
#include "tests/test_application.h"

#include <gtest/gtest.h>

#include <QFuture>
#include <QTemporaryDir>

#include <memory>

using testing_support::await;

class PluginTestBed : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testing_support::ensureApplication<QCoreApplication>(); }

    PluginTestBed()
    {
        for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString directory = m_home.filePath(QString::fromLatin1(variable));
            qputenv(variable, directory.toLocal8Bit());
        }
        startPlugins();
    }

    ~PluginTestBed() override { platform::setMessenger(nullptr); }

    // Drops the plug-ins with their state and registers them anew over the
    // same files, as a new run of the application would.
    void restartPlugins()
    {
        m_messenger.reset();
        startPlugins();
    }

    QString homePath(const QString &relative) const { return m_home.filePath(relative); }

    QFuture<QCborValue> invoke(QLatin1StringView channel, QLatin1StringView method, const QCborValue &arguments = {})
    {
        return engine::MethodChannel(m_messenger.get(), channel).invokeMethod(method, arguments);
    }

private:
    void startPlugins()
    {
        m_messenger = std::make_unique<engine::BinaryMessenger>();
        const auto registrar = [this](const char *key) {
            return engine::PluginRegistrar(QString::fromLatin1(key), m_messenger.get());
        };
        auto packageInfo = registrar("PackageInfoPlugin");
        plugins::PackageInfoPlugin::registerWithRegistrar(&packageInfo);
        auto pathProvider = registrar("PathProviderPlugin");
        plugins::PathProviderPlugin::registerWithRegistrar(&pathProvider);
        auto preferences = registrar("SharedPreferencesPlugin");
        plugins::SharedPreferencesPlugin::registerWithRegistrar(&preferences);
        auto sqflite = registrar("SqflitePlugin");
        plugins::SqflitePlugin::registerWithRegistrar(&sqflite);
        auto urlLauncher = registrar("UrlLauncherPlugin");
        plugins::UrlLauncherPlugin::registerWithRegistrar(&urlLauncher);
        platform::setMessenger(m_messenger.get());
    }

    QTemporaryDir m_home;
    std::unique_ptr<engine::BinaryMessenger> m_messenger;
};
