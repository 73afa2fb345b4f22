#include "plugins/shared_preferences/shared_preferences_plugin.h"

#include "plugins/shared_preferences/logging.h"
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

// The key named by a set or remove call: a non-empty text, else none.
std::optional<QString> keyArgument(const QCborValue &arguments)
{
    const QCborValue key = arguments[protocol::key];
    if (!key.isString() || key.toString().isEmpty())
        return std::nullopt;
    return key.toString();
}

// Serves the channel from the file. getAll reads the file once, on the first
// request, and then answers what this process last read or wrote. A change
// is kept as pending until the file has taken it: every write applies all
// pending changes, in order, to the file as it is then, so a change whose
// write failed goes with the next write, and what another running copy
// stored meanwhile stays.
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
                if (!m_preferences)
                    m_preferences = m_file.load();
                result.success(*m_preferences);
            } else if (call.method == protocol::set) {
                const std::optional<QString> key = keyArgument(call.arguments);
                const QCborValue value = call.arguments[protocol::value];
                if (!key || !isStorable(value)) {
                    result.error(protocol::badArguments,
                                 QStringLiteral("set needs a text key and an integer, boolean or text value"));
                    return;
                }
                change([key = *key, value](QCborMap &preferences) { preferences.insert(key, value); });
                result.success(true);
            } else if (call.method == protocol::remove) {
                const std::optional<QString> key = keyArgument(call.arguments);
                if (!key) {
                    result.error(protocol::badArguments, QStringLiteral("remove needs a text key"));
                    return;
                }
                change([key = *key](QCborMap &preferences) { preferences.remove(key); });
                result.success(true);
            } else if (call.method == protocol::addToList || call.method == protocol::removeFromList) {
                const std::optional<QString> key = keyArgument(call.arguments);
                const QCborValue element = call.arguments[protocol::value];
                if (!key || !element.isString()) {
                    result.error(protocol::badArguments,
                                 call.method + QStringLiteral(" needs a text key and a text value"));
                    return;
                }
                const bool add = call.method == protocol::addToList;
                change([key = *key, element = element.toString(), add](QCborMap &preferences) {
                    preferences.insert(key, protocol::editedList(preferences.value(key), element, add));
                });
                result.success(m_preferences->value(*key));
            } else {
                result.notImplemented();
            }
        } catch (const PreferenceFileError &error) {
            result.error(error.code(), QString::fromStdString(error.what()));
        }
    }

private:
    void change(const PreferenceChanges::value_type &edit)
    {
        m_pending.append(edit);
        m_preferences = m_file.update(m_pending);
        m_pending.clear();
    }

    PreferenceFile m_file;
    std::optional<QCborMap> m_preferences;
    PreferenceChanges m_pending;
};

} // namespace

void SharedPreferencesPlugin::registerWithRegistrar(engine::PluginRegistrar *registrar)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/shared_preferences.json");
    auto service = std::make_shared<PreferenceService>(PreferenceFile(path));
    const engine::MethodChannel channel(registrar->messenger(), protocol::name);
    qCDebug(lcSharedPreferences) << "registered as" << registrar->pluginKey() << "on" << protocol::name;
    channel.setMethodCallHandler(
        [service](const engine::MethodCall &call, engine::MethodResult result) { service->handle(call, result); });
}

} // namespace plugins
