#include "app/main.h"

#include "app/logging.h"
#include "app/model/favorites.h"
#include "app/model/preference_writes.h"
#include "app/model/settings.h"
#include "app/model/theme.h"
#include "app/platform/shared_preferences.h"

#include "toolkit/framework/application_shell.h"
#include "toolkit/framework/future.h"
#include "toolkit/framework/navigator.h"
#include "toolkit/framework/provider.h"
#include "toolkit/framework/root_view_host.h"
#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_switcher.h"
#include "toolkit/material/failure_view.h"

#include <QCoreApplication>

namespace app {

namespace {

const QString applicationTitle = QStringLiteral("Glyphhound for Flutter");
const QString isDarkKey = QStringLiteral("isDark");

// While shell lives, each failure streak of the preference writes is told at
// the foot of its window, on the scaffold of its top route (a detail sheet's
// own while one is open, else the page's), for the message's whole time
// however the routes change; a message taken away before that is told again
// at the streak's next failure.
void showFailedPreferenceWrites(toolkit::ApplicationShell *shell)
{
    preferenceWrites().addListener(shell, [shell] {
        shell->navigator()->showSnackBar(preferenceWrites().failureMessage()).then(shell, [](bool seen) {
            if (!seen)
                preferenceWrites().failureUnseen();
        });
    });
}

} // namespace

void main()
{
    Settings::loadSettings().then(QCoreApplication::instance(), [](QFuture<void> loaded) {
        try {
            loaded.waitForFinished();
        } catch (...) {
            toolkit::reportUncaughtError(std::current_exception());
            toolkit::runApp(new toolkit::FailureView(QStringLiteral("The preferences could not be loaded:\n%1")
                                                         .arg(toolkit::errorMessage(std::current_exception()))));
            return;
        }
        qCDebug(lcApp) << "preferences loaded";
        toolkit::runApp(MyApp::build());
    });
}

QWidget *MyApp::build(const SearchPageServices &services)
{
    toolkit::ThemeSwitcher::Settings settings;
    settings.themeFor = &getTheme;
    settings.loadIsDark = [] {
        return platform::SharedPreferences::getInstance().then(
            [](platform::SharedPreferences *store) { return store->getBool(isDarkKey).value_or(false); });
    };
    settings.storeIsDark = [](bool isDark) {
        return preferenceWrites().follow(
            platform::SharedPreferences::getInstance()
                .then([isDark](platform::SharedPreferences *store) { return store->setBool(isDarkKey, isDark); })
                .unwrap());
    };
    return new toolkit::ThemeSwitcher(settings, buildMaterialApp(services));
}

QWidget *MyApp::buildMaterialApp(const SearchPageServices &services)
{
    toolkit::State *home = SearchPage{.title = applicationTitle}.createState(services);
    auto *shell = new toolkit::ApplicationShell(applicationTitle, home);
    showFailedPreferenceWrites(shell);
    return new toolkit::Provider<Favorites>([] { return &Favorites::singleton(); }, shell);
}

} // namespace app

extern "C" Q_DECL_EXPORT void glyphhound_app_main()
{
    app::main();
}
