#include "plugins/url_launcher/url_launcher_plugin.h"

#include "plugins/url_launcher/logging.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "protocol/channels.h"

#include <QCborMap>
#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

namespace plugins {

namespace protocol = ::protocol::url_launcher;

namespace {

// A mailto address may carry a subject, a body and copies, nothing else:
// some mail programs act on further fields, such as attaching a named file.
bool hasOnlyPlainMailFields(const QUrl &url)
{
    static const QStringList allowed{QStringLiteral("subject"), QStringLiteral("body"), QStringLiteral("cc")};
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!allowed.contains(key.toLower()))
            return false;
    }
    return true;
}

// A well-formed http or https address names a host; a mailto address names
// a recipient and carries only plain mail fields.
bool isLaunchable(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty() && hasOnlyPlainMailFields(url);
    return false;
}

} // namespace

void UrlLauncherPlugin::registerWithRegistrar(engine::PluginRegistrar *registrar)
{
    const engine::MethodChannel channel(registrar->messenger(), protocol::name);
    qCDebug(lcUrlLauncher) << "registered as" << registrar->pluginKey() << "on" << protocol::name;
    channel.setMethodCallHandler([](const engine::MethodCall &call, engine::MethodResult result) {
        if (call.method != protocol::canLaunch && call.method != protocol::launch) {
            result.notImplemented();
            return;
        }
        const QCborValue address = call.arguments.toMap().value(protocol::url);
        if (!call.arguments.isMap() || !address.isString()) {
            result.error(protocol::badArguments,
                         QStringLiteral("%1 takes a map with the text \"url\"").arg(call.method));
            return;
        }
        const QUrl url(address.toString(), QUrl::StrictMode);
        if (call.method == protocol::canLaunch)
            result.success(isLaunchable(url));
        else if (call.method == protocol::launch)
            result.success(isLaunchable(url) && QDesktopServices::openUrl(url));
    });
}

} // namespace plugins
