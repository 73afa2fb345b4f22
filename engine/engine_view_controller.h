#pragma once

// The view that runs the application library inside a window. It owns the
// binary messenger that the library and the native plug-ins talk over, and
// is the registry that hands the plug-ins their registrars. Once control
// returns to the event loop after its creation (so after the host has
// registered its plug-ins), it loads the application library (see
// app_loader.h); the library then mounts its root view with runApp().

#include "engine/app_loader.h"
#include "engine/binary_messenger.h"
#include "engine/plugin_registry.h"

#include <QWidget>

namespace engine {

class EngineViewController : public QWidget, public PluginRegistry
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

    // Replaces the current content by rootView, which the controller then owns.
    void setRootWidget(QWidget *rootView);

    // The controller whose application library is running; null before.
    static EngineViewController *running();

private:
    void runApplication();
    void showFailure(const QString &message);

    BinaryMessenger *m_messenger;
    QString m_applicationLibrary;
    QWidget *m_rootView = nullptr;
};

// Mounts rootView (ownership taken) as the root view of the running
// application library. Called by the library, typically when its start-up
// has completed. Without a running engine view the root view is deleted and
// a line goes to stderr.
void runApp(QWidget *rootView);

} // namespace engine
