#pragma once

namespace engine {
class PluginRegistry;
}

// Registers the five native plug-ins with registry, each under its class
// name, one after the other: package information, application directories,
// preferences, SQLite access, URL opening.
void registerNativePlugins(engine::PluginRegistry *registry);
