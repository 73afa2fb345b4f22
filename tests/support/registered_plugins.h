#pragma once

// The host's five native plug-ins on a messenger of their own, registered by
// the host's own registerNativePlugins(), as the engine's view has them in
// the running program. Destroying the object drops the plug-ins with their
// state.

#include "engine/binary_messenger.h"
#include "engine/plugin_registry.h"

namespace testing_support {

class RegisteredPlugins : public engine::PluginRegistry
{
public:
    RegisteredPlugins();

    engine::BinaryMessenger *messenger() { return &m_messenger; }

    std::unique_ptr<engine::PluginRegistrar> registrarForPlugin(const QString &pluginKey) override;

private:
    engine::BinaryMessenger m_messenger;
};

} // namespace testing_support
