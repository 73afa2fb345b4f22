#pragma once

// Client half of the URL-opening plug-in.

#include <QFuture>
#include <QUrl>

namespace platform {

// True for a well-formed http or https address, or a mailto address whose
// query holds only subject, body and cc. A reply that is not a boolean fails
// the future (engine::PlatformException).
QFuture<bool> canLaunchUrl(const QUrl &url);
QFuture<bool> launchUrl(const QUrl &url);

} // namespace platform
