#include "tests/support/plugin_test_bed.h"

#include "app/platform/package_info.h"
#include "app/platform/path_provider.h"
#include "app/platform/url_launcher.h"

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

TEST_F(SmallPluginsTest, WithoutAMessengerCallsFailAsMissingPlugins)
{
    platform::setMessenger(nullptr);
    EXPECT_THROW(await(platform::PackageInfo::fromPlatform()), engine::MissingPluginException);
}

} // namespace
