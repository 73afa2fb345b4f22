/*
 * Gives the default answer: the application keeps running after its last window closes.
 */
#include "engine/application_delegate.h"

namespace engine {

bool ApplicationDelegate::applicationShouldTerminateAfterLastWindowClosed(QApplication *)
{
    return false;
}

} // namespace engine
