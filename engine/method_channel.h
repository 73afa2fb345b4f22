#pragma once

// Named method channels over the binary messenger. A request is a method name
// with arguments; the reply is a success value, an error (code, message,
// details) or "not implemented". Messages are encoded with QCborValue.

#include "engine/binary_messenger.h"

#include <QCborValue>
#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace engine {

struct MethodCall
{
    QString method;
    QCborValue arguments;
};

// The error reply of a method call, delivered as the exception of the
// caller's future.
class PlatformException : public std::runtime_error
{
public:
    PlatformException(QString code, QString message, QCborValue details = {});
    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    const QCborValue &details() const { return m_details; }

private:
    QString m_code;
    QString m_message;
    QCborValue m_details;
};

// The reply of a channel, or method, that nobody handles.
class MissingPluginException : public std::runtime_error
{
public:
    MissingPluginException(const QString &channel, const QString &method);
};

// The one answer of a method call handler. Copyable; may be used from any
// thread; only the first answer counts.
class MethodResult
{
public:
    explicit MethodResult(BinaryReply reply);
    void success(const QCborValue &value = {}) const;
    void error(const QString &code, const QString &message, const QCborValue &details = {}) const;
    void notImplemented() const;

private:
    std::shared_ptr<struct MethodResultState> m_state;
};

using MethodCallHandler = std::function<void(const MethodCall &call, MethodResult result)>;

class MethodChannel
{
public:
    MethodChannel(BinaryMessenger *messenger, QString name);

    const QString &name() const { return m_name; }

    // Completes on the GUI thread with the success value; an error reply
    // fails the future with PlatformException, "not implemented" with
    // MissingPluginException.
    QFuture<QCborValue> invokeMethod(const QString &method, const QCborValue &arguments = {}) const;
    // As invokeMethod, for a reply too large to read within a frame (the
    // thousands of rows of a query): the reply is decoded on the engine's one
    // worker thread for replies, the same for every call and the whole run,
    // and the future completes there, so that a continuation without a
    // context reads it further on that thread. Continue with a context to
    // come back to the GUI thread.
    QFuture<QCborValue> invokeMethodOnWorker(const QString &method, const QCborValue &arguments = {}) const;

    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    BinaryMessenger *m_messenger;
    QString m_name;
};

// Waits until the replies that the engine's reply thread reads, and those
// waiting their turn, are read, and ends that thread. The application's main
// calls it once its event loop has ended, before the application object
// goes: what runs after a reply is read may still use it.
void finishReadingReplies();

} // namespace engine
