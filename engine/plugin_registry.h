#pragma once

// How native plug-ins attach to the engine: the host asks the registry for a
// registrar per plug-in key (the plug-in's class name) and hands it to the
// plug-in's static registerWithRegistrar(PluginRegistrar *).

#include "engine/binary_messenger.h"

#include <QString>

#include <memory>

namespace engine {

class PluginRegistrar
{
public:
    PluginRegistrar(QString pluginKey, BinaryMessenger *messenger);

    const QString &pluginKey() const { return m_pluginKey; }
    BinaryMessenger *messenger() const { return m_messenger; }

private:
    QString m_pluginKey;
    BinaryMessenger *m_messenger;
};

class PluginRegistry
{
public:
    virtual ~PluginRegistry() = default;
    virtual std::unique_ptr<PluginRegistrar> registrarForPlugin(const QString &pluginKey) = 0;
};

} // namespace engine
