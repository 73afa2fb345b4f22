#pragma once

// Opening addresses that come from the maker's server (the update download,
// store pages) through the system. The application's general opener is
// launchUrlStr of the detail sheet (app/ui/bottomsheet.h).

#include <QFuture>
#include <QString>

namespace app {

// As launchUrlStr, but only http and https addresses are opened; anything
// else does nothing. Never fails.
QFuture<void> launchWebUrlStr(const QString &address);

} // namespace app
