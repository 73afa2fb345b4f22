#include "engine/engine_view_controller.h"

#include "engine/logging.h"
#include "toolkit/failure_view.h"

namespace engine {

EngineViewController::EngineViewController(QWidget *parent, QString applicationLibrary)
    : toolkit::RootViewHost(parent)
    , m_messenger(new BinaryMessenger(this))
    , m_applicationLibrary(std::move(applicationLibrary))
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
    if (const std::optional<QString> failure = AppLoader::run(m_applicationLibrary, m_messenger))
        showFailure(*failure);
}

void EngineViewController::showFailure(const QString &message)
{
    qCCritical(lcEngine).noquote() << message;
    setRootWidget(new toolkit::FailureView(message));
}

} // namespace engine
