#pragma once

// Client half of the package-info plug-in.

#include <QFuture>
#include <QString>

namespace platform {

struct PackageInfo
{
    QString version;     // "1.0.0"
    QString buildNumber; // "1"

    static QFuture<PackageInfo> fromPlatform();
};

} // namespace platform
