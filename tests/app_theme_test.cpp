// The application's light and dark themes, and what applying one gives
// plain Qt widgets.

#include "tests/support/test_application.h"

#include "app/model/theme.h"
#include "toolkit/material/application_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>

using toolkit::Brightness;
using toolkit::ThemeData;

namespace {

// Expected colours are written as 0xAARRGGBB; the FF top byte makes each one opaque.
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// getTheme chooses the light or the dark theme by the brightness it is given.
TEST(AppTheme, GetThemeGivesTheThemeOfTheBrightness)
{
    const ThemeData light = app::getTheme(Brightness::light);
    EXPECT_FALSE(light.isDark());
    EXPECT_EQ(light.scaffoldBackgroundColor, argb(0xFFFFFFFF));
    EXPECT_EQ(light.appBarBackgroundColor, argb(0xFF2196F3));
    EXPECT_EQ(light.appBarForegroundColor, argb(0xFFFFFFFF));
    EXPECT_EQ(light.bottomAppBarColor, argb(0xFFFFFFFF));
    EXPECT_EQ(light.buttonColor, argb(0xFFE0E0E0));
    EXPECT_EQ(light.buttonHighlightColor, argb(0xFF64B5F6));

    const ThemeData dark = app::getTheme(Brightness::dark);
    EXPECT_TRUE(dark.isDark());
    EXPECT_EQ(dark.scaffoldBackgroundColor, argb(0xFF424242));
    EXPECT_EQ(dark.appBarBackgroundColor, argb(0xFF212121));
    EXPECT_EQ(dark.appBarForegroundColor, argb(0xFFFFFFFF));
    EXPECT_EQ(dark.bottomAppBarColor, argb(0xFF9E9E9E));
    EXPECT_EQ(dark.buttonColor, argb(0xFF424242));
    EXPECT_EQ(dark.buttonHighlightColor, argb(0xFF2196F3));
}

TEST(AppTheme, LightSchemeIsTheBlueSwatchWithTheLightBlueAccentAsSecondary)
{
    const toolkit::ColorScheme scheme = app::lightThemeWithSize().colorScheme;
    EXPECT_EQ(scheme.primary, argb(0xFF2196F3));
    EXPECT_EQ(scheme.onPrimary, argb(0xFFFFFFFF));
    EXPECT_EQ(scheme.secondary, argb(0xFF40C4FF));
    // Replacing secondary changes no role resolved from the swatch.
    EXPECT_EQ(scheme.onSecondary, argb(0xFFFFFFFF));
    // The container and tertiary roles keep the blue swatch's primary, not the light-blue accent.
    EXPECT_EQ(scheme.secondaryContainer, argb(0xFF2196F3));
    EXPECT_EQ(scheme.tertiary, argb(0xFF2196F3));
    EXPECT_EQ(scheme.surface, argb(0xFFFFFFFF));
    EXPECT_EQ(scheme.onSurface, argb(0xFF000000));
    EXPECT_EQ(scheme.outline, argb(0xFFFFFFFF));
    EXPECT_EQ(app::lightThemeWithSize().primaryColor, argb(0xFF2196F3));
    // The dark theme keeps the standard dark scheme.
    const toolkit::ColorScheme dark = app::darkThemeWithSize().colorScheme;
    EXPECT_EQ(dark.primary, argb(0xFFD0BCFF));
    EXPECT_EQ(dark.surface, argb(0xFF141218));
    // The dark theme's primaryColor is its surface colour, not its scheme's primary.
    EXPECT_EQ(app::darkThemeWithSize().primaryColor, argb(0xFF141218));
}

TEST(AppTheme, LightSwitchColoursHoldInEveryStateAndDarkKeepsTheStandardOnes)
{
    const ThemeData light = app::lightThemeWithSize();
    EXPECT_EQ(light.switchThumbColor, argb(0xFF757575));
    EXPECT_EQ(light.switchTrackColor, argb(0xFFBBDEFB));
    const ThemeData dark = app::darkThemeWithSize();
    // The dark theme leaves both switch colours unset, not merely standard values.
    EXPECT_FALSE(dark.switchThumbColor.has_value());
    EXPECT_FALSE(dark.switchTrackColor.has_value());
}

TEST(AppTheme, ThreeTextRolesAre14PxInTheThemeInkAndTheOthersStandard)
{
    // Each theme is paired with its ink: black for light, white for dark.
    struct Case
    {
        ThemeData theme;
        QRgb ink;
    };
    for (const Case &c : {Case{app::lightThemeWithSize(), 0xFF000000}, Case{app::darkThemeWithSize(), 0xFFFFFFFF}}) {
        const toolkit::TextTheme &text = c.theme.textTheme;
        EXPECT_EQ(text.bodyLarge.fontSize, 14.0);
        // Of the three 14 px roles, bodyLarge alone is faded: the ink at alpha 120.
        EXPECT_EQ(text.bodyLarge.color, toolkit::withAlpha(argb(c.ink), 120));
        EXPECT_EQ(text.bodyMedium.fontSize, 14.0);
        EXPECT_EQ(text.bodyMedium.color, argb(c.ink));
        EXPECT_EQ(text.titleMedium.fontSize, 14.0);
        EXPECT_EQ(text.titleMedium.color, argb(c.ink));
        // Unset properties come from the type scale: weight, height, spacing.
        EXPECT_EQ(text.bodyLarge.fontWeight, 400);
        EXPECT_EQ(text.bodyLarge.height, 1.5);
        EXPECT_EQ(text.titleMedium.fontWeight, 500);
        // The other roles stay as the standard theme has them.
        EXPECT_EQ(text.titleLarge.fontSize, 22.0);
        EXPECT_EQ(text.bodySmall.fontSize, 12.0);
        EXPECT_EQ(text.labelLarge.color, c.theme.colorScheme.onSurface);
    }
}

TEST(AppTheme, FaintHeartIsTheBodyLargeColourAtAlpha50)
{
    const auto faint = [](const ThemeData &theme) {
        // The * requires bodyLarge's colour to be set, which the text-role test checks for both
        // themes.
        return toolkit::withAlpha(*theme.textTheme.bodyLarge.color, 50);
    };
    EXPECT_EQ(faint(app::lightThemeWithSize()), QColor(0, 0, 0, 50));
    EXPECT_EQ(faint(app::darkThemeWithSize()), QColor(255, 255, 255, 50));
}

TEST(AppTheme, EveryCallBuildsAnEqualNewRecord)
{
    const ThemeData a = app::lightThemeWithSize();
    const ThemeData b = app::lightThemeWithSize();
    EXPECT_NE(&a, &b);
    // Equal content is checked through the text theme and one colour.
    EXPECT_EQ(a.textTheme, b.textTheme);
    EXPECT_EQ(a.appBarBackgroundColor, b.appBarBackgroundColor);
}

TEST(AppTheme, ApplyingAThemeGivesPlainWidgetsFusionAndItsPalette)
{
    // Style and palette need a QApplication.
    testing_support::ensureApplication<QApplication>();
    toolkit::Theme::setCurrent(app::darkThemeWithSize());
    // The applied style is the toolkit's ApplicationStyle, built over Fusion.
    const auto *style = qobject_cast<toolkit::ApplicationStyle *>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name(), QStringLiteral("fusion"));
    // The window colour is the dark scaffold colour 0xFF424242 checked in the first test.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), argb(0xFF424242));
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), argb(0xFFFFFFFF));
    // Applying light after dark shows that the palette follows the latest call, not the first.
    toolkit::Theme::setCurrent(app::lightThemeWithSize());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), argb(0xFFFFFFFF));
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), argb(0xFF000000));
    // startsWith on the family list checks only its first entry.
    EXPECT_TRUE(QApplication::font().families().startsWith(QStringLiteral("Roboto")));
}

} // namespace
