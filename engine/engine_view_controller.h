#pragma once

// The view that runs the application library inside a window. It owns the
// binary messenger that the library and the native plug-ins talk over, and
// is the registry that hands the plug-ins their registrars. It loads the
// application library (see app_loader.h) as it is created; once control
// returns to the event loop (so after the host has registered its
// plug-ins), it starts the library and becomes the running root view host:
// the library then mounts its root view with toolkit::runApp(). When the library cannot be
// started, the reason goes to stderr as one line and is shown in the view.

#include "engine/app_loader.h"
#include "engine/binary_messenger.h"
#include "engine/plugin_registry.h"
#include "toolkit/framework/root_view_host.h"

namespace engine {

class EngineViewController : public toolkit::RootViewHost, public PluginRegistry
{
    Q_OBJECT
public:
    // Runs the application library at applicationLibrary (by default
    // libApp.so beside the engine library, see app_loader.h).
    explicit EngineViewController(QWidget *parent = nullptr,
                                  QString applicationLibrary = AppLoader::applicationLibraryPath());
    ~EngineViewController() override;

    BinaryMessenger *messenger() const { return m_messenger; }

    std::unique_ptr<PluginRegistrar> registrarForPlugin(const QString &pluginKey) override;

private:
    void runApplication();
    void showFailure(const QString &message);

    BinaryMessenger *m_messenger;
    QString m_applicationLibrary;
    AppLoader m_loader;
};

} // namespace engine
