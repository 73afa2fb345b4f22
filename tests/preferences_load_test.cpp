// The loading of the preference store, once per process: this program's one
// test makes the process's first loads.

#include "tests/support/plugin_test_bed.h"

#include "app/platform/shared_preferences.h"
#include "protocol/channels.h"

#include <QCborMap>
#include <QTest>

namespace {

namespace protocol = ::protocol::shared_preferences;
using platform::SharedPreferences;

class PreferencesLoadTest : public PluginTestBed
{};

TEST_F(PreferencesLoadTest, EveryCallerDuringALoadGetsItsOutcomeAndOnlyASuccessIsKept)
{
    {
        // Both callers of a load that fails see the failure.
        engine::BinaryMessenger withoutPlugins;
        platform::setMessenger(&withoutPlugins);
        int failures = 0;
        const auto countFailure = [&failures](QFuture<SharedPreferences *> load) {
            return load.then([](SharedPreferences *) {}).onFailed([&failures](const engine::MissingPluginException &) {
                ++failures;
            });
        };
        const QFuture<void> callers[] = {countFailure(SharedPreferences::getInstance()),
                                         countFailure(SharedPreferences::getInstance())};
        for (const QFuture<void> &caller : callers)
            await(caller);
        EXPECT_EQ(failures, 2);
        restartPlugins();
    }
    {
        // The callers of a load whose reply never comes end canceled.
        engine::BinaryMessenger droppingReplies;
        droppingReplies.setMessageHandler(protocol::name, [](const QByteArray &, engine::BinaryReply) {});
        platform::setMessenger(&droppingReplies);
        const QFuture<SharedPreferences *> callers[] = {SharedPreferences::getInstance(),
                                                        SharedPreferences::getInstance()};
        for (const QFuture<SharedPreferences *> &caller : callers) {
            EXPECT_TRUE(QTest::qWaitFor([&caller] { return caller.isFinished(); }, 10000));
            EXPECT_TRUE(caller.isCanceled());
        }
        restartPlugins();
    }

    await(invoke(protocol::name, protocol::set,
                 QCborMap{{protocol::key, QStringLiteral("isDark")}, {protocol::value, true}}));
    // Both callers of the next load get the one store, read from the platform.
    SharedPreferences *seen[2] = {};
    const QFuture<void> callers[] = {
        SharedPreferences::getInstance().then([&seen](SharedPreferences *store) { seen[0] = store; }),
        SharedPreferences::getInstance().then([&seen](SharedPreferences *store) { seen[1] = store; }),
    };
    for (const QFuture<void> &caller : callers)
        await(caller);
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[0]->getBool(QStringLiteral("isDark")), true);
    // Once loaded, the store is handed out at once.
    const QFuture<SharedPreferences *> later = SharedPreferences::getInstance();
    EXPECT_TRUE(later.isFinished());
    EXPECT_EQ(later.result(), seen[0]);
}

} // namespace
