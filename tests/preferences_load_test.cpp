// The loading of the preference store, once per process: this program's one
// test makes the process's first loads.

#include "tests/support/console_lines.h"
#include "tests/support/plugin_test_bed.h"

#include "app/platform/shared_preferences.h"
#include "protocol/channels.h"

#include <QCborArray>
#include <QCborMap>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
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

    {
        // A reply that is not a map of preferences fails the load clearly.
        engine::BinaryMessenger wrongReplies;
        const QCborValue replies[] = {QCborArray{42}, QCborMap{{1, true}}};
        for (const QCborValue &reply : replies) {
            SCOPED_TRACE(reply.toDiagnosticNotation().toStdString());
            engine::MethodChannel(&wrongReplies, protocol::name)
                .setMethodCallHandler(
                    [reply](const engine::MethodCall &, const engine::MethodResult &result) { result.success(reply); });
            platform::setMessenger(&wrongReplies);
            try {
                await(SharedPreferences::getInstance());
                ADD_FAILURE() << "the reply was taken for preferences";
            } catch (const std::runtime_error &error) {
                EXPECT_STREQ(error.what(),
                             "the preferences plug-in answered getAll with something other than a map of preferences");
            }
        }
        restartPlugins();
    }

    // A file edited by hand, with values of other types than their keys'.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/shared_preferences.json");
    const QByteArray edited = R"({"isDark": true, "favorites": null, "maxSearchResults": true})";
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(edited);
    }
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
    // Values of another type read as unset, each reported once, and the file
    // stays as the user left it.
    ConsoleLines console;
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(seen[0]->getString(QStringLiteral("favorites")), std::nullopt);
        EXPECT_EQ(seen[0]->getInt(QStringLiteral("maxSearchResults")), std::nullopt);
    }
    EXPECT_EQ(console.lines(),
              QStringList({R"(the preference "favorites" is not a text and reads as unset)",
                           R"(the preference "maxSearchResults" is not an integer and reads as unset)"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), edited);
    // Once loaded, the store is handed out at once.
    const QFuture<SharedPreferences *> later = SharedPreferences::getInstance();
    EXPECT_TRUE(later.isFinished());
    EXPECT_EQ(later.result(), seen[0]);
}

} // namespace
