#include "app/util/url_opener.h"

#include "app/ui/bottomsheet.h"
#include "toolkit/network_image.h"

namespace app {

QFuture<void> launchWebUrlStr(const QString &address)
{
    return toolkit::isWebAddress(address) ? launchUrlStr(address) : QtFuture::makeReadyFuture();
}

} // namespace app
