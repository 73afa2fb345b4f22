#pragma once

// The look of the application: a Material 3 colour scheme, the type scale and
// the few component colours the screens read. Every widget of the toolkit
// paints from Theme::current(); screens read it for the colours they choose
// themselves. A theme switcher replaces the current theme and announces it
// through Theme::changes(), after which widgets repaint and screens rebuild.
//
//     const toolkit::ThemeData &theme = toolkit::Theme::current();
//     painter.setPen(theme.textTheme.bodyLarge.color);
//     painter.setFont(theme.textTheme.bodyLarge.font());
//     toolkit::Theme::changes().addListener(this, [this] { update(); });

#include "toolkit/framework/change_notifier.h"

#include <QColor>
#include <QFont>
#include <QPalette>

#include <optional>

namespace toolkit {

enum class Brightness { light, dark };

// The colour roles of a Material 3 colour scheme.
struct ColorScheme
{
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceDim, surfaceBright;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
    QColor onSurfaceVariant, outline, outlineVariant;
    QColor shadow, scrim, surfaceTint;
    QColor inverseSurface, onInverseSurface, inversePrimary;

    // The Material 3 baseline dark scheme.
    static ColorScheme baselineDark();
    // The light scheme derived from one colour swatch: primary and secondary
    // are the swatch, surfaces are white, and every "on" colour is white or
    // black by the estimated brightness of the colour under it.
    static ColorScheme fromSwatch(const QColor &primarySwatch);
};

// One text style. Unset properties are inherited from the style it is merged
// onto (see merged()).
struct TextStyle
{
    std::optional<QColor> color;
    std::optional<qreal> fontSize;      // logical pixels
    std::optional<int> fontWeight;      // 100..900, as QFont::Weight
    std::optional<qreal> height;        // line box = fontSize * height
    std::optional<qreal> letterSpacing; // logical pixels

    // This style's set properties over `base`'s.
    TextStyle merged(const TextStyle &base) const;
    // The font of this style: Roboto and the usual Linux fallbacks.
    QFont font() const;
    // The height of one line of text in this style.
    qreal lineHeight() const;

    bool operator==(const TextStyle &) const = default;
};

// The roles of the Material type scale.
struct TextTheme
{
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;

    // The 2021 Material type scale in the given colour.
    static TextTheme typography(const QColor &color);
    // Every role of `overrides` merged over the same role of this theme.
    TextTheme merged(const TextTheme &overrides) const;

    bool operator==(const TextTheme &) const = default;
};

// The theme record. fromColorScheme() derives every value from the scheme
// as a Material 3 theme does; the application then replaces what it sets.
struct ThemeData
{
    ColorScheme colorScheme;
    TextTheme textTheme;

    QColor scaffoldBackgroundColor; // page background
    QColor canvasColor;
    QColor cardColor;
    QColor dividerColor;
    QColor primaryColor;
    QColor hintColor;
    QColor disabledColor;
    QColor hoverColor;
    QColor focusColor;
    QColor highlightColor;
    QColor splashColor;
    QColor unselectedWidgetColor;
    QColor iconColor;

    QColor appBarBackgroundColor;
    QColor appBarForegroundColor; // title and leading icon
    QColor appBarActionsColor;    // action icons
    QColor bottomAppBarColor;
    QColor buttonColor;
    QColor buttonHighlightColor;
    // When set, a switch shows these colours whatever its state.
    std::optional<QColor> switchThumbColor;
    std::optional<QColor> switchTrackColor;

    bool isDark() const { return colorScheme.dark; }

    static ThemeData fromColorScheme(const ColorScheme &scheme);
};

// The theme every widget paints with.
class Theme
{
public:
    static const ThemeData &current();
    // Replaces the current theme, gives a running QApplication the Fusion
    // style and a palette of the theme (so that plain Qt widgets such as line
    // edits and scroll bars match), and notifies changes().
    static void setCurrent(const ThemeData &theme);
    // Notified after every setCurrent(); a widget listens with itself as
    // the context.
    static SimpleNotifier &changes();
    // The palette that setCurrent() gives the application.
    static QPalette palette(const ThemeData &theme);
};

// The WCAG relative luminance of an opaque colour: 0 for black, 1 for white.
qreal luminance(const QColor &color);
// The WCAG contrast ratio of two opaque colours, from 1:1 (the same) to 21:1
// (black and white).
qreal contrastRatio(const QColor &a, const QColor &b);

// `color` with its alpha replaced by `alpha` (0..255).
QColor withAlpha(const QColor &color, int alpha);

} // namespace toolkit
