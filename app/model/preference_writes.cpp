/*
 * Handles a followed write's failure: a background change only reaches the uncaught-error report,
 * while a user's change marks the streak failing and notifies listeners once per streak.
 */
#include "app/model/preference_writes.h"

#include "toolkit/framework/future.h"

#include <QDebug>

namespace app {

void PreferenceWrites::failed(std::exception_ptr error, Change change)
{
    if (change == Change::InTheBackground) {
        toolkit::reportUncaughtError(error);
        return;
    }
    m_failureMessage = QStringLiteral("Not saved: ") + toolkit::errorMessage(error);
    qWarning().noquote() << m_failureMessage;
    m_failing = true;
    if (m_told)
        return;
    m_told = true;
    notifyListeners();
}

PreferenceWrites &preferenceWrites()
{
    static PreferenceWrites writes;
    return writes;
}

} // namespace app
