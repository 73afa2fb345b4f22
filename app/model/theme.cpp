/*
 * Builds the light and dark ThemeData. Each starts from a colour scheme, then has its page,
 * app-bar, bottom-app-bar and button colours replaced and three text roles merged in at 14 px.
 * Only the light theme also sets switch colours.
 */
#include "app/model/theme.h"

namespace app {

namespace {

// Reads value as 0xAARRGGBB, so a leading FF byte gives an opaque colour.
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Body-large, body-medium and title-medium at 14 px in the given colours;
// every other property and role comes from the standard type scale.
toolkit::TextTheme textTheme(const toolkit::TextTheme &standard, const QColor &ink)
{
    toolkit::TextTheme overrides;
    // Only body-large changes the ink's alpha, to 120.
    overrides.bodyLarge = {toolkit::withAlpha(ink, 120), 14.0, {}, {}, {}};
    overrides.bodyMedium = {ink, 14.0, {}, {}, {}};
    overrides.titleMedium = {ink, 14.0, {}, {}, {}};
    return standard.merged(overrides);
}

} // namespace

toolkit::ThemeData getTheme(toolkit::Brightness brightness)
{
    return brightness == toolkit::Brightness::light ? lightThemeWithSize() : darkThemeWithSize();
}

toolkit::ThemeData lightThemeWithSize()
{
    // The scheme comes from the blue swatch, and only its secondary colour is replaced afterwards.
    toolkit::ColorScheme scheme = toolkit::ColorScheme::fromSwatch(argb(0xFF2196F3)); // blue 500
    scheme.secondary = argb(0xFF40C4FF);                                              // light blue accent A200
    toolkit::ThemeData theme = toolkit::ThemeData::fromColorScheme(scheme);
    theme.scaffoldBackgroundColor = argb(0xFFFFFFFF);
    theme.appBarBackgroundColor = argb(0xFF2196F3);
    // Chained assignment: the app bar's text and its action icons share one white.
    theme.appBarForegroundColor = theme.appBarActionsColor = argb(0xFFFFFFFF);
    theme.bottomAppBarColor = argb(0xFFFFFFFF);
    // Merges into the text theme that fromColorScheme built, so the roles not overridden stay as
    // it made them.
    theme.textTheme = textTheme(theme.textTheme, argb(0xFF000000));
    theme.buttonColor = argb(0xFFE0E0E0);          // grey 300
    theme.buttonHighlightColor = argb(0xFF64B5F6); // blue 300
    theme.switchThumbColor = argb(0xFF757575);     // grey 600
    theme.switchTrackColor = argb(0xFFBBDEFB);     // blue 100
    return theme;
}

toolkit::ThemeData darkThemeWithSize()
{
    // No switch colours are set here, so the dark theme keeps whatever the baseline dark scheme
    // gives.
    toolkit::ThemeData theme = toolkit::ThemeData::fromColorScheme(toolkit::ColorScheme::baselineDark());
    theme.scaffoldBackgroundColor = argb(0xFF424242); // grey 800
    theme.appBarBackgroundColor = argb(0xFF212121);   // grey 900
    theme.appBarForegroundColor = theme.appBarActionsColor = argb(0xFFFFFFFF);
    theme.bottomAppBarColor = argb(0xFF9E9E9E); // grey 500
    theme.textTheme = textTheme(theme.textTheme, argb(0xFFFFFFFF));
    theme.buttonColor = argb(0xFF424242);          // grey 800
    theme.buttonHighlightColor = argb(0xFF2196F3); // blue 500
    return theme;
}

} // namespace app
