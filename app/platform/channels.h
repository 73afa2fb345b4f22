#pragma once

// How the client halves reach the native plug-ins: the engine hands the
// application library its messenger when it lets the library-side plug-in
// halves register (glyphhound_app_register_plugins), and every client call
// goes out as a method call on the plug-in's channel.

#include <QCborMap>
#include <QCborValue>
#include <QFuture>
#include <QString>
#include <QtGlobal>

namespace engine {
class BinaryMessenger;
}

namespace platform {

// The messenger every client call goes out on; null sets none.
void setMessenger(engine::BinaryMessenger *messenger);

// Sends one method call; the future completes on the GUI thread with the
// reply, or fails with engine::PlatformException for an error reply and with
// engine::MissingPluginException when no plug-in (or no messenger) answers.
QFuture<QCborValue> invokeMethod(QLatin1StringView channel, QLatin1StringView method, const QCborValue &arguments = {});
// As invokeMethod, for a reply too large to read within a frame: it is
// decoded on a worker thread and the future completes there (see
// engine::MethodChannel::invokeMethodOnWorker).
QFuture<QCborValue> invokeMethodOnWorker(QLatin1StringView channel, QLatin1StringView method,
                                         const QCborValue &arguments = {});

// A reply, or a part of one, read as the type its channel promises. A value of
// another type throws engine::PlatformException with the code
// "malformed-reply", naming the channel and the method.
QString textReply(const QCborValue &value, QLatin1StringView channel, QLatin1StringView method);
bool booleanReply(const QCborValue &value, QLatin1StringView channel, QLatin1StringView method);
QCborMap mapReply(const QCborValue &value, QLatin1StringView channel, QLatin1StringView method);

} // namespace platform

// Called by the engine's loader before the library's entry point.
extern "C" Q_DECL_EXPORT void glyphhound_app_register_plugins(engine::BinaryMessenger *messenger);
