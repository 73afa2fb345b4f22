#include "plugins/url_launcher/url_launcher_plugin.h"

#include "plugins/url_launcher/logging.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "protocol/channels.h"

#include <QCborMap>
#include <QProcess>
#include <QStandardPaths>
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

// Hands url to the desktop's opener, xdg-open, which starts the user's
// browser or mail program. The address is the opener's one argument, with no
// shell between, and begins with its scheme, so it cannot pass for an
// option. The opener, and what it starts, reads nothing from the console and
// writes nothing to it: its complaints (no browser found, and the like) are
// not the program's. False when there is no opener or it did not start.
bool openWithDesktopOpener(const QUrl &url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    QProcess process;
    process.setProgram(opener);
    process.setArguments({url.toString(QUrl::FullyEncoded)});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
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
            result.success(isLaunchable(url) && openWithDesktopOpener(url));
    });
}

} // namespace plugins
