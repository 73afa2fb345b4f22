#pragma once

// Tells the application its version text and build number.
// The channel and its messages are described in protocol/channels.h.

namespace engine {
class PluginRegistrar;
}

namespace plugins {

class PackageInfoPlugin
{
public:
    static void registerWithRegistrar(engine::PluginRegistrar *registrar);
};

} // namespace plugins
