#pragma once

// Opening addresses through the system: launchUrlStr, the application's
// general opener (the detail sheet's set home page, the settings screen's
// links), and launchWebUrlStr for addresses that come from the maker's server
// (the update download, store pages).

#include <QFuture>
#include <QString>

namespace app {

// Hands address to the system to be opened (browser, mail program) when the
// system's URL opener says it can; an empty or malformed address asks nothing
// of the system. Never fails: every error is swallowed.
QFuture<void> launchUrlStr(const QString &address);

// As launchUrlStr, but only http and https addresses are opened; anything
// else does nothing. Never fails.
QFuture<void> launchWebUrlStr(const QString &address);

} // namespace app
