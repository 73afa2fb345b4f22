#pragma once

// The maker's other applications, listed by the settings screen: read from
// the "otherApps" preference (the built-in list while it holds none, or holds
// no valid list) and refreshed from the maker's server.

#include "app/util/build_settings.h"

#include <QFuture>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace app {

// One other application, read from a JSON object whose keys "title", "desc",
// "image", "ios_url", "android_url" and "flutter" each hold a text, null or
// nothing (the last two: absent both).
struct OtherApp
{
    std::optional<QString> title = std::nullopt;
    std::optional<QString> description = std::nullopt;
    std::optional<QString> imageUrl = std::nullopt;
    std::optional<QString> iosStoreUrl = std::nullopt;
    std::optional<QString> androidStoreUrl = std::nullopt;
    // Names the platforms whose version is made with Flutter ("ios", "android").
    std::optional<QString> flutterPlatforms = std::nullopt;

    friend bool operator==(const OtherApp &, const OtherApp &) = default;
};

// The most records that are read, stored and shown: the maker's list is a
// handful, and a list of any length from the server costs no more than this
// to store, read and show. The records after them are dropped.
constexpr qsizetype maxOtherApps = 100;

// The first maxOtherApps records of value, or nothing when value is not a
// JSON list or those records are not objects whose six read keys hold texts
// or null (other keys, and the records after them, are not looked at).
std::optional<QList<OtherApp>> otherAppsFromJson(const QJsonValue &value);

// The list to show at once: the stored "otherApps" when it is such a list,
// else the built-in one; of a longer stored list only the beginning that
// holds its first maxOtherApps records is read. Needs
// Settings::loadSettings() to have completed.
QList<OtherApp> loadOtherApps();

// Asks the maker's server for the list, with the running version's text:
// serverUrl + "/otherapps/info.php?app=gzh&o=m&v=" + version, each value
// percent-encoded. A valid answer's first maxOtherApps records, each with
// every key, are stored under "otherApps" (also when nobody waits for them
// any more) and are the result. Fails as httpGetJson does, and when the
// answer is not a valid list; nothing is stored then.
QFuture<QList<OtherApp>> loadOtherAppsFromServer(const QString &version, const QString &serverUrl = makerServerUrl());

} // namespace app
