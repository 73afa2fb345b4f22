/*
 * Gives each registration one SqfliteService and sends every call on the sqflite channel to its
 * handle(). The lambda holds a copy of the shared pointer, so the service outlives this function.
 */
#include "plugins/sqflite/sqflite_plugin.h"

#include "plugins/sqflite/logging.h"
#include "plugins/sqflite/sqflite_service.h"

#include "engine/plugin_registry.h"
#include "protocol/channels.h"

namespace plugins {

void SqflitePlugin::registerWithRegistrar(engine::PluginRegistrar *registrar)
{
    auto service = std::make_shared<SqfliteService>();
    const engine::MethodChannel channel(registrar->messenger(), protocol::sqflite::name);
    qCDebug(lcSqflite) << "registered as" << registrar->pluginKey() << "on" << protocol::sqflite::name;
    channel.setMethodCallHandler(
        [service](const engine::MethodCall &call, engine::MethodResult result) { service->handle(call, result); });
}

} // namespace plugins
