#include "engine/application_main.h"

#include "engine/application_delegate.h"
#include "engine/logging.h"
#include "engine/main_interface.h"
#include "engine/method_channel.h"
#include "engine/window.h"
#include "toolkit/framework/root_view_host.h"
#include "toolkit/material/application_style.h"
#include "toolkit/services/image_load.h"

#include <QApplication>
#include <QFontDatabase>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <utility>

namespace engine {

namespace {

// Reading the system's font configuration is a good part of the start-up. A
// worker reads it while the window is made and the application library
// loads; the first text to be measured waits for whatever is left of it.
void prefetchFontDatabase()
{
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

// The longest a window whose application has not mounted its root view yet
// stays hidden.
constexpr int longestHiddenMs = 1000;

// A window whose content is an application's root view host is shown once
// the application has mounted its root view (or when that takes too long),
// so that it opens with its content and is painted once, not first blank;
// any other window at once.
void showWithContent(Window &window)
{
    auto *host = qobject_cast<toolkit::RootViewHost *>(window.centralWidget());
    if (!host) {
        window.show();
        return;
    }
    // Once only: a window that the user has closed meanwhile stays closed.
    const auto showOnce = [&window, shown = std::make_shared<bool>(false)] {
        if (!std::exchange(*shown, true))
            window.show();
    };
    // Shown from the event loop, after the events that the mounting queued:
    // answers that the root view's first build asked for and that are
    // already on their way (a check that the catalogue is installed, say)
    // are in the first frame, instead of a passing state painted before them.
    QObject::connect(
        host, &toolkit::RootViewHost::rootViewMounted, &window,
        [&window, showOnce] { QMetaObject::invokeMethod(&window, showOnce, Qt::QueuedConnection); },
        Qt::SingleShotConnection);
    QTimer::singleShot(longestHiddenMs, &window, showOnce);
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
    toolkit::useApplicationStyle();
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
    showWithContent(*window);
    const int result = application.exec();
    // The application's workers (the replies being read, the pictures being
    // loaded and the font read among them) end before it does.
    finishReadingReplies();
    toolkit::finishLoadingImages();
    QThreadPool::globalInstance()->waitForDone();
    return result;
}

} // namespace engine
