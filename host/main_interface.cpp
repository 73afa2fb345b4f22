// The application's main interface: the delegate and the main window that
// main_window.ui describes, made when the application loop loads it.

#include "host/app_delegate.h"
#include "host/main_flutter_window.h"
#include "ui_main_window.h"

#include "engine/main_interface.h"

namespace {

const engine::MainInterface mainInterface([] { return std::make_unique<AppDelegate>(); },
                                          [] {
                                              auto window = std::make_unique<MainFlutterWindow>();
                                              Ui::MainWindow().setupUi(window.get());
                                              return window;
                                          });

} // namespace
