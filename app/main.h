#pragma once

// The application library's entry point and its root view. The engine calls
// the entry point, as the C function glyphhound_app_main, after the
// library-side plug-in halves have registered; it returns as soon as the
// start-up is under way.

#include "app/ui/search_page.h"

class QWidget;

namespace app {

// Loads the preferences and, once they are loaded, mounts MyApp in the
// engine's view. When the preferences cannot be loaded, the failure is
// reported on stderr and shown in the window instead.
void main();

// The root view, from the outside in: the theme switcher, light until the
// stored "isDark" has been read and keeping every change in it; the
// provision of the one favourites store to every screen; the application
// shell "Glyphhound for Flutter" whose home is the main search page. A
// change of the preferences that cannot be stored is told at the foot of the
// window, once per failure streak, and again at the streak's next failure
// when its message could not be seen for its time (see PreferenceWrites).
class MyApp
{
public:
    MyApp() = delete;

    // services serve the main page.
    static QWidget *build(const SearchPageServices &services = SearchPageServices::standard());
    // The favourites provision around the application shell.
    static QWidget *buildMaterialApp(const SearchPageServices &services = SearchPageServices::standard());
};

} // namespace app
