#pragma once

// Where the application's files are, found relative to this library so that
// the program needs no configured paths. The install tree is shaped like an
// application bundle:
//   <prefix>/lib/glyphhound    the libraries: engine, toolkit, libApp, plug-ins
//   <prefix>/share/glyphhound  the data: assets/, fonts/
// The build tree has the same layout, so the program, the test programs and
// the benchmarks built there all find the build's libraries and data.
//
// Use these instead of paths of your own; for a file shipped with the
// application, read it through AssetBundle.
//
//     const QString fonts = QDir(toolkit::dataDirectory()).filePath(QStringLiteral("fonts"));
//     QLibrary app(toolkit::libraryDirectory() + QStringLiteral("/libApp.so"));

#include <QString>

namespace toolkit {

// The absolute path of the directory that holds this library (and every other
// library of the application); empty when it cannot be found.
QString libraryDirectory();

// The absolute path of the application's data directory; empty when the
// library directory cannot be found.
QString dataDirectory();

} // namespace toolkit
