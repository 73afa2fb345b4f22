#pragma once

// Use a ChangeNotifier for state that several views show and any of them may
// change: a model derives from it (the favourites store) and calls
// notifyListeners() after each change, or a SimpleNotifier announces a change
// kept elsewhere (the grid icon size). The announcement says nothing about
// what changed; each listener reads the new state itself.
//
// A view subscribes with itself as the context; the subscription ends when
// the view is destroyed, as a QObject::connect() with a context does, so a
// closed page is never called back:
//
//     FavoriteButton::FavoriteButton(QWidget *parent) : QToolButton(parent)
//     {
//         app::Favorites::singleton().addListener(this, [this] { showMark(); });
//     }
//
// Whoever is not a QObject keeps the handle and removes the listener itself:
//
//     const auto handle = notifier.addListener([&] { ++changes; });
//     notifier.removeListener(handle);
//
// Listeners run synchronously, on the notifying (GUI) thread, in the order in
// which they were added. A listener that throws is reported with
// toolkit::reportUncaughtError() and the next one still runs.

#include <QtGlobal>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QObject;
QT_END_NAMESPACE

namespace toolkit {

class ChangeNotifier
{
public:
    using Listener = std::function<void()>;
    // Identifies one added listener; 0 is never handed out.
    using ListenerHandle = quint64;

    ChangeNotifier();
    virtual ~ChangeNotifier();
    ChangeNotifier(const ChangeNotifier &) = delete;
    ChangeNotifier &operator=(const ChangeNotifier &) = delete;

    // A listener that stays until removeListener().
    ListenerHandle addListener(Listener listener);
    // A listener that ends when context (not null) is destroyed, or earlier
    // by removeListener().
    ListenerHandle addListener(const QObject *context, Listener listener);
    // Removing a handle that is not (or no longer) added does nothing.
    void removeListener(ListenerHandle handle);
    bool hasListeners() const;

    // Calls every listener added before this call, in the order of adding.
    // A listener removed by an earlier listener of the same round is skipped;
    // one added during the round is first called by the next notification.
    void notifyListeners();

private:
    struct Listeners;
    const std::unique_ptr<Listeners> d;
};

// A change notifier with nothing of its own: for announcements such as
// "the grid icon size changed".
class SimpleNotifier : public ChangeNotifier
{};

} // namespace toolkit
