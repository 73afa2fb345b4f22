/*
 * Answers the path_provider channel with a directory of the application: the method name picks a
 * Qt standard location, the handler makes sure that directory exists and replies with its path. A
 * method name outside the three known ones is answered as not implemented. A location that Qt
 * cannot name, or that cannot be created, is answered with the channel's directory error.
 */
#include "plugins/path_provider/path_provider_plugin.h"

#include "plugins/path_provider/logging.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "protocol/channels.h"

#include <QDir>
#include <QStandardPaths>

#include <optional>

namespace plugins {

namespace protocol = ::protocol::path_provider;

namespace {

// Any other method name yields no location, which the handler answers with notImplemented.
std::optional<QStandardPaths::StandardLocation> locationOf(const QString &method)
{
    if (method == protocol::getApplicationSupportDirectory)
        return QStandardPaths::AppDataLocation;
    if (method == protocol::getTemporaryDirectory)
        return QStandardPaths::TempLocation;
    if (method == protocol::getApplicationCacheDirectory)
        return QStandardPaths::CacheLocation;
    return std::nullopt;
}

} // namespace

void PathProviderPlugin::registerWithRegistrar(engine::PluginRegistrar *registrar)
{
    const engine::MethodChannel channel(registrar->messenger(), protocol::name);
    qCDebug(lcPathProvider) << "registered as" << registrar->pluginKey() << "on" << protocol::name;
    channel.setMethodCallHandler([](const engine::MethodCall &call, engine::MethodResult result) {
        const auto location = locationOf(call.method);
        if (!location) {
            result.notImplemented();
            return;
        }
        const QString path = QStandardPaths::writableLocation(*location);
        // An empty path means Qt has no writable location of that kind. QDir::mkpath also returns
        // true when the directory already exists, so repeated calls succeed.
        if (path.isEmpty() || !QDir().mkpath(path)) {
            result.error(protocol::directoryError, QStringLiteral("cannot create the directory \"%1\"").arg(path));
            return;
        }
        result.success(path);
    });
}

} // namespace plugins
