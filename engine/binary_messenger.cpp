#include "engine/binary_messenger.h"

#include <QCoreApplication>
#include <QPromise>

#include <memory>

namespace engine {

namespace {

using Promise = QPromise<QByteArray>;

// The sender's promise. Its last owner may be any thread; it is destroyed on
// the GUI thread, so that a reply dropped unanswered cancels the future there.
std::shared_ptr<Promise> promiseEndingOnGuiThread()
{
    return {new Promise, [](Promise *promise) {
                std::shared_ptr<Promise> last(promise);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [last] {}, Qt::QueuedConnection);
            }};
}

// A reply that completes the sender's future on the GUI thread, whichever
// thread answers. Once the application object is gone the reply is dropped
// and the future ends canceled.
BinaryReply replyOnGuiThread(std::shared_ptr<Promise> promise)
{
    return [promise = std::move(promise)](const QByteArray &reply) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [promise, reply] {
                promise->addResult(reply);
                promise->finish();
            },
            Qt::QueuedConnection);
    };
}

} // namespace

BinaryMessenger::BinaryMessenger(QObject *parent)
    : QObject(parent)
{}

QFuture<QByteArray> BinaryMessenger::send(const QString &channel, const QByteArray &message)
{
    std::shared_ptr<Promise> promise = promiseEndingOnGuiThread();
    promise->start();
    QFuture<QByteArray> future = promise->future();
    BinaryReply reply = replyOnGuiThread(std::move(promise));
    // A copy: the handler may replace itself while it runs.
    const BinaryMessageHandler handler = m_handlers.value(channel);
    if (handler)
        handler(message, std::move(reply));
    else
        reply({});
    return future;
}

void BinaryMessenger::setMessageHandler(const QString &channel, BinaryMessageHandler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

bool BinaryMessenger::hasMessageHandler(const QString &channel) const
{
    return m_handlers.contains(channel);
}

} // namespace engine
