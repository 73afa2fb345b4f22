#pragma once

// Waiting for an asynchronous result in a test: the event loop runs until the
// future is done, at most ten seconds (a test failure when it is not).

#include <gtest/gtest.h>

#include <QFuture>
#include <QTest>

#include <type_traits>

namespace testing_support {

// The future's result; rethrows its failure.
template<typename T>
T await(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000));
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

} // namespace testing_support
