#pragma once

// Keeps the user's key-value preferences in one JSON file in the application's
// configuration directory.
// The channel and its messages are described in protocol/channels.h.

namespace engine {
class PluginRegistrar;
}

namespace plugins {

class SharedPreferencesPlugin
{
public:
    static void registerWithRegistrar(engine::PluginRegistrar *registrar);
};

} // namespace plugins
