#pragma once

// The message bus between the application library and the native plug-ins.
// A channel name addresses one handler; every request gets at most one reply,
// and replies are always delivered on the GUI thread, whichever thread the
// handler answered from. A handler that drops its reply unanswered ends the
// request's future canceled, on the GUI thread as well. Messages are sent and
// handlers installed on the GUI thread.

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace engine {

// Answers one message. May be called from any thread, at most once; a
// second call is ignored.
using BinaryReply = std::function<void(const QByteArray &reply)>;
using BinaryMessageHandler = std::function<void(const QByteArray &message, BinaryReply reply)>;

class BinaryMessenger : public QObject
{
    Q_OBJECT
public:
    explicit BinaryMessenger(QObject *parent = nullptr);

    // Delivers message to the channel's handler. The future completes on the
    // GUI thread with the reply; a channel without a handler replies with an
    // empty QByteArray ("not implemented").
    QFuture<QByteArray> send(const QString &channel, const QByteArray &message);

    // Installs (or, with an empty handler, removes) the channel's handler.
    void setMessageHandler(const QString &channel, BinaryMessageHandler handler);

    // Whether a handler is installed for the channel.
    bool hasMessageHandler(const QString &channel) const;

private:
    QHash<QString, BinaryMessageHandler> m_handlers;
};

} // namespace engine
