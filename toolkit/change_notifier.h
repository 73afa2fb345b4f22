#pragma once

// Announces that an object changed without saying what: listeners read the
// new state themselves. Listeners run synchronously, in the order in which
// they were added, inside notifyListeners().

#include <QtGlobal>

#include <functional>
#include <vector>

namespace toolkit {

class ChangeNotifier
{
public:
    using Listener = std::function<void()>;
    // Identifies one added listener; 0 is never handed out.
    using ListenerHandle = quint64;

    ChangeNotifier() = default;
    virtual ~ChangeNotifier() = default;
    ChangeNotifier(const ChangeNotifier &) = delete;
    ChangeNotifier &operator=(const ChangeNotifier &) = delete;

    ListenerHandle addListener(Listener listener);
    // Removing a handle that is not (or no longer) added does nothing.
    void removeListener(ListenerHandle handle);
    bool hasListeners() const { return !m_listeners.empty(); }

    // Calls every listener added before this call, in the order of adding.
    // A listener removed by an earlier listener of the same round is skipped;
    // one added during the round is first called by the next notification.
    void notifyListeners();

private:
    struct Entry
    {
        ListenerHandle handle;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    ListenerHandle m_lastHandle = 0;
};

// A change notifier with nothing of its own: for announcements such as
// "the grid icon size changed".
class SimpleNotifier : public ChangeNotifier
{};

} // namespace toolkit
