#include "app/ui/settings_page.h"

namespace app {

toolkit::SimpleNotifier &gridIconSizeChanged()
{
    static toolkit::SimpleNotifier notifier;
    return notifier;
}

} // namespace app
