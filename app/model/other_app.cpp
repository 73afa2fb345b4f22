/*
 * Turns JSON into OtherApp lists from three sources: stored preference text, built-in text and the
 * server's answer. Text is first cut to its first maxOtherApps list elements by a character scan,
 * then parsed and checked record by record. A server answer's kept raw records are written back to
 * the preference as compact JSON.
 */
#include "app/model/other_app.h"

#include "app/model/settings.h"
#include "app/util/networkutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace app {

namespace {

// A text or an absent value; nothing at all for any other JSON value.
std::optional<std::optional<QString>> readText(const QJsonObject &record, QLatin1StringView key)
{
    // An absent or null key gives an empty inner optional and a string gives its text. Any other
    // type empties the outer optional, so the whole record is rejected.
    const QJsonValue value = record.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>();
    if (!value.isString())
        return std::nullopt;
    return std::optional<QString>(value.toString());
}

std::optional<OtherApp> otherAppFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject record = value.toObject();
    OtherApp app;
    // Pairs each JSON key with the member it fills, so one loop reads all six and stops at the
    // first of a wrong type.
    const std::pair<QLatin1StringView, std::optional<QString> OtherApp::*> fields[] = {
        {QLatin1StringView("title"), &OtherApp::title},
        {QLatin1StringView("desc"), &OtherApp::description},
        {QLatin1StringView("image"), &OtherApp::imageUrl},
        {QLatin1StringView("ios_url"), &OtherApp::iosStoreUrl},
        {QLatin1StringView("android_url"), &OtherApp::androidStoreUrl},
        {QLatin1StringView("flutter"), &OtherApp::flutterPlatforms},
    };
    for (const auto &[key, field] : fields) {
        const auto text = readText(record, key);
        if (!text)
            return std::nullopt;
        app.*field = *text;
    }
    return app;
}

// The beginning of json that holds the first count elements of its
// top-level list, closed there, or the whole text when the list has no more
// elements (or json is no list): what follows is never parsed.
QString firstElementsOfList(QStringView json, qsizetype count)
{
    // One pass tracks nesting depth and whether it is inside a string, so only commas of the
    // top-level list count. With count 2, [{"a":1},{"b":2},{"c":3}] is cut at its second top-level
    // comma and yields [{"a":1},{"b":2}].
    qsizetype depth = 0;
    qsizetype elements = 0;
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char16_t c = json[i].unicode();
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == u'\\')
                escaped = true;
            else if (c == u'"')
                inString = false;
        } else if (c == u'"') {
            inString = true;
        } else if (c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u']' || c == u'}') {
            --depth;
        } else if (c == u',' && depth == 1 && ++elements == count) {
            return json.left(i).toString() + u']';
        }
    }
    return json.toString();
}

std::optional<QList<OtherApp>> otherAppsFromText(const QString &json)
{
    QJsonParseError error;
    // Only the cut text is parsed, so a long stored list costs no more than maxOtherApps records.
    const QJsonDocument document = QJsonDocument::fromJson(firstElementsOfList(json, maxOtherApps).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return otherAppsFromJson(document.array());
}

} // namespace

std::optional<QList<OtherApp>> otherAppsFromJson(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray records = value.toArray();
    QList<OtherApp> apps;
    for (qsizetype i = 0; i < std::min(records.size(), maxOtherApps); ++i) {
        const auto app = otherAppFromJson(records.at(i));
        if (!app)
            return std::nullopt;
        apps.append(*app);
    }
    return apps;
}

QList<OtherApp> loadOtherApps()
{
    if (auto stored = otherAppsFromText(Settings::otherApps()))
        return *stored;
    // value() throws std::bad_optional_access if the built-in text does not yield a list either.
    return otherAppsFromText(Settings::builtInOtherApps()).value();
}

QFuture<QList<OtherApp>> loadOtherAppsFromServer(const QString &version, const QString &serverUrl)
{
    const QString address = serverUrl + QStringLiteral("/otherapps/info.php?app=gzh&o=m&v=")
        + QString::fromLatin1(QUrl::toPercentEncoding(version));
    return httpGetJson(address).then([](const QJsonValue &answer) {
        auto apps = otherAppsFromJson(answer);
        if (!apps)
            throw std::runtime_error("other apps: the answer is not a list of records");
        const QJsonArray records = answer.toArray();
        // The stored text is rebuilt from the raw records, so each keeps all its keys; only as
        // many as were read are kept.
        QJsonArray kept;
        for (qsizetype i = 0; i < apps->size(); ++i)
            kept.append(records.at(i));
        Settings::setOtherApps(QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)));
        return *apps;
    });
}

} // namespace app
