#pragma once

// The application's data directory: share/glyphhound of the install tree,
// found relative to this library, so that
// <prefix>/lib/glyphhound/libglyphtoolkit.so reads <prefix>/share/glyphhound.
// The build tree has the same layout, so the program, the test programs and
// the benchmarks built there all read the build's data.

#include <QString>

namespace toolkit {

// The absolute path; empty when the library's own location cannot be found.
QString dataDirectory();

} // namespace toolkit
