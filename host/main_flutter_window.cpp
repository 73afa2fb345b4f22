#include "host/main_flutter_window.h"

#include "host/register_native_plugins.h"

#include "engine/engine_view_controller.h"

void MainFlutterWindow::awakeFromNib()
{
    auto *flutterViewController = new engine::EngineViewController;
    // The interface file gives the window its size. Its place is the window
    // manager's to choose, which keeps the whole frame on the screen, so only
    // the size is set back: a position set here would be taken as the
    // user's own and could put the title bar above the screen.
    const QSize windowSize = size();
    setCentralWidget(flutterViewController); // the window owns it from here on
    resize(windowSize);

    registerNativePlugins(flutterViewController);

    engine::Window::awakeFromNib();
}
