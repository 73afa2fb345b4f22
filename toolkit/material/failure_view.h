#pragma once

// A failure that stops the application from starting, shown as the whole
// content of the window: the message centred, wrapped, with a margin, and
// selectable so that the user can copy it into a report.
//
// Use it as the root view when there is nothing else to show; a failure
// that leaves the screens usable belongs in a transient message instead.
//
//     catch (...) {
//         toolkit::reportUncaughtError(std::current_exception());
//         toolkit::runApp(new toolkit::FailureView(
//             QStringLiteral("The preferences could not be loaded:\n%1").arg(reason)));
//     }

#include <QLabel>

namespace toolkit {

class FailureView : public QLabel
{
    Q_OBJECT
public:
    explicit FailureView(const QString &message, QWidget *parent = nullptr);
};

} // namespace toolkit
