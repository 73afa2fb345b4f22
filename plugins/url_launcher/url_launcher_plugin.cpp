#include "plugins/url_launcher/url_launcher_plugin.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "protocol/channels.h"

#include <QCborMap>
#include <QDesktopServices>
#include <QUrl>

namespace plugins {

namespace protocol = ::protocol::url_launcher;

namespace {

// A well-formed http or https address names a host; a mailto address names
// a recipient.
bool isLaunchable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

} // namespace

void UrlLauncherPlugin::registerWithRegistrar(engine::PluginRegistrar *registrar)
{
    const engine::MethodChannel channel(registrar->messenger(), protocol::name);
    channel.setMethodCallHandler([](const engine::MethodCall &call, engine::MethodResult result) {
        const QUrl url(call.arguments[protocol::url].toString(), QUrl::StrictMode);
        if (call.method == protocol::canLaunch)
            result.success(isLaunchable(url));
        else if (call.method == protocol::launch)
            result.success(isLaunchable(url) && QDesktopServices::openUrl(url));
        else
            result.notImplemented();
    });
}

} // namespace plugins
