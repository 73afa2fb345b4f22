/*
 * Opens addresses through the platform's URL launcher after asking whether it can, and turns every
 * outcome into a finished future that never fails.
 */
#include "app/util/url_opener.h"

#include "app/platform/url_launcher.h"
#include "toolkit/services/network_image.h"

#include <QUrl>

namespace app {

QFuture<void> launchUrlStr(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    // An invalid address finishes the future at once, without asking the platform anything.
    if (!url.isValid())
        return QtFuture::makeReadyFuture();
    return platform::canLaunchUrl(url)
        .then([url](bool canLaunch) {
            return canLaunch ? platform::launchUrl(url).then([](bool) {}) : QtFuture::makeReadyFuture();
        })
        .unwrap()
        .onFailed([] {});
}

QFuture<void> launchWebUrlStr(const QString &address)
{
    return toolkit::isWebAddress(address) ? launchUrlStr(address) : QtFuture::makeReadyFuture();
}

} // namespace app
