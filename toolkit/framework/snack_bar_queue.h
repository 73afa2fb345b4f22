#pragma once

// The transient bottom messages (snack bars) of a window, or of a scaffold
// outside a navigator (internal to the toolkit). Messages show one at a
// time, in the order raised, each at the foot of the scaffold that the
// queue's host gives as it enters. The host may change while a message
// shows, as a sheet opens over the page or closes: hostChanged() moves the
// message, as it stands, to the foot of the new host, where it goes on for
// the rest of its time. A message that has no scaffold to show at, or whose
// scaffold goes while it shows, is taken away.

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QWidget;

namespace toolkit {

class Scaffold;
class SnackBar;

class SnackBarQueue : public QObject
{
public:
    // Where messages show now; null when nowhere.
    using Host = std::function<Scaffold *()>;

    // owner keeps the messages that wait.
    SnackBarQueue(Host host, QWidget *owner);

    // Queues message, or content of the caller's making in place of a text
    // (the bar takes ownership of it). The future ends with true once the
    // message has had its time and left, with false when it was taken away
    // before.
    QFuture<bool> show(const QString &message, QWidget *content, std::chrono::milliseconds duration);
    // Moves the message showing to the host's foot, or takes it away when
    // there is no host now.
    void hostChanged();

private:
    // Shows the first waiting message that has a host; those that have none
    // are taken away.
    void showNext();

    Host m_host;
    QWidget *m_owner;
    QPointer<SnackBar> m_showing;
    QList<QPointer<SnackBar>> m_waiting; // hidden children of the owner, in the order raised
};

} // namespace toolkit
