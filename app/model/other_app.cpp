#include "app/model/other_app.h"

#include "app/model/settings.h"
#include "app/util/networkutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <stdexcept>

namespace app {

namespace {

// A text or an absent value; nothing at all for any other JSON value.
std::optional<std::optional<QString>> readText(const QJsonObject &record, QLatin1StringView key)
{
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

std::optional<QList<OtherApp>> otherAppsFromText(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return otherAppsFromJson(document.array());
}

} // namespace

std::optional<QList<OtherApp>> otherAppsFromJson(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<OtherApp> apps;
    for (const QJsonValue &entry : value.toArray()) {
        const auto app = otherAppFromJson(entry);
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
        Settings::setOtherApps(QString::fromUtf8(QJsonDocument(answer.toArray()).toJson(QJsonDocument::Compact)));
        return *apps;
    });
}

} // namespace app
