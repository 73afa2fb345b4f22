/*
 * Keeps the one messenger the engine registers and sends every client method call through a
 * MethodChannel on it, or fails the call at once when none is set. The reply readers check a
 * decoded CBOR value's type and throw a malformed-reply PlatformException naming the channel and
 * the method when it differs.
 */
#include "app/platform/channels.h"

#include "engine/method_channel.h"

namespace platform {

namespace {

// Null until the engine calls glyphhound_app_register_plugins; a null argument there sets it back
// to null.
engine::BinaryMessenger *currentMessenger = nullptr;

[[noreturn]] void throwMalformedReply(QLatin1StringView channel, QLatin1StringView method, QLatin1StringView expected)
{
    // For a text expected from method getAll, the message ends "to getAll is not a text".
    throw engine::PlatformException(
        QStringLiteral("malformed-reply"),
        QStringLiteral("The reply on channel %1 to %2 is not %3").arg(channel, method, expected));
}

// The answer of a call that no messenger carries.
QFuture<QCborValue> noPlugin(QLatin1StringView channel, QLatin1StringView method)
{
    // Fails the future without sending anything, with the same exception type an unanswered call
    // gets, so callers handle one kind of failure.
    return QtFuture::makeExceptionalFuture<QCborValue>(
        std::make_exception_ptr(engine::MissingPluginException(channel, method)));
}

} // namespace

void setMessenger(engine::BinaryMessenger *messenger)
{
    currentMessenger = messenger;
}

QFuture<QCborValue> invokeMethod(QLatin1StringView channel, QLatin1StringView method, const QCborValue &arguments)
{
    if (!currentMessenger)
        return noPlugin(channel, method);
    // A new MethodChannel is built for each call over the current messenger.
    return engine::MethodChannel(currentMessenger, channel).invokeMethod(method, arguments);
}

QFuture<QCborValue> invokeMethodOnWorker(QLatin1StringView channel, QLatin1StringView method,
                                         const QCborValue &arguments)
{
    if (!currentMessenger)
        return noPlugin(channel, method);
    return engine::MethodChannel(currentMessenger, channel).invokeMethodOnWorker(method, arguments);
}

QString textReply(const QCborValue &value, QLatin1StringView channel, QLatin1StringView method)
{
    if (!value.isString())
        throwMalformedReply(channel, method, QLatin1StringView("a text"));
    return value.toString();
}

bool booleanReply(const QCborValue &value, QLatin1StringView channel, QLatin1StringView method)
{
    if (!value.isBool())
        throwMalformedReply(channel, method, QLatin1StringView("a boolean"));
    return value.toBool();
}

QCborMap mapReply(const QCborValue &value, QLatin1StringView channel, QLatin1StringView method)
{
    if (!value.isMap())
        throwMalformedReply(channel, method, QLatin1StringView("a map"));
    return value.toMap();
}

} // namespace platform

void glyphhound_app_register_plugins(engine::BinaryMessenger *messenger)
{
    platform::setMessenger(messenger);
}
