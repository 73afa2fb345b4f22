#include "toolkit/change_notifier.h"

#include <gtest/gtest.h>

#include <QStringList>

using toolkit::ChangeNotifier;
using toolkit::SimpleNotifier;

TEST(ChangeNotifier, CallsListenersInTheOrderOfAddingUntilRemoved)
{
    SimpleNotifier notifier;
    QStringList calls;
    notifier.addListener([&] { calls << "a"; });
    const auto b = notifier.addListener([&] { calls << "b"; });
    notifier.addListener([&] { calls << "c"; });
    notifier.notifyListeners();
    notifier.removeListener(b);
    notifier.removeListener(b); // a second removal changes nothing
    notifier.notifyListeners();
    EXPECT_EQ(calls, QStringList({"a", "b", "c", "a", "c"}));
}

TEST(ChangeNotifier, SameCallbackAddedTwiceRunsTwiceAndIsRemovedByHandle)
{
    SimpleNotifier notifier;
    int calls = 0;
    const auto count = [&] {
        ++calls;
    };
    const auto first = notifier.addListener(count);
    notifier.addListener(count);
    notifier.notifyListeners();
    notifier.removeListener(first);
    notifier.notifyListeners();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(notifier.hasListeners());
}

TEST(ChangeNotifier, ChangesDuringANotificationFollowTheRound)
{
    SimpleNotifier notifier;
    QStringList calls;
    ChangeNotifier::ListenerHandle second = 0;
    ChangeNotifier::ListenerHandle self = 0;
    // The first listener removes the second one, adds a fourth, and removes itself.
    self = notifier.addListener([&] {
        calls << "first";
        notifier.removeListener(second);
        notifier.addListener([&] { calls << "added"; });
        notifier.removeListener(self);
    });
    second = notifier.addListener([&] { calls << "second"; });
    notifier.addListener([&] { calls << "third"; });

    notifier.notifyListeners();
    EXPECT_EQ(calls, QStringList({"first", "third"}));
    calls.clear();
    notifier.notifyListeners();
    EXPECT_EQ(calls, QStringList({"third", "added"}));
}
