#include "app/main.h"

#include "app/model/settings.h"

#include "engine/engine_view_controller.h"
#include "toolkit/future.h"

#include <QCoreApplication>
#include <QLabel>

namespace app {

namespace {

const QString applicationTitle = QStringLiteral("Glyphhound for Flutter");

QLabel *centredText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(24);
    return label;
}

// The root view until the application's screens take its place.
QWidget *rootView()
{
    QLabel *title = centredText(applicationTitle);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 2);
    title->setFont(font);
    return title;
}

QWidget *preferencesFailureView(const QString &reason)
{
    QLabel *label = centredText(QStringLiteral("The preferences could not be loaded:\n%1").arg(reason));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

void main()
{
    Settings::loadSettings().then(QCoreApplication::instance(), [](QFuture<void> loaded) {
        try {
            loaded.waitForFinished();
        } catch (...) {
            toolkit::reportUncaughtError(std::current_exception());
            engine::runApp(preferencesFailureView(toolkit::errorMessage(std::current_exception())));
            return;
        }
        engine::runApp(rootView());
    });
}

} // namespace app

extern "C" Q_DECL_EXPORT void glyphhound_app_main()
{
    app::main();
}
