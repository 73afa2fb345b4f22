#pragma once

// Client half of the URL-opening plug-in.

#include <QFuture>
#include <QUrl>

namespace platform {

// True for a well-formed http, https or mailto address.
QFuture<bool> canLaunchUrl(const QUrl &url);
QFuture<bool> launchUrl(const QUrl &url);

} // namespace platform
