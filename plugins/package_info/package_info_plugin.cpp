/*
 * Answers the package information channel: getAll replies with a map of the version text and the
 * build number, and every other method replies with not implemented.
 */
#include "plugins/package_info/package_info_plugin.h"

#include "plugins/package_info/logging.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "protocol/channels.h"

#include <QCborMap>

namespace plugins {

namespace protocol = ::protocol::package_info;

void PackageInfoPlugin::registerWithRegistrar(engine::PluginRegistrar *registrar)
{
    const engine::MethodChannel channel(registrar->messenger(), protocol::name);
    qCDebug(lcPackageInfo) << "registered as" << registrar->pluginKey() << "on" << protocol::name;
    // The channel object here is local, but the handler stays in the messenger under the channel's
    // name, so the plug-in keeps answering after this function returns.
    channel.setMethodCallHandler([](const engine::MethodCall &call, engine::MethodResult result) {
        if (call.method != protocol::getAll) {
            result.notImplemented();
            return;
        }
        result.success(QCborMap{
            {protocol::version, QStringLiteral(GLYPHHOUND_VERSION)},
            {protocol::buildNumber, QStringLiteral(GLYPHHOUND_BUILD_NUMBER)},
        });
    });
}

} // namespace plugins
