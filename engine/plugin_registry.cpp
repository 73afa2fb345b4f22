/*
 * Builds the handle that a plug-in registers through: the plug-in's key and the messenger.
 */
#include "engine/plugin_registry.h"

namespace engine {

PluginRegistrar::PluginRegistrar(QString pluginKey, BinaryMessenger *messenger)
    : m_pluginKey(std::move(pluginKey))
    , m_messenger(messenger)
{}

} // namespace engine
