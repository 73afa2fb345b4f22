#include "engine/engine_view_controller.h"

#include "engine/logging.h"
#include "toolkit/material/failure_view.h"

namespace engine {

EngineViewController::EngineViewController(QWidget *parent, QString applicationLibrary)
    : toolkit::RootViewHost(parent)
    , m_messenger(new BinaryMessenger(this))
    , m_applicationLibrary(std::move(applicationLibrary))
    // Loaded now, before the window is first shown, while a worker still
    // reads the system's fonts (see applicationMain).
    , m_loader(m_applicationLibrary)
{
    // Queued: whoever created the controller registers its plug-ins first.
    QMetaObject::invokeMethod(this, &EngineViewController::runApplication, Qt::QueuedConnection);
}

EngineViewController::~EngineViewController() = default;

std::unique_ptr<PluginRegistrar> EngineViewController::registrarForPlugin(const QString &pluginKey)
{
    return std::make_unique<PluginRegistrar>(pluginKey, m_messenger);
}

void EngineViewController::runApplication()
{
    markRunning();
    qCDebug(lcEngine) << "running the application library" << m_applicationLibrary;
    if (const std::optional<QString> failure = m_loader.run(m_messenger))
        showFailure(*failure);
}

void EngineViewController::showFailure(const QString &message)
{
    qCCritical(lcEngine).noquote() << message;
    setRootWidget(new toolkit::FailureView(message));
}

} // namespace engine
