#pragma once

// Whether the user's changes of the preferences reach the platform's store:
// the favourites, the grid icon size, list or grid, the maximum number of
// results and the dark theme. A write of such a change that fails starts a
// failure streak unless one is under way, and only the start of a streak
// notifies the listeners, unless they could not tell it for long enough to
// be seen (failureUnseen()): then the streak's next failure notifies again.
// Each failure is written to the console as its message. The next write
// that succeeds ends the streak, as it stores, with
// its own change, every change whose write failed before it; so does the
// write of the other-apps list, which the settings screen keeps without the
// user's doing, and whose failure is only reported as unhandled. The changes
// stay in the preferences' in-memory copy either way, so the program goes on
// with them for the rest of the run.
//
//     Settings::isListView(false); // follows its write
//     app::preferenceWrites().addListener(this, [this] {
//         showMessage(app::preferenceWrites().failureMessage()).then(this, [](bool seen) {
//             if (!seen)
//                 app::preferenceWrites().failureUnseen();
//         });
//     });

#include "toolkit/framework/change_notifier.h"

#include <QFuture>
#include <QString>

#include <exception>

namespace app {

class PreferenceWrites : public toolkit::ChangeNotifier
{
public:
    // Who made the change that a write stores.
    enum class Change { ByTheUser, InTheBackground };

    // Follows write until it ends; the future returned ends with it and
    // never fails.
    template<typename T>
    QFuture<void> follow(QFuture<T> write, Change change = Change::ByTheUser)
    {
        return write.then([this, change](QFuture<T> written) {
            try {
                written.waitForFinished();
            } catch (...) {
                failed(std::current_exception(), change);
                return;
            }
            m_failing = false;
            m_told = false;
        });
    }

    // Whether a failure streak is under way: the last write failed.
    bool isFailing() const { return m_failing; }
    // What the user is told of the last failure: "Not saved: " and its text
    // ("Not saved: cannot write the preferences file <path>: Permission
    // denied"); empty before the first failure.
    const QString &failureMessage() const { return m_failureMessage; }
    // The user could not see the failure told for its time (its message was
    // taken away early): the next failure of the streak is told again.
    void failureUnseen() { m_told = false; }

private:
    void failed(std::exception_ptr error, Change change);

    bool m_failing = false;
    bool m_told = false; // the streak's failure has been told
    QString m_failureMessage;
};

// The process's one record of the preference writes.
PreferenceWrites &preferenceWrites();

} // namespace app
