#pragma once

// The application's two themes: Material 3 themes whose page, app bar,
// bottom app bar, three text roles, button colours and (light only) switch
// colours are the application's own. Every call builds a new record.

#include "toolkit/framework/theme_data.h"

namespace app {

// lightThemeWithSize() for Brightness::light, darkThemeWithSize() otherwise.
toolkit::ThemeData getTheme(toolkit::Brightness brightness);
toolkit::ThemeData lightThemeWithSize();
toolkit::ThemeData darkThemeWithSize();

} // namespace app
