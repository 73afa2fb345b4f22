#include "plugins/shared_preferences/shared_preferences_plugin.h"

#include "plugins/shared_preferences/preference_file.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "protocol/channels.h"

#include <QStandardPaths>

#include <memory>
#include <optional>

namespace plugins {

namespace protocol = ::protocol::shared_preferences;

namespace {

bool isStorable(const QCborValue &value)
{
    return value.isInteger() || value.isBool() || value.isString();
}

// Serves the channel from the file, which is read once, on the first request
// that needs it; a write goes to the file before the memory copy changes.
class PreferenceService
{
public:
    explicit PreferenceService(PreferenceFile file)
        : m_file(std::move(file))
    {}

    void handle(const engine::MethodCall &call, const engine::MethodResult &result)
    {
        try {
            if (call.method == protocol::getAll) {
                result.success(preferences());
            } else if (call.method == protocol::set) {
                const QString key = call.arguments[protocol::key].toString();
                const QCborValue value = call.arguments[protocol::value];
                if (key.isEmpty() || !isStorable(value)) {
                    result.error(protocol::badArguments,
                                 QStringLiteral("set needs a key and an integer, boolean or text value"));
                    return;
                }
                QCborMap changed = preferences();
                changed.insert(key, value);
                store(changed, result);
            } else if (call.method == protocol::remove) {
                QCborMap changed = preferences();
                changed.remove(call.arguments[protocol::key].toString());
                store(changed, result);
            } else {
                result.notImplemented();
            }
        } catch (const PreferenceFileError &error) {
            result.error(error.code(), QString::fromStdString(error.what()));
        }
    }

private:
    const QCborMap &preferences()
    {
        if (!m_preferences)
            m_preferences = m_file.load();
        return *m_preferences;
    }

    void store(const QCborMap &changed, const engine::MethodResult &result)
    {
        m_file.save(changed);
        m_preferences = changed;
        result.success(true);
    }

    PreferenceFile m_file;
    std::optional<QCborMap> m_preferences;
};

} // namespace

void SharedPreferencesPlugin::registerWithRegistrar(engine::PluginRegistrar *registrar)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/shared_preferences.json");
    auto service = std::make_shared<PreferenceService>(PreferenceFile(path));
    const engine::MethodChannel channel(registrar->messenger(), protocol::name);
    channel.setMethodCallHandler(
        [service](const engine::MethodCall &call, engine::MethodResult result) { service->handle(call, result); });
}

} // namespace plugins
