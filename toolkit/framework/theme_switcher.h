#pragma once

// Holds the user's choice between a light and a dark theme and keeps it in
// the application's preferences through two callbacks the application gives.
// It applies its theme with Theme::setCurrent(): light when made, then the
// stored choice once read (unless a change came first); a change applies at
// once, and a picture of the old look fades out over the whole window that
// holds the switcher, whatever stands around it (a main window's menu
// strip), in 200 ms (linear) while the widgets beneath show the new one
// live; the choice is then stored. The widgets below are never rebuilt from
// scratch: the navigation stack and every page's state stay as they are.
//
//     toolkit::ThemeSwitcher::Settings settings;
//     settings.themeFor = [](toolkit::Brightness b) { return getTheme(b); };
//     settings.loadIsDark = [] { return Settings::readBool("isDark"); };   // QFuture<bool>
//     settings.storeIsDark = [](bool dark) { return Settings::writeBool("isDark", dark); }; // QFuture<void>
//     auto *root = new toolkit::ThemeSwitcher(settings, shell);
//     ...
//     toolkit::ThemeSwitcher *switcher = toolkit::ThemeSwitcher::of(this);
//     toolkit::unawaited(switcher->setBrightness(toolkit::Brightness::dark));
//
// A failed read or write is reported as an unhandled asynchronous error
// (reportUncaughtError); the brightness in effect stays.

#include "toolkit/framework/theme_data.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace toolkit {

class ThemeSwitcher : public QWidget
{
    Q_OBJECT
public:
    struct Settings
    {
        std::function<ThemeData(Brightness)> themeFor;
        // The stored choice: true for dark; false when none is stored.
        std::function<QFuture<bool>()> loadIsDark;
        std::function<QFuture<void>(bool isDark)> storeIsDark;
    };

    // child fills the switcher. Applies the light theme at once and starts
    // reading the stored choice.
    ThemeSwitcher(Settings settings, QWidget *child, QWidget *parent = nullptr);

    // The switcher at or above from; null when none.
    static ThemeSwitcher *of(const QWidget *from);

    Brightness brightness() const { return m_brightness; }
    // Applies b's theme at once (with the cross-fade when shown) and stores
    // the choice; the future completes when it is stored.
    QFuture<void> setBrightness(Brightness b);

private:
    void apply(Brightness b);

    Settings m_settings;
    Brightness m_brightness = Brightness::light;
    bool m_chosen = false; // a change came before the stored choice was read
    QPointer<QWidget> m_crossFade;
};

} // namespace toolkit
