// A stand-in application library for the engine's loader tests: registers
// one channel and mounts a labelled root view.

#include "engine/engine_view_controller.h"
#include "engine/method_channel.h"
#include "toolkit/framework/root_view_host.h"

#include <QLabel>

namespace {
engine::BinaryMessenger *registeredMessenger = nullptr;
}

extern "C" Q_DECL_EXPORT void glyphhound_app_register_plugins(engine::BinaryMessenger *messenger)
{
    registeredMessenger = messenger;
}

extern "C" Q_DECL_EXPORT void glyphhound_app_main()
{
    // The plug-in halves registered before main ran.
    const engine::MethodChannel channel(registeredMessenger, QStringLiteral("test/registered-before-main"));
    channel.setMethodCallHandler([](const engine::MethodCall &, engine::MethodResult result) { result.success(); });
    toolkit::runApp(new QLabel(QStringLiteral("test root view")));
}
