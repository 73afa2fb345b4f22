/*
 * Rethrows the stored exception to get its what() text and logs it with qCritical; other types log
 * a fixed line.
 */
#include "future.h"

#include <QDebug>

namespace toolkit {

void reportUncaughtError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        qCritical("Unhandled exception: %s", exception.what());
    } catch (...) {
        qCritical("Unhandled exception of an unknown type");
    }
}

} // namespace toolkit
