#include "engine/engine_view_controller.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace engine {

namespace {
QPointer<EngineViewController> runningController;
}

EngineViewController::EngineViewController(QWidget *parent, QString applicationLibrary)
    : QWidget(parent)
    , m_messenger(new BinaryMessenger(this))
    , m_applicationLibrary(std::move(applicationLibrary))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Queued: whoever created the controller registers its plug-ins first.
    QMetaObject::invokeMethod(this, &EngineViewController::runApplication, Qt::QueuedConnection);
}

EngineViewController::~EngineViewController() = default;

std::unique_ptr<PluginRegistrar> EngineViewController::registrarForPlugin(const QString &pluginKey)
{
    return std::make_unique<PluginRegistrar>(pluginKey, m_messenger);
}

void EngineViewController::setRootWidget(QWidget *rootView)
{
    delete m_rootView;
    m_rootView = rootView;
    layout()->addWidget(rootView);
}

EngineViewController *EngineViewController::running()
{
    return runningController;
}

void EngineViewController::runApplication()
{
    runningController = this;
    if (const std::optional<QString> failure = AppLoader::run(m_applicationLibrary, m_messenger))
        showFailure(*failure);
}

void EngineViewController::showFailure(const QString &message)
{
    qCritical().noquote() << message;
    auto *label = new QLabel(message);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMargin(24);
    setRootWidget(label);
}

void runApp(QWidget *rootView)
{
    if (EngineViewController *controller = EngineViewController::running()) {
        controller->setRootWidget(rootView);
        return;
    }
    qCritical("No engine view runs the application library; its root view is dropped");
    delete rootView;
}

} // namespace engine
