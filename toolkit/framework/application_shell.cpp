/*
 * Builds the root widget: starts hover tracking and reading order for the application, sets the
 * window title, and makes a Navigator over the home page its sole child.
 */
#include "toolkit/framework/application_shell.h"

#include "toolkit/framework/hover_tracking.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/reading_order.h"
#include "toolkit/framework/single_child.h"

namespace toolkit {

ApplicationShell::ApplicationShell(const QString &title, QWidget *home, QWidget *parent)
    : QWidget(parent)
    , m_navigator(new Navigator(home))
{
    useHoverTracking();
    useReadingOrder();
    setWindowTitle(title);
    setSoleChild(this, m_navigator);
}

} // namespace toolkit
