/*
 * Keeps one process-wide weak pointer to the host marked running, so runApp() reaches it without
 * holding a reference. The pointer becomes null by itself when that host is destroyed, and
 * runApp() then drops the view.
 */
#include "toolkit/framework/root_view_host.h"

#include "toolkit/logging.h"

#include <QPointer>
#include <QVBoxLayout>

namespace toolkit {

namespace {
QPointer<RootViewHost> runningHost;
}

RootViewHost::RootViewHost(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

RootViewHost::~RootViewHost() = default;

void RootViewHost::setRootWidget(QWidget *rootView)
{
    // The first call deletes nothing, as m_rootView starts null; the new view joins the
    // zero-margin layout and so fills the host.
    delete m_rootView;
    m_rootView = rootView;
    layout()->addWidget(rootView);
    emit rootViewMounted();
}

RootViewHost *RootViewHost::running()
{
    return runningHost;
}

void RootViewHost::markRunning()
{
    runningHost = this;
}

void runApp(QWidget *rootView)
{
    if (RootViewHost *host = RootViewHost::running()) {
        qCDebug(lcToolkit) << "mounting the root view" << rootView;
        host->setRootWidget(rootView);
        return;
    }
    qCCritical(lcToolkit, "No engine view runs the application library; its root view is dropped");
    delete rootView;
}

} // namespace toolkit
