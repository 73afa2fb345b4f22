#include "engine/application_main.h"

#include "engine/application_delegate.h"
#include "engine/logging.h"
#include "engine/main_interface.h"
#include "engine/window.h"

#include <QApplication>

namespace engine {

int applicationMain(int argc, char **argv)
{
    const MainInterface *mainInterface = MainInterface::instance();
    if (!mainInterface) {
        qCCritical(lcEngine, "The program describes no main interface");
        return 1;
    }

    QApplication application(argc, argv);
    // Only the delegate decides whether the last window's closing ends the loop.
    application.setQuitOnLastWindowClosed(false);

    const std::unique_ptr<ApplicationDelegate> delegate = mainInterface->makeDelegate();
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, delegate.get(), [&] {
        if (delegate->applicationShouldTerminateAfterLastWindowClosed(&application))
            application.quit();
    });

    const std::unique_ptr<Window> window = mainInterface->makeMainWindow();
    window->awakeFromNib();
    window->show();
    return application.exec();
}

} // namespace engine
