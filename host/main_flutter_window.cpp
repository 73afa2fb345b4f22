#include "host/main_flutter_window.h"

#include "host/register_native_plugins.h"

#include "engine/engine_view_controller.h"

void MainFlutterWindow::awakeFromNib()
{
    auto *flutterViewController = new engine::EngineViewController;
    const QRect windowFrame = geometry();
    setCentralWidget(flutterViewController); // the window owns it from here on
    setGeometry(windowFrame);

    registerNativePlugins(flutterViewController);

    engine::Window::awakeFromNib();
}
