#pragma once

// The application's preferences, over the one key-value preference store of
// the platform. loadSettings() runs once at start; afterwards every read is
// synchronous from the store's in-memory copy, and every write changes that
// copy at once and starts the platform write without waiting for it. The
// writes of the user's changes are followed by preferenceWrites(), which
// tells of their failures; a failed write of the other-apps list is
// reported as an unhandled asynchronous error.
// A stored value of another type than its accessor's reads as unset.
// Any accessor used before loadSettings() has completed throws
// std::logic_error.

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform {
class SharedPreferences;
}

namespace app {

struct GridIconSizeOption
{
    QString label; // the size in decimal
    int size;      // logical pixels
};

class Settings
{
public:
    Settings() = delete;

    // Obtains the preference store; fails with the platform's error and
    // leaves the store unset when it cannot be obtained.
    static QFuture<void> loadSettings();

    // "gridviewIconSize": the result grid's icon size; 70 while unset or
    // when the stored size is not positive.
    static qint64 gridViewIconSize();
    static void gridViewIconSize(qint64 size);

    // "isListView": results as a list (true) or a grid; true while unset.
    static bool isListView();
    static void isListView(bool listView);

    // "maxSearchResults": the most rows one word search returns; 100 while
    // unset or when the stored count is not positive.
    static qint64 maxSearchResults();
    static void maxSearchResults(qint64 count);

    // "favorites": icon keys joined by ",". The empty text, also while unset,
    // reads back as one empty key; empty keys are kept. A key stored more
    // than once, the empty one too, reads back once, at its first place.
    static QStringList getFavorites();
    static void saveFavorites(const QStringList &keys);
    // Append a key to the stored favourites unless they hold it, or take it
    // out; the stored list then holds each key once. In memory at once, and on
    // the platform to the list as it is stored when the change is written, so
    // keys that another running copy of the application added or removed stay
    // as it left them. getFavorites() gives the stored list once the future has
    // ended, unless "favorites" has been written again since. The future ends
    // also when the write fails.
    static QFuture<void> addFavorite(const QString &key);
    static QFuture<void> removeFavorite(const QString &key);

    // "otherApps": JSON text of the list of the maker's other applications;
    // a built-in list of one record while unset.
    static QString otherApps();
    static void setOtherApps(const QString &json);
    // The built-in list that otherApps() gives while nothing is stored.
    static QString builtInOtherApps();

    // The grid icon sizes offered to the user: 50, 70, 100, 140, 200.
    static const QList<GridIconSizeOption> &gridIconSizeOptions();

private:
    static platform::SharedPreferences &sharedPref();
};

} // namespace app
