#pragma once

// The one application object of a test program, made on first use and kept to
// the program's end: ensureApplication<QCoreApplication>() where an event loop
// is all a test needs, ensureApplication<QApplication>() where it needs fonts
// or widgets. A program asks for one kind only. The application is never
// destroyed: its destructor would run among the exit handlers, after some of
// Qt's own process-wide objects are gone, which crashes depending on the
// order in which the Qt libraries were loaded.

#include <QCoreApplication>

namespace testing_support {

template<typename Application>
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "glyphhound_test";
    static char *argv[] = {name, nullptr};
    [[maybe_unused]] static auto *application = new Application(argc, argv);
}

} // namespace testing_support
