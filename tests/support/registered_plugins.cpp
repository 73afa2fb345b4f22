/*
 * Gives each plug-in that the host registers a registrar bound by its key to this object's single
 * messenger.
 */
#include "tests/support/registered_plugins.h"

#include "host/register_native_plugins.h"

namespace testing_support {

RegisteredPlugins::RegisteredPlugins()
{
    registerNativePlugins(this);
}

std::unique_ptr<engine::PluginRegistrar> RegisteredPlugins::registrarForPlugin(const QString &pluginKey)
{
    return std::make_unique<engine::PluginRegistrar>(pluginKey, &m_messenger);
}

} // namespace testing_support
