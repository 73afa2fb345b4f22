/*
 * Turns an exception pointer into text by rethrowing it, and writes unhandled failures through
 * qCritical without quotes.
 */
#include "toolkit/framework/future.h"

#include <QDebug>

namespace toolkit {

QString errorMessage(std::exception_ptr error)
{
    try {
        // Rethrowing is the only way to reach the exception an exception_ptr holds.
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return QString::fromLocal8Bit(exception.what());
    } catch (...) {
        return QStringLiteral("an exception of an unknown type");
    }
}

void reportUncaughtError(std::exception_ptr error)
{
    qCritical().noquote() << "Unhandled exception:" << errorMessage(error);
}

} // namespace toolkit
