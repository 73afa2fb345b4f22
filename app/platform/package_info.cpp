#include "app/platform/package_info.h"

#include "app/platform/channels.h"

#include "protocol/channels.h"

namespace platform {

namespace protocol = ::protocol::package_info;

QFuture<PackageInfo> PackageInfo::fromPlatform()
{
    return invokeMethod(protocol::name, protocol::getAll).then([](const QCborValue &reply) {
        return PackageInfo{reply[protocol::version].toString(), reply[protocol::buildNumber].toString()};
    });
}

} // namespace platform
