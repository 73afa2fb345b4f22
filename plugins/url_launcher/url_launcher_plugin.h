#pragma once

// Opens http, https and mailto addresses with the system's default handler,
// through the desktop's opener (xdg-open), silently.
// The channel and its messages are described in protocol/channels.h.

namespace engine {
class PluginRegistrar;
}

namespace plugins {

class UrlLauncherPlugin
{
public:
    static void registerWithRegistrar(engine::PluginRegistrar *registrar);
};

} // namespace plugins
