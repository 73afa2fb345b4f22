#pragma once

// Loads the application library and starts it. The library lives next to the
// engine and toolkit libraries (lib/glyphhound in the install tree) and exports two C
// entry points:
//   void glyphhound_app_register_plugins(engine::BinaryMessenger *messenger);
//       lets the library-side halves of the plug-ins register on messenger;
//   void glyphhound_app_main();
//       the library's main, which returns as soon as its start-up is under way.

#include <QString>

#include <optional>

namespace engine {

class BinaryMessenger;

class AppLoader
{
public:
    // The application library's path: libApp.so in the directory of the
    // application's libraries (toolkit::libraryDirectory()).
    static QString applicationLibraryPath();

    // Loads the library at path, registers its plug-in halves on messenger
    // and calls its main. Returns the reason when the library is missing,
    // cannot be loaded (a symbol it needs is defined nowhere, for one), lacks
    // an entry point or its main throws anything; nothing otherwise.
    static std::optional<QString> run(const QString &path, BinaryMessenger *messenger);
};

} // namespace engine
