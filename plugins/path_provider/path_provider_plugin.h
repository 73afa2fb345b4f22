#pragma once

// Answers the platform's directories for the application, creating each
// directory that is asked for.
// The channel and its messages are described in protocol/channels.h.

namespace engine {
class PluginRegistrar;
}

namespace plugins {

class PathProviderPlugin
{
public:
    static void registerWithRegistrar(engine::PluginRegistrar *registrar);
};

} // namespace plugins
