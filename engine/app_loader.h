#pragma once

// Loads the application library and starts it. The library lives next to the
// engine and toolkit libraries (lib/glyphhound in the install tree) and exports two C
// entry points:
//   void glyphhound_app_register_plugins(engine::BinaryMessenger *messenger);
//       lets the library-side halves of the plug-ins register on messenger;
//   void glyphhound_app_main();
//       the library's main, which returns as soon as its start-up is under way.

#include <QLibrary>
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

    // Loads the library at path and binds every symbol it needs, so that a
    // library needing a symbol nobody defines fails here rather than ending
    // the process at the first call that reaches it.
    explicit AppLoader(const QString &path);

    // Registers the library's plug-in halves on messenger and calls its main.
    // Returns the reason when the library is missing, could not be loaded,
    // lacks an entry point or its main throws anything; nothing otherwise.
    std::optional<QString> run(BinaryMessenger *messenger);

private:
    QString m_path;
    QLibrary m_library;
    std::optional<QString> m_loadFailure;
};

} // namespace engine
