#pragma once

// Conventions for asynchronous results. Operations return QFuture<T>; their
// failures travel as exceptions inside the future (QPromise::setException);
// continuations that touch widgets use .then(context, ...) and so run on the
// GUI thread. A failure that nobody handles is reported, never thrown out of
// an event handler.
//
// Use unawaited() for work started and not waited for, reportUncaughtError()
// where a failure has nowhere else to go, and Waiters<T> where several
// callers wait for one outcome.
//
//     toolkit::unawaited(preferences.setBool(QStringLiteral("isDark"), dark));
//
//     Settings::loadSettings().then(this, [](QFuture<void> loaded) {
//         try { loaded.waitForFinished(); }
//         catch (...) { toolkit::reportUncaughtError(std::current_exception()); }
//     });

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QString>

#include <exception>
#include <memory>
#include <utility>

namespace toolkit {

// The text of a failure: what() of a std::exception, else a fixed text.
QString errorMessage(std::exception_ptr error);

// Writes an unhandled asynchronous failure to stderr as one line:
// "Unhandled exception: " and the exception's text.
void reportUncaughtError(std::exception_ptr error);

// For an operation that is started without waiting for it: its result is
// dropped and its failure, if any, reported with reportUncaughtError.
template<typename T>
void unawaited(QFuture<T> future)
{
    future.then([](QFuture<T> finished) {
        try {
            finished.waitForFinished();
        } catch (...) {
            reportUncaughtError(std::current_exception());
        }
    });
}

// The callers waiting for one outcome. A QFuture takes one continuation
// only, so every waiter gets a future of its own, settled through a promise
// of its own; whoever takes the promises settles and finishes them.
template<typename T>
class Waiters
{
public:
    using Promise = std::shared_ptr<QPromise<T>>;

    QFuture<T> add()
    {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        m_promises.append(promise);
        return promise->future();
    }

    bool isEmpty() const { return m_promises.isEmpty(); }
    qsizetype size() const { return m_promises.size(); }

    Promise takeFirst() { return m_promises.takeFirst(); }
    QList<Promise> takeAll() { return std::exchange(m_promises, {}); }

private:
    QList<Promise> m_promises;
};

} // namespace toolkit
