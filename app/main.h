#pragma once

// The application library's entry point. The engine calls it, as the C
// function glyphhound_app_main, after the library-side plug-in halves have
// registered; it returns as soon as the start-up is under way.

namespace app {

// Loads the preferences and, once they are loaded, mounts the root view in
// the engine's view (toolkit::runApp). When the preferences cannot be loaded, the failure is
// reported on stderr and shown in the window instead.
void main();

} // namespace app
