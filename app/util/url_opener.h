#pragma once

// Handing an address to the system to be opened (web browser, store, mail
// program). Both operations complete on the GUI thread and never fail:
// an address that is malformed or that the system cannot open does nothing.

#include <QFuture>
#include <QString>

namespace app {

// Opens address when the system's URL opener says it can (http, https and
// mailto addresses); swallows every error.
QFuture<void> launchUrlStr(const QString &address);

// As launchUrlStr, for addresses that come from the maker's server (update
// download, store pages): only http and https addresses are opened.
QFuture<void> launchWebUrlStr(const QString &address);

} // namespace app
