/*
 * Tests a method channel over a binary messenger inside one process: each test sets a handler on
 * the channel, invokes a method, and waits on the returned future with await. The fixture gives
 * every test a fresh messenger and a channel named test/channel on it, after the suite has made
 * sure an application object exists. Replies come back through the event loop, so the futures
 * finish only while await runs it. The cases cover encoding round trips, queued delivery of
 * immediate answers, error and missing-plugin exceptions, answers from other threads, replies read
 * on a worker, results dropped unanswered and bytes that do not decode.
 */
#include "engine/method_channel.h"
#include "tests/support/await_future.h"
#include "tests/support/test_application.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <future>
#include <mutex>
#include <thread>

namespace {

using engine::BinaryMessenger;
using engine::MethodCall;
using engine::MethodChannel;
using engine::MethodResult;
using testing_support::await;

// The messenger is declared before the channel so the channel is built on a live messenger and
// destroyed before it.
class ChannelTest : public ::testing::Test
{
protected:
    // One application object for the whole suite, since the futures below are finished by events
    // it delivers.
    static void SetUpTestSuite() { testing_support::ensureApplication<QCoreApplication>(); }

    BinaryMessenger messenger;
    MethodChannel channel{&messenger, QStringLiteral("test/channel")};
};

TEST_F(ChannelTest, RoundTripCarriesMethodArgumentsAndResult)
{
    // Echoes both the method name and the arguments, so one reply checks the encoding in both
    // directions.
    channel.setMethodCallHandler([](const MethodCall &call, MethodResult result) {
        result.success(
            QCborMap{{QStringLiteral("method"), call.method}, {QStringLiteral("arguments"), call.arguments}});
    });
    // One value of each kind the codec must carry: null, integer, boolean, a string with non-Latin
    // and astral-plane characters, and a nested map holding an array of mixed types.
    const QList<QCborValue> arguments{
        QCborValue(),
        QCborValue(42),
        QCborValue(true),
        QCborValue(QStringLiteral("ü→𝄞")),
        QCborMap{{QStringLiteral("key"), QCborArray{1, 2.5, QStringLiteral("x")}}},
    };
    for (const QCborValue &argument : arguments) {
        // Names the failing argument in CBOR diagnostic notation.
        SCOPED_TRACE(argument.toDiagnosticNotation().toStdString());
        const QCborMap reply = await(channel.invokeMethod(QStringLiteral("echo"), argument)).toMap();
        EXPECT_EQ(reply.value(QStringLiteral("method")).toString(), QStringLiteral("echo"));
        EXPECT_EQ(reply.value(QStringLiteral("arguments")), argument);
    }
}

TEST_F(ChannelTest, ReplyIsQueuedEvenWhenTheHandlerAnswersAtOnce)
{
    channel.setMethodCallHandler([](const MethodCall &, MethodResult result) { result.success(1); });
    QFuture<QCborValue> future = channel.invokeMethod(QStringLiteral("now"));
    // The handler answers inside invokeMethod, yet the future is still open on return: the answer
    // is queued and only delivered once await runs the loop.
    EXPECT_FALSE(future.isFinished());
    EXPECT_EQ(await(future), QCborValue(1));
}

TEST_F(ChannelTest, ErrorReplyFailsTheFutureWithCodeMessageAndDetails)
{
    channel.setMethodCallHandler([](const MethodCall &, MethodResult result) {
        // The details value must survive the trip alongside code and message.
        result.error(QStringLiteral("sqlite_error"), QStringLiteral("no such table: x"), QCborValue(7));
    });
    // await rethrows the future's exception, so reaching FAIL means the error reply was taken as a
    // success.
    try {
        await(channel.invokeMethod(QStringLiteral("query")));
        FAIL() << "no exception";
    } catch (const engine::PlatformException &error) {
        EXPECT_EQ(error.code(), QStringLiteral("sqlite_error"));
        EXPECT_EQ(error.message(), QStringLiteral("no such table: x"));
        EXPECT_EQ(error.details(), QCborValue(7));
    }
}

TEST_F(ChannelTest, UnknownMethodAndUnknownChannelAreNotImplemented)
{
    channel.setMethodCallHandler([](const MethodCall &, MethodResult result) { result.notImplemented(); });
    EXPECT_THROW(await(channel.invokeMethod(QStringLiteral("unknown"))), engine::MissingPluginException);

    // A channel name with no handler on the messenger fails the same way as a handler that
    // declines.
    const MethodChannel nobody(&messenger, QStringLiteral("test/nobody"));
    EXPECT_THROW(await(nobody.invokeMethod(QStringLiteral("anything"))), engine::MissingPluginException);

    // Setting an empty handler removes the messenger's handler instead of installing an empty one.
    channel.setMethodCallHandler({});
    EXPECT_FALSE(messenger.hasMessageHandler(channel.name()));
    EXPECT_THROW(await(channel.invokeMethod(QStringLiteral("unknown"))), engine::MissingPluginException);
}

TEST_F(ChannelTest, WorkerThreadReplyArrivesOnTheGuiThreadAndOnlyTheFirstAnswerCounts)
{
    std::thread worker;
    channel.setMethodCallHandler([&worker](const MethodCall &, MethodResult result) {
        // The thread holds its own copy of the result and answers twice on it.
        worker = std::thread([result] {
            result.success(QStringLiteral("first"));
            result.error(QStringLiteral("late"), QStringLiteral("ignored"));
        });
    });
    QThread *continuationThread = nullptr;
    QFuture<QCborValue> future =
        channel.invokeMethod(QStringLiteral("work")).then(QtFuture::Launch::Sync, [&](const QCborValue &value) {
            continuationThread = QThread::currentThread();
            return value;
        });
    // Joined before await, so both answers are given before the event loop delivers anything.
    worker.join();
    EXPECT_EQ(await(future), QCborValue(QStringLiteral("first")));
    EXPECT_EQ(continuationThread, QCoreApplication::instance()->thread());
}

TEST_F(ChannelTest, AReplyReadOnAWorkerCompletesThereAndItsErrorsFailTheFuture)
{
    channel.setMethodCallHandler([](const MethodCall &call, MethodResult result) {
        if (call.method == QStringLiteral("rows"))
            result.success(QCborArray{1, 2, 3});
        else
            result.error(QStringLiteral("sqlite_error"), QStringLiteral("no such table: x"));
    });
    QThread *readOn = nullptr;
    // With no launch policy the continuation runs where the future finishes, so readOn records the
    // worker that read the reply.
    QFuture<QCborValue> rows = channel.invokeMethodOnWorker(QStringLiteral("rows")).then([&](const QCborValue &value) {
        readOn = QThread::currentThread();
        return value;
    });
    EXPECT_EQ(await(rows), QCborValue(QCborArray{1, 2, 3}));
    EXPECT_NE(readOn, QCoreApplication::instance()->thread());
    // An error answer on the worker path still fails the future with PlatformException.
    EXPECT_THROW(await(channel.invokeMethodOnWorker(QStringLiteral("other"))), engine::PlatformException);
}

TEST_F(ChannelTest, RepliesReadOnAWorkerAreAllReadOnOneThreadOutsideQtsGlobalPool)
{
    // Large replies read on many threads would keep a heap arena resident
    // on each of them; the engine reads them all on one thread of its own.
    channel.setMethodCallHandler([](const MethodCall &call, MethodResult result) { result.success(call.arguments); });
    // The continuations may run on other threads, and QSet is not safe for concurrent inserts.
    std::mutex mutex;
    QSet<QThread *> readOn;
    QList<QFuture<QCborValue>> replies;
    // Sixteen calls, each carrying its own index, so a mixed-up reply shows in the check below.
    for (int call = 0; call < 16; ++call) {
        replies.append(channel.invokeMethodOnWorker(QStringLiteral("rows"), call).then([&](const QCborValue &value) {
            const std::lock_guard lock(mutex);
            readOn.insert(QThread::currentThread());
            return value;
        }));
    }
    for (int call = 0; call < 16; ++call)
        EXPECT_EQ(await(replies[call]), QCborValue(call));
    // Every continuation ran on a single thread.
    ASSERT_EQ(readOn.size(), 1);
    QThread *reader = *readOn.begin();
    EXPECT_NE(reader, QCoreApplication::instance()->thread());
    EXPECT_FALSE(QThreadPool::globalInstance()->contains(reader));
}

TEST_F(ChannelTest, CallDroppedUnansweredOnAWorkerThreadEndsCanceledOnTheGuiThread)
{
    // The worker waits on this until invokeMethod has returned, so its copy of the result is the
    // last one left.
    std::promise<void> callReturned;
    std::thread worker;
    channel.setMethodCallHandler([&](const MethodCall &, MethodResult result) {
        // The worker holds the last copy of the result and drops it unanswered.
        worker = std::thread([result, returned = callReturned.get_future()] { returned.wait(); });
    });
    QThread *cancelThread = nullptr;
    // onCanceled turns a cancellation into a value, which the test then reads back through await.
    QFuture<QCborValue> future = channel.invokeMethod(QStringLiteral("dropped")).onCanceled([&] {
        cancelThread = QThread::currentThread();
        return QCborValue(QStringLiteral("canceled"));
    });
    // Releases the worker; its copy of the result is destroyed unanswered when the thread ends.
    callReturned.set_value();
    worker.join();
    EXPECT_EQ(await(future), QCborValue(QStringLiteral("canceled")));
    EXPECT_EQ(cancelThread, QCoreApplication::instance()->thread());
}

TEST_F(ChannelTest, MalformedMessagesGiveErrorsOnBothSides)
{
    channel.setMethodCallHandler([](const MethodCall &, MethodResult result) { result.success(); });
    EXPECT_TRUE(messenger.hasMessageHandler(channel.name()));
    // Bytes that are not a well-formed method call; the receiving side still sends back a
    // non-empty reply.
    const QByteArray reply = await(messenger.send(channel.name(), QByteArrayLiteral("\xff\x00")));
    EXPECT_FALSE(reply.isEmpty());

    // A raw handler whose reply does not decode, so the calling channel fails its future.
    messenger.setMessageHandler(QStringLiteral("test/raw"), [](const QByteArray &, engine::BinaryReply reply) {
        reply(QByteArrayLiteral("garbage"));
    });
    const MethodChannel raw(&messenger, QStringLiteral("test/raw"));
    EXPECT_THROW(await(raw.invokeMethod(QStringLiteral("x"))), engine::PlatformException);
}

} // namespace
