#pragma once

// A test bed for the native plug-ins and their client halves: a fresh
// temporary home with the per-user (XDG) directories inside, the host's five
// plug-ins registered on a messenger of their own, and the client halves
// pointed at that messenger.

#include "app/platform/channels.h"
#include "engine/method_channel.h"
#include "tests/support/await_future.h"
#include "tests/support/registered_plugins.h"
#include "tests/support/temporary_home.h"
#include "tests/support/test_application.h"

#include <gtest/gtest.h>

#include <QFuture>

#include <memory>

using testing_support::await;

class PluginTestBed : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { testing_support::ensureApplication<QCoreApplication>(); }

    PluginTestBed() { startPlugins(); }

    ~PluginTestBed() override { platform::setMessenger(nullptr); }

    // Drops the plug-ins with their state and registers them anew over the
    // same files, as a new run of the application would.
    void restartPlugins()
    {
        m_plugins.reset();
        startPlugins();
    }

    QString homePath(const QString &relative) const { return m_home.filePath(relative); }

    // The messenger the plug-ins and the client halves talk over.
    engine::BinaryMessenger *messenger() const { return m_plugins->messenger(); }

    QFuture<QCborValue> invoke(QLatin1StringView channel, QLatin1StringView method, const QCborValue &arguments = {})
    {
        return engine::MethodChannel(m_plugins->messenger(), channel).invokeMethod(method, arguments);
    }

private:
    void startPlugins()
    {
        m_plugins = std::make_unique<testing_support::RegisteredPlugins>();
        platform::setMessenger(m_plugins->messenger());
    }

    testing_support::TemporaryHome m_home;
    std::unique_ptr<testing_support::RegisteredPlugins> m_plugins;
};
