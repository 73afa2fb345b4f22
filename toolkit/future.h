#pragma once

// Conventions for asynchronous results. Operations return QFuture<T>; their
// failures travel as exceptions inside the future (QPromise::setException);
// continuations that touch widgets use .then(context, ...) and so run on the
// GUI thread. A failure that nobody handles is reported, never thrown out of
// an event handler.

#include <QFuture>
#include <QString>

#include <exception>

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

} // namespace toolkit
