/*
 * Each directory is one argument-less call on the path-provider channel, whose reply must be a
 * text path.
 */
#include "app/platform/path_provider.h"

#include "app/platform/channels.h"

#include "protocol/channels.h"

namespace platform {

namespace protocol = ::protocol::path_provider;

namespace {

QFuture<QString> directory(QLatin1StringView method)
{
    // method is captured so the continuation can name it in a malformed-reply error.
    return invokeMethod(protocol::name, method).then([method](const QCborValue &reply) {
        return textReply(reply, protocol::name, method);
    });
}

} // namespace

QFuture<QString> getApplicationSupportDirectory()
{
    return directory(protocol::getApplicationSupportDirectory);
}

QFuture<QString> getTemporaryDirectory()
{
    return directory(protocol::getTemporaryDirectory);
}

QFuture<QString> getApplicationCacheDirectory()
{
    return directory(protocol::getApplicationCacheDirectory);
}

} // namespace platform
