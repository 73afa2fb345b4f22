#include "toolkit/framework/change_notifier.h"

#include "toolkit/framework/future.h"

#include <QObject>

#include <algorithm>
#include <vector>

namespace toolkit {

struct ChangeNotifier::Listeners
{
    struct Entry
    {
        ListenerHandle handle;
        Listener listener;
        // Ends the listener when its context is destroyed; none without one.
        QMetaObject::Connection contextEnd;
    };

    // Sorted by handle: handles grow with every addition, removal keeps the order.
    std::vector<Entry> entries;
    ListenerHandle lastHandle = 0;
};

ChangeNotifier::ChangeNotifier()
    : d(std::make_unique<Listeners>())
{}

ChangeNotifier::~ChangeNotifier()
{
    for (const Listeners::Entry &entry : d->entries)
        QObject::disconnect(entry.contextEnd);
}

ChangeNotifier::ListenerHandle ChangeNotifier::addListener(Listener listener)
{
    d->entries.push_back({++d->lastHandle, std::move(listener), {}});
    return d->lastHandle;
}

ChangeNotifier::ListenerHandle ChangeNotifier::addListener(const QObject *context, Listener listener)
{
    Q_ASSERT(context);
    const ListenerHandle handle = addListener(std::move(listener));
    d->entries.back().contextEnd = QObject::connect(context, &QObject::destroyed,
                                                    [this, handle] { removeListener(handle); });
    return handle;
}

void ChangeNotifier::removeListener(ListenerHandle handle)
{
    const auto it = std::find_if(d->entries.begin(), d->entries.end(),
                                 [handle](const Listeners::Entry &entry) { return entry.handle == handle; });
    if (it == d->entries.end())
        return;
    QObject::disconnect(it->contextEnd);
    d->entries.erase(it);
}

bool ChangeNotifier::hasListeners() const
{
    return !d->entries.empty();
}

void ChangeNotifier::notifyListeners()
{
    // The listeners of this round are those with a handle up to the last one
    // handed out now; each next one is looked up again because a listener
    // may add or remove others, or destroy the context of others.
    const ListenerHandle lastOfRound = d->lastHandle;
    ListenerHandle previous = 0;
    for (;;) {
        const auto next = std::upper_bound(
            d->entries.begin(), d->entries.end(), previous,
            [](ListenerHandle handle, const Listeners::Entry &entry) { return handle < entry.handle; });
        if (next == d->entries.end() || next->handle > lastOfRound)
            return;
        previous = next->handle;
        // A copy: the listener may remove itself while it runs.
        const Listener listener = next->listener;
        try {
            listener();
        } catch (...) {
            reportUncaughtError(std::current_exception());
        }
    }
}

} // namespace toolkit
