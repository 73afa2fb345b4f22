#include "app/main.h"

#include "app/logging.h"
#include "app/model/settings.h"

#include "toolkit/failure_view.h"
#include "toolkit/future.h"
#include "toolkit/root_view_host.h"

#include <QCoreApplication>
#include <QLabel>

namespace app {

namespace {

const QString applicationTitle = QStringLiteral("Glyphhound for Flutter");

// The root view until the application's screens take its place.
QWidget *rootView()
{
    auto *title = new QLabel(applicationTitle);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 2);
    title->setFont(font);
    return title;
}

} // namespace

void main()
{
    Settings::loadSettings().then(QCoreApplication::instance(), [](QFuture<void> loaded) {
        try {
            loaded.waitForFinished();
        } catch (...) {
            toolkit::reportUncaughtError(std::current_exception());
            toolkit::runApp(new toolkit::FailureView(QStringLiteral("The preferences could not be loaded:\n%1")
                                                         .arg(toolkit::errorMessage(std::current_exception()))));
            return;
        }
        qCDebug(lcApp) << "preferences loaded";
        toolkit::runApp(rootView());
    });
}

} // namespace app

extern "C" Q_DECL_EXPORT void glyphhound_app_main()
{
    app::main();
}
