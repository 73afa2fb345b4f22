#pragma once

// Waiting for an asynchronous result in a test or a benchmark: the event loop
// runs until the future is done, at most ten seconds. The wait ends as soon
// as the future finishes, so a benchmark measures the work, not the polling.

#include <QCoreApplication>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>

#include <stdexcept>
#include <type_traits>

namespace testing_support {

// The future's result; rethrows its failure. A future still running after
// ten seconds fails the wait with std::runtime_error (so a test fails
// instead of hanging).
template<typename T>
T await(QFuture<T> future)
{
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<T> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!future.isFinished())
            throw std::runtime_error("the future did not finish within ten seconds");
    }
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

} // namespace testing_support
