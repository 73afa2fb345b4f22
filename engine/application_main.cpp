#include "engine/application_main.h"

#include "engine/application_delegate.h"
#include "engine/logging.h"
#include "engine/main_interface.h"
#include "engine/window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QThreadPool>

namespace engine {

namespace {

// Reading the system's font configuration is a good part of the start-up. A
// worker reads it while the window is made and the application library
// loads; the first text to be measured waits for whatever is left of it.
void prefetchFontDatabase()
{
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

} // namespace

int applicationMain(int argc, char **argv)
{
    const MainInterface *mainInterface = MainInterface::instance();
    if (!mainInterface) {
        qCCritical(lcEngine, "The program describes no main interface");
        return 1;
    }

    QApplication application(argc, argv);
    prefetchFontDatabase();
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
