#include "toolkit/change_notifier.h"

#include <algorithm>

namespace toolkit {

ChangeNotifier::ListenerHandle ChangeNotifier::addListener(Listener listener)
{
    m_listeners.push_back({++m_lastHandle, std::move(listener)});
    return m_lastHandle;
}

void ChangeNotifier::removeListener(ListenerHandle handle)
{
    const auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                                 [handle](const Entry &entry) { return entry.handle == handle; });
    if (it != m_listeners.end())
        m_listeners.erase(it);
}

void ChangeNotifier::notifyListeners()
{
    // Handles grow with every addition and removal keeps the order, so the
    // list stays sorted by handle. The listeners of this round are those with
    // a handle up to the last one handed out now; each next one is looked up
    // again because a listener may add or remove others.
    const ListenerHandle lastOfRound = m_lastHandle;
    ListenerHandle previous = 0;
    for (;;) {
        const auto next = std::upper_bound(
            m_listeners.begin(), m_listeners.end(), previous,
            [](ListenerHandle handle, const Entry &entry) { return handle < entry.handle; });
        if (next == m_listeners.end() || next->handle > lastOfRound)
            return;
        previous = next->handle;
        // A copy: the listener may remove itself while it runs.
        const Listener listener = next->listener;
        listener();
    }
}

} // namespace toolkit
