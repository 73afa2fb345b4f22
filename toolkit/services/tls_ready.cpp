#include "toolkit/services/tls_ready.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <utility>

namespace toolkit {

namespace {

enum class TlsState { notStarted, settingUp, ready };

// How long after the first request the set-up starts.
constexpr std::chrono::milliseconds setUpDelay{200};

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
    // A moment later: loading OpenSSL competes for the process's memory map
    // even on another thread, and no web request is urgent enough to slow
    // down the frames being built now (the window's first ones, at start-up).
    QTimer::singleShot(setUpDelay, QCoreApplication::instance(), [] {
        QThreadPool::globalInstance()->start([] {
            QSslConfiguration::defaultConfiguration();
            QMetaObject::invokeMethod(QCoreApplication::instance(), &runWaiting, Qt::QueuedConnection);
        });
    });
}

} // namespace toolkit
