#pragma once

// Gives the application SQLite databases: each connection runs its statements
// on a worker thread of its own, in the order they were issued.
// The channel and its messages are described in protocol/channels.h.

namespace engine {
class PluginRegistrar;
}

namespace plugins {

class SqflitePlugin
{
public:
    static void registerWithRegistrar(engine::PluginRegistrar *registrar);
};

} // namespace plugins
