#pragma once

// The settings screen's part that the search screens share: the
// announcement of a new grid icon size.

#include "toolkit/change_notifier.h"

namespace app {

// Notified after a new grid icon size has been stored; the search and
// favourites screens listen while they exist and redraw their grids.
toolkit::SimpleNotifier &gridIconSizeChanged();

} // namespace app
