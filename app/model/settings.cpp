/*
 * Maps each preference to its store key, default and typed accessor over the one store pointer
 * that loadSettings() caches and sharedPref() hands out. Reads go straight to the store's memory.
 * Each write changes that memory at once and passes the platform write to preferenceWrites(); the
 * other-apps list is passed as a background change.
 */
#include "app/model/settings.h"

#include "app/model/preference_writes.h"
#include "app/platform/shared_preferences.h"
#include "toolkit/framework/future.h"

#include <optional>
#include <stdexcept>

namespace app {

namespace {

const QString gridViewIconSizeKey = QStringLiteral("gridviewIconSize");
const QString isListViewKey = QStringLiteral("isListView");
const QString maxSearchResultsKey = QStringLiteral("maxSearchResults");
const QString favoritesKey = QStringLiteral("favorites");
const QString otherAppsKey = QStringLiteral("otherApps");

const QString builtInOtherAppsText = QStringLiteral(
    R"([{"title":"Swatchhound","desc":"Pick, name and copy colours for Flutter themes.",)"
    R"("image":"https://example.com/swatchhound/icon.png","ios_url":"","android_url":"","flutter":"ios android"}])");

// Null until getInstance() resolves, and sharedPref() turns that null into std::logic_error.
platform::SharedPreferences *loadedStore = nullptr;

// A stored size or count: no size or count is zero or below, so such a value
// reads as the default, as an unset one does.
qint64 positiveOr(std::optional<qint64> stored, qint64 fallback)
{
    // With fallback 70: unset gives 0 from value_or, so 70; stored -5 gives 70; stored 120 gives
    // 120.
    return stored.value_or(0) > 0 ? *stored : fallback;
}

} // namespace

QFuture<void> Settings::loadSettings()
{
    // A failed getInstance() skips this continuation, so loadedStore stays null and the returned
    // future carries the failure.
    return platform::SharedPreferences::getInstance().then(
        [](platform::SharedPreferences *store) { loadedStore = store; });
}

platform::SharedPreferences &Settings::sharedPref()
{
    if (!loadedStore)
        throw std::logic_error("Settings: sharedPref is not initialised; await loadSettings() first");
    return *loadedStore;
}

qint64 Settings::gridViewIconSize()
{
    return positiveOr(sharedPref().getInt(gridViewIconSizeKey), 70);
}

void Settings::gridViewIconSize(qint64 size)
{
    // The future from follow is dropped; the store's memory already holds size, so reads see it
    // even if the write fails.
    preferenceWrites().follow(sharedPref().setInt(gridViewIconSizeKey, size));
}

bool Settings::isListView()
{
    return sharedPref().getBool(isListViewKey).value_or(true);
}

void Settings::isListView(bool listView)
{
    preferenceWrites().follow(sharedPref().setBool(isListViewKey, listView));
}

qint64 Settings::maxSearchResults()
{
    return positiveOr(sharedPref().getInt(maxSearchResultsKey), 100);
}

void Settings::maxSearchResults(qint64 count)
{
    preferenceWrites().follow(sharedPref().setInt(maxSearchResultsKey, count));
}

QStringList Settings::getFavorites()
{
    return sharedPref().getList(favoritesKey);
}

void Settings::saveFavorites(const QStringList &keys)
{
    // The whole list replaces the stored text, so ["a","b"] is written as "a,b".
    preferenceWrites().follow(sharedPref().setString(favoritesKey, keys.join(u',')));
}

QFuture<void> Settings::addFavorite(const QString &key)
{
    return preferenceWrites().follow(sharedPref().addToList(favoritesKey, key));
}

QFuture<void> Settings::removeFavorite(const QString &key)
{
    return preferenceWrites().follow(sharedPref().removeFromList(favoritesKey, key));
}

QString Settings::otherApps()
{
    return sharedPref().getString(otherAppsKey).value_or(builtInOtherAppsText);
}

void Settings::setOtherApps(const QString &json)
{
    // A failure here is only reported as unhandled, but a success still ends a failure streak.
    preferenceWrites().follow(sharedPref().setString(otherAppsKey, json), PreferenceWrites::Change::InTheBackground);
}

QString Settings::builtInOtherApps()
{
    return builtInOtherAppsText;
}

const QList<GridIconSizeOption> &Settings::gridIconSizeOptions()
{
    // Built once, on the first call; each label is the size in decimal, "140" for 140.
    static const QList<GridIconSizeOption> options = [] {
        QList<GridIconSizeOption> built;
        for (int size : {50, 70, 100, 140, 200})
            built.append({QString::number(size), size});
        return built;
    }();
    return options;
}

} // namespace app
