/*
 * Exercises SimpleNotifier through the handles its addListener returns. Listeners run in order of
 * adding, each adding gets its own handle even for the same callable, and removal goes by handle.
 * Further cases trace changes made from inside a round, and listeners tied to a QObject context
 * that end when it is destroyed, during a round or after the notifier is gone. A listener that
 * throws is expected to be reported on the console, caught through ConsoleLines, while the
 * remaining listeners still run and nothing escapes notifyListeners.
 */
#include "tests/support/console_lines.h"

#include "toolkit/framework/change_notifier.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <memory>
#include <stdexcept>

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
    // Removing b drops only b, so the second round keeps the order of a and c.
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
    // The first round counts 2, removing one handle leaves one entry, and the second round adds 1,
    // giving 3 with a listener still present.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(notifier.hasListeners());
}

TEST(ChangeNotifier, ChangesDuringANotificationFollowTheRound)
{
    SimpleNotifier notifier;
    QStringList calls;
    ChangeNotifier::ListenerHandle second = 0;
    // Both handles are captured by reference, so the first listener reads the values assigned
    // after its own adding once the round runs.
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
    // The second listener was removed before its turn and is skipped; the added one waits for the
    // next round, and by then the first has removed itself.
    EXPECT_EQ(calls, QStringList({"first", "third"}));
    calls.clear();
    notifier.notifyListeners();
    EXPECT_EQ(calls, QStringList({"third", "added"}));
}

TEST(ChangeNotifier, AListenerWithAContextEndsWhenTheContextIsDestroyed)
{
    SimpleNotifier notifier;
    QStringList calls;
    auto page = std::make_unique<QObject>();
    auto closedDuringTheRound = std::make_unique<QObject>();
    notifier.addListener(page.get(), [&] {
        calls << "page";
        // Destroying this context during the round keeps its listener, which comes next, from
        // running.
        closedDuringTheRound.reset();
    });
    notifier.addListener(closedDuringTheRound.get(), [&] { calls << "closed during the round"; });
    const auto removedEarly = notifier.addListener(page.get(), [&] { calls << "removed early"; });
    notifier.removeListener(removedEarly);

    notifier.notifyListeners();
    EXPECT_EQ(calls, QStringList{"page"});
    page.reset();
    // The page listener was the last one left, since the other context was destroyed during the
    // round.
    EXPECT_FALSE(notifier.hasListeners());
    notifier.notifyListeners();
    EXPECT_EQ(calls, QStringList{"page"});
}

TEST(ChangeNotifier, AContextMayOutliveTheNotifier)
{
    QObject page;
    {
        SimpleNotifier notifier;
        notifier.addListener(&page, [] {});
    }
    // Destroying page after its notifier touches nothing of the notifier.
}

TEST(ChangeNotifier, AListenerThatThrowsIsReportedAndTheNextOneRuns)
{
    SimpleNotifier notifier;
    QStringList calls;
    notifier.addListener([] { throw std::runtime_error("listener failed"); });
    notifier.addListener([] { throw 42; });
    notifier.addListener([&] { calls << "last"; });
    // Made after the adding and just before the round, so it collects only the lines the round
    // writes.
    ConsoleLines console;
    EXPECT_NO_THROW(notifier.notifyListeners());
    EXPECT_EQ(calls, QStringList{"last"});
    EXPECT_EQ(
        console.lines(),
        QStringList({"Unhandled exception: listener failed", "Unhandled exception: an exception of an unknown type"}));
}
