/*
 * Walks a fixed table of plug-ins in order. For each one it asks the registry for a registrar
 * under the plug-in's class name, then passes that registrar to the plug-in's static registration
 * function.
 */
#include "host/register_native_plugins.h"

#include "engine/plugin_registry.h"
#include "plugins/package_info/package_info_plugin.h"
#include "plugins/path_provider/path_provider_plugin.h"
#include "plugins/shared_preferences/shared_preferences_plugin.h"
#include "plugins/sqflite/sqflite_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"

namespace {

struct NativePlugin
{
    const char *className;
    void (*registerWithRegistrar)(engine::PluginRegistrar *registrar);
};

// In the order of registration.
constexpr NativePlugin nativePlugins[] = {
    {"PackageInfoPlugin", &plugins::PackageInfoPlugin::registerWithRegistrar},
    {"PathProviderPlugin", &plugins::PathProviderPlugin::registerWithRegistrar},
    {"SharedPreferencesPlugin", &plugins::SharedPreferencesPlugin::registerWithRegistrar},
    {"SqflitePlugin", &plugins::SqflitePlugin::registerWithRegistrar},
    {"UrlLauncherPlugin", &plugins::UrlLauncherPlugin::registerWithRegistrar},
};

} // namespace

void registerNativePlugins(engine::PluginRegistry *registry)
{
    for (const NativePlugin &plugin : nativePlugins) {
        // Each registrar lives only for its own plug-in's registration call and is destroyed at
        // the end of the iteration. A plug-in must therefore take what it needs, such as the
        // messenger, during the call and not keep the registrar pointer.
        const std::unique_ptr<engine::PluginRegistrar> registrar = registry->registrarForPlugin(
            QString::fromLatin1(plugin.className));
        plugin.registerWithRegistrar(registrar.get());
    }
}
