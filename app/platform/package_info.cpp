/*
 * Fetches version and build number in one getAll call and reads both from the reply map; a missing
 * or non-text field fails the future with a malformed-reply error.
 */
#include "app/platform/package_info.h"

#include "app/platform/channels.h"

#include "protocol/channels.h"

namespace platform {

namespace protocol = ::protocol::package_info;

QFuture<PackageInfo> PackageInfo::fromPlatform()
{
    return invokeMethod(protocol::name, protocol::getAll).then([](const QCborValue &reply) {
        const QCborMap fields = mapReply(reply, protocol::name, protocol::getAll);
        return PackageInfo{textReply(fields[protocol::version], protocol::name, protocol::getAll),
                           textReply(fields[protocol::buildNumber], protocol::name, protocol::getAll)};
    });
}

} // namespace platform
