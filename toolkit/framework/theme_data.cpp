/*
 * Builds the theme values and holds the current one. Colour schemes either come from fixed values
 * or are derived from one swatch. Typography gives a fixed type scale. fromColorScheme() turns a
 * scheme and that type scale into a ThemeData. The current theme is a function-local static, so
 * Theme::current() returns a usable light theme before anyone calls setCurrent(). setCurrent()
 * replaces that static. It then pushes a palette and font derived from the theme into a running
 * QApplication, and notifies the listeners last, so they read the new theme and palette.
 */
#include "toolkit/framework/theme_data.h"

#include "toolkit/material/application_style.h"

#include <QApplication>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

// White on dark colours, black on light ones.
QColor onColor(const QColor &color)
{
    // Worked through: white has luminance 1, so l is 1.05 and l·l is 1.1025, which is above 0.15
    // and gives black. Black gives l = 0.05 and l·l = 0.0025, which gives white. The switch falls
    // at a luminance of about 0.337.
    const qreal l = luminance(color) + 0.05;
    return l * l > 0.15 ? argb(0xFF000000) : argb(0xFFFFFFFF);
}

TextStyle style(qreal size, int weight, qreal height, qreal letterSpacing)
{
    return TextStyle{std::nullopt, size, weight, height, letterSpacing};
}

template<typename Member>
void mergeRole(TextTheme &result, const TextTheme &overrides, Member member)
{
    // Set properties of the overriding role win, and this theme's role fills the rest.
    result.*member = (overrides.*member).merged(result.*member);
}

} // namespace

qreal luminance(const QColor &color)
{
    // Converts an sRGB channel to linear light. For example, 0.5 becomes about 0.214, so a mid
    // grey has a luminance near 0.214. Alpha is ignored.
    const auto linear = [](qreal channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    // The lighter luminance goes on top, so the argument order does not matter. Black and white
    // give 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ColorScheme ColorScheme::baselineDark()
{
    ColorScheme s;
    // The dark flag makes fromColorScheme() take its dark branches: white ink, and the surface
    // colour as primaryColor.
    s.dark = true;
    s.primary = argb(0xFFD0BCFF);
    s.onPrimary = argb(0xFF381E72);
    s.primaryContainer = argb(0xFF4F378B);
    s.onPrimaryContainer = argb(0xFFEADDFF);
    s.secondary = argb(0xFFCCC2DC);
    s.onSecondary = argb(0xFF332D41);
    s.secondaryContainer = argb(0xFF4A4458);
    s.onSecondaryContainer = argb(0xFFE8DEF8);
    s.tertiary = argb(0xFFEFB8C8);
    s.onTertiary = argb(0xFF492532);
    s.tertiaryContainer = argb(0xFF633B48);
    s.onTertiaryContainer = argb(0xFFFFD8E4);
    s.error = argb(0xFFF2B8B5);
    s.onError = argb(0xFF601410);
    s.errorContainer = argb(0xFF8C1D18);
    s.onErrorContainer = argb(0xFFF9DEDC);
    s.surface = argb(0xFF141218);
    s.onSurface = argb(0xFFE6E0E9);
    s.surfaceDim = argb(0xFF141218);
    s.surfaceBright = argb(0xFF3B383E);
    s.surfaceContainerLowest = argb(0xFF0F0D13);
    s.surfaceContainerLow = argb(0xFF1D1B20);
    s.surfaceContainer = argb(0xFF211F26);
    s.surfaceContainerHigh = argb(0xFF2B2930);
    s.surfaceContainerHighest = argb(0xFF36343B);
    s.onSurfaceVariant = argb(0xFFCAC4D0);
    s.outline = argb(0xFF938F99);
    s.outlineVariant = argb(0xFF49454F);
    s.shadow = argb(0xFF000000);
    s.scrim = argb(0xFF000000);
    s.surfaceTint = argb(0xFFD0BCFF);
    s.inverseSurface = argb(0xFFE6E0E9);
    s.onInverseSurface = argb(0xFF322F35);
    s.inversePrimary = argb(0xFF6750A4);
    return s;
}

ColorScheme ColorScheme::fromSwatch(const QColor &primarySwatch)
{
    // Roles left unset fall back the way a scheme's getters resolve them:
    // containers to their base colour, surfaces to white, outlines to the
    // colour on the (swatch-derived) background.
    const QColor white = argb(0xFFFFFFFF);
    const QColor black = argb(0xFF000000);
    const QColor onPrimary = onColor(primarySwatch);
    const QColor error = argb(0xFFD32F2F);
    ColorScheme s;
    s.dark = false;
    s.primary = s.primaryContainer = s.surfaceTint = primarySwatch;
    s.onPrimary = s.onPrimaryContainer = s.inversePrimary = onPrimary;
    s.secondary = s.secondaryContainer = s.tertiary = s.tertiaryContainer = primarySwatch;
    s.onSecondary = s.onSecondaryContainer = s.onTertiary = s.onTertiaryContainer = onPrimary;
    s.error = s.errorContainer = error;
    s.onError = s.onErrorContainer = onColor(error);
    s.surface = s.surfaceDim = s.surfaceBright = white;
    s.surfaceContainerLowest = s.surfaceContainerLow = s.surfaceContainer = s.surfaceContainerHigh =
        s.surfaceContainerHighest = white;
    s.onInverseSurface = white;
    // onColor(white) is black, so text on the white surfaces is black.
    s.onSurface = s.onSurfaceVariant = s.inverseSurface = onColor(white);
    s.outline = s.outlineVariant = onPrimary;
    s.shadow = s.scrim = black;
    return s;
}

TextStyle TextStyle::merged(const TextStyle &base) const
{
    // The optionals are tested for presence, not value, so a style that sets letterSpacing to 0
    // still overrides the base's spacing.
    return TextStyle{color ? color : base.color, fontSize ? fontSize : base.fontSize,
                     fontWeight ? fontWeight : base.fontWeight, height ? height : base.height,
                     letterSpacing ? letterSpacing : base.letterSpacing};
}

QFont TextStyle::font() const
{
    QFont font;
    // The families are tried in list order. Arial is last.
    font.setFamilies({QStringLiteral("Roboto"), QStringLiteral("Ubuntu"), QStringLiteral("Adwaita Sans"),
                      QStringLiteral("Cantarell"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    // An unset size gives 14 px. The size is rounded and kept at 1 px or more, so 0.4 gives 1.
    font.setPixelSize(qMax(1, qRound(fontSize.value_or(14))));
    font.setWeight(QFont::Weight(fontWeight.value_or(QFont::Normal)));
    // Spacing is applied only when set, in absolute pixels. Otherwise the QFont default stays.
    if (letterSpacing)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return font;
}

qreal TextStyle::lineHeight() const
{
    // With both values unset this gives 14 × 1.43 = 20.02. bodyLarge gives 16 × 1.5 = 24.
    return fontSize.value_or(14) * height.value_or(1.43);
}

TextTheme TextTheme::typography(const QColor &color)
{
    TextTheme t;
    t.displayLarge = style(57, 400, 1.12, -0.25);
    t.displayMedium = style(45, 400, 1.16, 0);
    t.displaySmall = style(36, 400, 1.22, 0);
    t.headlineLarge = style(32, 400, 1.25, 0);
    t.headlineMedium = style(28, 400, 1.29, 0);
    t.headlineSmall = style(24, 400, 1.33, 0);
    t.titleLarge = style(22, 400, 1.27, 0);
    t.titleMedium = style(16, 500, 1.50, 0.15);
    t.titleSmall = style(14, 500, 1.43, 0.1);
    t.labelLarge = style(14, 500, 1.43, 0.1);
    t.labelMedium = style(12, 500, 1.33, 0.5);
    t.labelSmall = style(11, 500, 1.45, 0.5);
    t.bodyLarge = style(16, 400, 1.50, 0.5);
    t.bodyMedium = style(14, 400, 1.43, 0.25);
    t.bodySmall = style(12, 400, 1.33, 0.4);
    // The colour goes on after the sizes, so every role shares it.
    for (TextStyle *role : {&t.displayLarge, &t.displayMedium, &t.displaySmall, &t.headlineLarge, &t.headlineMedium,
                            &t.headlineSmall, &t.titleLarge, &t.titleMedium, &t.titleSmall, &t.labelLarge,
                            &t.labelMedium, &t.labelSmall, &t.bodyLarge, &t.bodyMedium, &t.bodySmall})
        role->color = color;
    return t;
}

TextTheme TextTheme::merged(const TextTheme &overrides) const
{
    TextTheme t = *this;
    // Each pointer-to-member names one role, so one list drives the merge of all fifteen roles.
    for (auto member :
         {&TextTheme::displayLarge, &TextTheme::displayMedium, &TextTheme::displaySmall, &TextTheme::headlineLarge,
          &TextTheme::headlineMedium, &TextTheme::headlineSmall, &TextTheme::titleLarge, &TextTheme::titleMedium,
          &TextTheme::titleSmall, &TextTheme::labelLarge, &TextTheme::labelMedium, &TextTheme::labelSmall,
          &TextTheme::bodyLarge, &TextTheme::bodyMedium, &TextTheme::bodySmall})
        mergeRole(t, overrides, member);
    return t;
}

ThemeData ThemeData::fromColorScheme(const ColorScheme &scheme)
{
    const bool dark = scheme.dark;
    // ink is the base for the translucent hint, disabled, hover and focus colours below. Its alpha
    // sets how strong each one is, for example 0x99 = 153 of 255 for hints.
    const QColor ink = dark ? argb(0xFFFFFFFF) : argb(0xFF000000);
    ThemeData t;
    t.colorScheme = scheme;
    // The text colour follows onSurface, so a scheme's text colour reaches every type role.
    t.textTheme = TextTheme::typography(scheme.onSurface);
    t.scaffoldBackgroundColor = t.canvasColor = t.cardColor = scheme.surface;
    t.dividerColor = scheme.outline;
    t.primaryColor = dark ? scheme.surface : scheme.primary;
    t.hintColor = withAlpha(ink, 0x99);
    t.disabledColor = withAlpha(ink, dark ? 0x62 : 0x61);
    t.hoverColor = withAlpha(ink, 0x0A);
    t.focusColor = withAlpha(ink, 0x1F);
    t.highlightColor = dark ? argb(0x40CCCCCC) : argb(0x66BCBCBC);
    t.splashColor = dark ? argb(0x40CCCCCC) : argb(0x66C8C8C8);
    t.unselectedWidgetColor = dark ? argb(0xB3FFFFFF) : argb(0x8A000000);
    t.iconColor = dark ? argb(0xFFFFFFFF) : argb(0xDD000000);
    t.appBarBackgroundColor = scheme.surface;
    t.appBarForegroundColor = scheme.onSurface;
    t.appBarActionsColor = scheme.onSurfaceVariant;
    t.bottomAppBarColor = scheme.surfaceContainer;
    t.buttonColor = dark ? argb(0xFF424242) : argb(0xFFE0E0E0);
    // This copies the value at this moment. Replacing highlightColor later leaves
    // buttonHighlightColor unchanged. The switch colours stay unset.
    t.buttonHighlightColor = t.highlightColor;
    return t;
}

namespace {

ThemeData &currentTheme()
{
    // The theme is initialised on first use from a swatch-derived light scheme, and setCurrent()
    // overwrites it in place.
    static ThemeData theme = ThemeData::fromColorScheme(ColorScheme::fromSwatch(argb(0xFF2196F3)));
    return theme;
}

} // namespace

const ThemeData &Theme::current()
{
    return currentTheme();
}

void Theme::setCurrent(const ThemeData &theme)
{
    // The theme is stored first, so the style, the palette and the listeners below all read the
    // new one.
    currentTheme() = theme;
    // The cast is null without a QApplication, for example under QGuiApplication. Then only the
    // stored theme changes and the listeners are notified.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        useApplicationStyle();
        QApplication::setPalette(palette(theme));
        QApplication::setFont(theme.textTheme.bodyMedium.font());
        // Qt hands the new palette and font to the windows' widgets through
        // an event it posts: until that event is handled, every widget
        // still resolves the old ones, and what is painted meanwhile (the
        // first frame of the theme's cross-fade) shows page backgrounds in
        // the old colour. The windows take them now, and pass them on to
        // their children at once; the posted event then changes nothing.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            for (QEvent::Type change : {QEvent::ApplicationPaletteChange, QEvent::ApplicationFontChange}) {
                QEvent event(change);
                // sendEvent delivers the event synchronously, before setCurrent() returns and
                // before any listener runs.
                QCoreApplication::sendEvent(window, &event);
            }
        }
    }
    // Listeners are notified last, so a State rebuilding here already sees the new palette and
    // font.
    changes().notifyListeners();
}

QPalette Theme::palette(const ThemeData &theme)
{
    const ColorScheme &scheme = theme.colorScheme;
    // bodyMedium's colour is used when it is set; otherwise onSurface is.
    const QColor text = theme.textTheme.bodyMedium.color.value_or(scheme.onSurface);
    // This constructor fills every role from two colours. The lines below then replace most of
    // them.
    QPalette palette(text, scheme.surface);
    palette.setColor(QPalette::Window, theme.scaffoldBackgroundColor);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, theme.canvasColor);
    palette.setColor(QPalette::AlternateBase, scheme.surfaceContainerHighest);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, theme.canvasColor);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, scheme.error);
    // Alpha 0x66 (102 of 255, about 40 %) lets the text stay readable over the selection.
    palette.setColor(QPalette::Highlight, withAlpha(scheme.primary, 0x66));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Link, scheme.primary);
    palette.setColor(QPalette::PlaceholderText, theme.hintColor);
    palette.setColor(QPalette::ToolTipBase, theme.isDark() ? argb(0xE6FFFFFF) : argb(0xE6616161));
    palette.setColor(QPalette::ToolTipText, theme.isDark() ? argb(0xFF000000) : argb(0xFFFFFFFF));
    // Scroll bar handles and the like: a neutral tone of the text colour.
    palette.setColor(QPalette::Mid, withAlpha(scheme.onSurface, 0x61));
    palette.setColor(QPalette::Dark, withAlpha(scheme.onSurface, 0x8A));
    palette.setColor(QPalette::Shadow, scheme.shadow);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, withAlpha(scheme.onSurface, 0x61));
    return palette;
}

SimpleNotifier &Theme::changes()
{
    // A single notifier serves every theme change for the life of the program.
    static SimpleNotifier notifier;
    return notifier;
}

QColor withAlpha(const QColor &color, int alpha)
{
    // Works on a copy, so the caller's colour keeps its alpha.
    QColor result = color;
    result.setAlpha(alpha);
    return result;
}

} // namespace toolkit
