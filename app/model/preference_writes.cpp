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
    if (m_failing)
        return;
    m_failing = true;
    notifyListeners();
}

PreferenceWrites &preferenceWrites()
{
    static PreferenceWrites writes;
    return writes;
}

} // namespace app
