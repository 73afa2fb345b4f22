// The once-only TLS set-up on a worker thread: actions wait for it and run
// on the GUI thread in the order given; an action whose context is gone by
// then is dropped; once TLS is set up an action runs at once. A program of
// its own, because the set-up happens once per process.

#include "tests/support/test_application.h"

#include "toolkit/services/tls_ready.h"

#include <gtest/gtest.h>

#include <QSslSocket>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

namespace {

TEST(TlsReady, ActionsWaitForTheSetUpThenRunInOrderOnTheGuiThread)
{
    testing_support::ensureApplication<QCoreApplication>();
    QObject alive;
    auto gone = std::make_unique<QObject>();
    std::vector<int> ran;
    bool allOnGuiThread = true;
    const auto action = [&](int number) {
        return [&, number] {
            ran.push_back(number);
            allOnGuiThread = allOnGuiThread && QThread::currentThread() == alive.thread();
        };
    };

    toolkit::whenTlsReady(&alive, action(1));
    toolkit::whenTlsReady(gone.get(), action(2));
    toolkit::whenTlsReady(&alive, action(3));
    EXPECT_TRUE(ran.empty()); // nothing runs before the event loop has had the worker's word
    gone.reset();

    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 2; }, 10000));
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_TRUE(allOnGuiThread);
    EXPECT_TRUE(QSslSocket::supportsSsl());

    toolkit::whenTlsReady(&alive, action(4));
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4})); // set up already: at once
}

} // namespace
