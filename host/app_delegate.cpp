/*
 * Answers that the application ends when its last window closes.
 */
#include "host/app_delegate.h"

bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed(QApplication *)
{
    return true;
}
