#pragma once

// Client half of the application-directories plug-in. Directories that are
// asked for are created when missing.

#include <QFuture>
#include <QString>

namespace platform {

QFuture<QString> getApplicationSupportDirectory();
QFuture<QString> getTemporaryDirectory();
QFuture<QString> getApplicationCacheDirectory();

} // namespace platform
