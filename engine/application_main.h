#pragma once

// The desktop application loop.

namespace engine {

// Runs the application: builds the QApplication from the argument vector as
// it is given, loads the main interface (see main_interface.h), connects the
// delegate, calls the main window's awakeFromNib, shows the window and runs
// the event loop. When the last window has closed, the loop ends if, and
// only because, the delegate's applicationShouldTerminateAfterLastWindowClosed
// answers true. Returns the loop's exit code (0 after the last window closed);
// 1 when the program describes no main interface.
int applicationMain(int argc, char **argv);

} // namespace engine
