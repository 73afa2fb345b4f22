#include "tests/support/plugin_test_bed.h"

#include "app/platform/package_info.h"
#include "app/platform/path_provider.h"
#include "app/platform/url_launcher.h"

#include "protocol/channels.h"

#include <QCborArray>
#include <QCborMap>
#include <QFileInfo>

namespace {

using SmallPluginsTest = PluginTestBed;

TEST_F(SmallPluginsTest, PackageInfoGivesTheProjectVersionAndBuildNumber)
{
    const platform::PackageInfo info = await(platform::PackageInfo::fromPlatform());
    EXPECT_EQ(info.version, QStringLiteral(EXPECTED_VERSION));
    EXPECT_EQ(info.buildNumber, QStringLiteral(EXPECTED_BUILD_NUMBER));
}

TEST_F(SmallPluginsTest, DirectoriesAreCreatedWhenAskedFor)
{
    const struct
    {
        QFuture<QString> (*get)();
        const char *under; // the environment variable of its base directory
    } cases[] = {
        {platform::getApplicationSupportDirectory, "XDG_DATA_HOME"},
        {platform::getApplicationCacheDirectory, "XDG_CACHE_HOME"},
        {platform::getTemporaryDirectory, nullptr},
    };
    for (const auto &test : cases) {
        const QString path = await(test.get());
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(QFileInfo(path).isDir());
        if (test.under) {
            EXPECT_TRUE(path.startsWith(qEnvironmentVariable(test.under) + QLatin1Char('/')));
        }
    }
}

TEST_F(SmallPluginsTest, OnlyWellFormedHttpHttpsAndMailtoAddressesCanBeOpened)
{
    const struct
    {
        const char *address;
        bool launchable;
    } cases[] = {
        {"https://example.com/packages/mdi?tab=1#top", true},
        {"http://example.com", true},
        {"HTTPS://Example.com", true},
        {"mailto:someone@example.com?subject=Flutter%20Glyphhound%201.0.0%20macos", true},
        {"mailto:someone@example.com?subject=Hi&body=Text&cc=other@example.com", true},
        {"mailto:someone@example.com?Subject=Hi", true},
        {"mailto:a@b.c?attach=/etc/passwd", false},
        {"mailto:a@b.c?subject=Hi&attachment=%2Fetc%2Fpasswd", false},
        {"mailto:a@b.c?bcc=hidden@example.com", false},
        {"https://", false},
        {"http:///path-only", false},
        {"mailto:", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.com", false},
        {"", false},
        {"http://exa mple.com", false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.address);
        EXPECT_EQ(await(platform::canLaunchUrl(QUrl(QString::fromUtf8(test.address)))), test.launchable);
    }
}

TEST_F(SmallPluginsTest, MalformedUrlArgumentsAreRefused)
{
    const QCborValue cases[] = {
        QCborValue(),
        QCborValue(QStringLiteral("https://example.com")),
        QCborMap{},
        QCborMap{{QStringLiteral("url"), 42}},
        QCborMap{{QStringLiteral("url"), QCborArray{QStringLiteral("https://example.com")}}},
    };
    for (const QLatin1StringView method : {protocol::url_launcher::canLaunch, protocol::url_launcher::launch}) {
        for (const QCborValue &arguments : cases) {
            SCOPED_TRACE(QString(method + QLatin1Char(' ') + arguments.toDiagnosticNotation()).toStdString());
            try {
                await(invoke(protocol::url_launcher::name, method, arguments));
                ADD_FAILURE() << "answered as success";
            } catch (const engine::PlatformException &error) {
                EXPECT_EQ(error.code(), protocol::url_launcher::badArguments);
            }
        }
    }
}

// A stand-in for the plug-ins that answers every call with one reply.
class WrongReplies
{
public:
    explicit WrongReplies(const QCborValue &reply)
    {
        for (const QLatin1StringView channel :
             {protocol::package_info::name, protocol::path_provider::name, protocol::url_launcher::name}) {
            engine::MethodChannel(&m_messenger, channel)
                .setMethodCallHandler(
                    [reply](const engine::MethodCall &, engine::MethodResult result) { result.success(reply); });
        }
        platform::setMessenger(&m_messenger);
    }

private:
    engine::BinaryMessenger m_messenger;
};

TEST_F(SmallPluginsTest, RepliesOfTheWrongTypeFailTheCall)
{
    const auto expectMalformed = [](auto future) {
        try {
            await(future);
            ADD_FAILURE() << "a wrong reply was taken";
        } catch (const engine::PlatformException &error) {
            EXPECT_EQ(error.code(), QStringLiteral("malformed-reply"));
        }
    };
    const QCborValue replies[] = {
        QCborArray{42},
        QCborValue(),
        QCborMap{{QStringLiteral("version"), 1}, {QStringLiteral("buildNumber"), QStringLiteral("1")}},
    };
    for (const QCborValue &reply : replies) {
        SCOPED_TRACE(reply.toDiagnosticNotation().toStdString());
        const WrongReplies plugins(reply);
        expectMalformed(platform::PackageInfo::fromPlatform());
        expectMalformed(platform::getApplicationSupportDirectory());
        expectMalformed(platform::getTemporaryDirectory());
        expectMalformed(platform::getApplicationCacheDirectory());
        expectMalformed(platform::canLaunchUrl(QUrl(QStringLiteral("https://example.com"))));
        platform::setMessenger(nullptr);
    }
}

TEST_F(SmallPluginsTest, WithoutAMessengerCallsFailAsMissingPlugins)
{
    platform::setMessenger(nullptr);
    EXPECT_THROW(await(platform::PackageInfo::fromPlatform()), engine::MissingPluginException);
}

} // namespace
