#include "app/platform/channels.h"

#include "engine/method_channel.h"

namespace platform {

namespace {
engine::BinaryMessenger *currentMessenger = nullptr;
}

void setMessenger(engine::BinaryMessenger *messenger)
{
    currentMessenger = messenger;
}

engine::BinaryMessenger *messenger()
{
    return currentMessenger;
}

QFuture<QCborValue> invokeMethod(QLatin1StringView channel, QLatin1StringView method, const QCborValue &arguments)
{
    if (!currentMessenger)
        return QtFuture::makeExceptionalFuture<QCborValue>(
            std::make_exception_ptr(engine::MissingPluginException(channel, method)));
    return engine::MethodChannel(currentMessenger, channel).invokeMethod(method, arguments);
}

} // namespace platform

void glyphhound_app_register_plugins(engine::BinaryMessenger *messenger)
{
    platform::setMessenger(messenger);
}
