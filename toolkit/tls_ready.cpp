#include "toolkit/tls_ready.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QThreadPool>
#include <QTimer>

#include <utility>

namespace toolkit {

namespace {

enum class TlsState { notStarted, settingUp, ready };

struct Waiting
{
    QPointer<const QObject> context;
    std::function<void()> action;
};

// Touched on the GUI thread only; the worker reports back through a queued call.
TlsState state = TlsState::notStarted;
QList<Waiting> waiting;

void runWaiting()
{
    state = TlsState::ready;
    for (const Waiting &entry : std::exchange(waiting, {})) {
        if (entry.context)
            entry.action();
    }
}

} // namespace

void whenTlsReady(const QObject *context, std::function<void()> action)
{
    if (state == TlsState::ready) {
        action();
        return;
    }
    waiting.append({context, std::move(action)});
    if (state == TlsState::settingUp)
        return;
    state = TlsState::settingUp;
    // From the event loop, once the events already waiting there (a frame
    // being built, say) are handled: loading OpenSSL competes with them for
    // the process's memory map even on another thread.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        QThreadPool::globalInstance()->start([] {
            QSslConfiguration::defaultConfiguration();
            QMetaObject::invokeMethod(QCoreApplication::instance(), &runWaiting, Qt::QueuedConnection);
        });
    });
}

} // namespace toolkit
