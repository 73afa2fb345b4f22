/*
 * Sends the fully encoded URL to the URL-opening plug-in under the named method. booleanReply,
 * given the channel and method names, turns the reply into the future's bool.
 */
#include "app/platform/url_launcher.h"

#include "app/platform/channels.h"

#include "protocol/channels.h"

#include <QCborMap>

namespace platform {

namespace protocol = ::protocol::url_launcher;

namespace {

QFuture<bool> ask(QLatin1StringView method, const QUrl &url)
{
    return invokeMethod(protocol::name, method, QCborMap{{protocol::url, url.toString(QUrl::FullyEncoded)}})
        .then([method](const QCborValue &reply) { return booleanReply(reply, protocol::name, method); });
}

} // namespace

QFuture<bool> canLaunchUrl(const QUrl &url)
{
    return ask(protocol::canLaunch, url);
}

QFuture<bool> launchUrl(const QUrl &url)
{
    return ask(protocol::launch, url);
}

} // namespace platform
