// The services that talk to the maker's server: JSON over HTTP, the version
// check with its update notice, and the list of the maker's other
// applications; all against a loopback server.

#include "tests/support/console_lines.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/plugin_test_bed.h"
#include "tests/support/resident_peak.h"

#include "app/model/other_app.h"
#include "app/model/settings.h"
#include "app/platform/shared_preferences.h"
#include "app/ui/update_notice.h"
#include "app/util/build_settings.h"
#include "app/util/networkutil.h"
#include "protocol/channels.h"
#include "toolkit/services/bounded_download.h"

#include <QCborMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using app::Settings;
using testing_support::HttpAnswer;
using testing_support::LoopbackHttpServer;

namespace {

namespace channels = protocol;

const QList<std::pair<QByteArray, QByteArray>> jsonType = {{"Content-Type", "application/json"}};

// The failure message of a future, or "" when it succeeds.
template<typename T>
std::string failureOf(QFuture<T> future)
{
    // await rethrows the failure a future holds, so the caught exception's what() text is the
    // failure message; a future that succeeds falls through to the empty std::string.
    try {
        await(future);
    } catch (const std::exception &error) {
        return error.what();
    }
    return {};
}

// Built on PluginTestBed, so every test starts in a fresh temporary home with the plug-ins
// registered on a new messenger, and with its own loopback server.
class NetworkServicesTest : public PluginTestBed
{
protected:
    // The base constructor has already registered the plug-ins, so these two handlers are
    // installed on that messenger afterwards.
    NetworkServicesTest()
    {
        // The running version and the URL opener are the test's own.
        engine::MethodChannel(messenger(), channels::package_info::name)
            .setMethodCallHandler([this](const engine::MethodCall &, engine::MethodResult result) {
                // runningVersion is read at each call, not when the handler is installed, so the
                // version check sees whatever value the fixture holds at that moment.
                result.success(QCborMap{{channels::package_info::version, runningVersion},
                                        {channels::package_info::buildNumber, QStringLiteral("17")}});
            });
        engine::MethodChannel(messenger(), channels::url_launcher::name)
            .setMethodCallHandler([this](const engine::MethodCall &call, engine::MethodResult result) {
                // Only the launch method is recorded in launched; every call on this channel is
                // answered with true.
                const QString url = call.arguments.toMap().value(channels::url_launcher::url).toString();
                if (call.method == channels::url_launcher::launch)
                    launched.append(url);
                result.success(true);
            });
        // The stored "otherApps" text is removed for each test, so loadOtherApps starts from its
        // built-in list, which TheStoredListIsShownWhenValidElseTheBuiltInOne counts on.
        await(Settings::loadSettings());
        auto *store = await(platform::SharedPreferences::getInstance());
        await(store->remove(QStringLiteral("otherApps")));
    }

    // Registers the answer for path, then awaits the JSON request. A failure is rethrown through
    // await, so cases that expect a failure call failureOf instead of this helper.
    QJsonValue get(const QByteArray &path, HttpAnswer answer, const app::HttpLimits &limits = {})
    {
        server.answer(path, std::move(answer));
        return await(app::httpGetJson(server.url(QString::fromLatin1(path)), limits));
    }

    LoopbackHttpServer server;
    // The version that server answers are compared against: "1.2.10" is newer, while "1.2.3" and
    // "1.0.999" are not.
    QString runningVersion = QStringLiteral("1.2.3");
    // Every address passed to the url_launcher channel's launch method, in order.
    QStringList launched;
};

TEST_F(NetworkServicesTest, HttpGetJsonReadsAnyJsonValueOfA200Answer)
{
    // Any JSON value is accepted, whether object, number or string, and a missing Content-Type
    // still parses.
    EXPECT_EQ(get("/object", {200, R"({"version":"1.0"})", jsonType}).toObject().value("version"), "1.0");
    EXPECT_EQ(get("/number", {200, "42", jsonType}), QJsonValue(42));
    EXPECT_EQ(get("/text", {200, R"("hi")", {}}), QJsonValue("hi"));
    // Redirects are followed, up to five.
    for (int hop = 1; hop <= 5; ++hop)
        server.answer("/hop" + QByteArray::number(hop),
                      {302, {}, {{"Location", "/hop" + QByteArray::number(hop + 1)}}});
    // /hop1 through /hop5 each redirect once, so five redirects reach this answer; the /loop case
    // below fails because it needs more than five.
    server.answer("/hop6", {200, "[1]", jsonType});
    EXPECT_EQ(await(app::httpGetJson(server.url("/hop1"))), QJsonValue(QJsonArray{1}));
}

TEST_F(NetworkServicesTest, HttpGetJsonFailsForEveryStatusButTwoHundredAndForBadBodies)
{
    struct Case
    {
        QByteArray path;
        HttpAnswer answer;
        std::string failure;
    };
    // The message text tells the failures apart: any status other than 200, including 204 and 404
    // with a body, gives "http failed"; a body that is not a single JSON value gives a parse
    // failure; and bytes that do not match the charset give a decoding failure.
    const QList<Case> cases = {
        {"/missing", {404, R"({"a":1})", jsonType}, "http failed"},
        {"/empty", {204, {}, {}}, "http failed"},
        {"/broken", {500, "{}", jsonType}, "http failed"},
        {"/loop", {302, {}, {{"Location", "/loop"}}}, "http failed"}, // more than five redirects
        {"/prose", {200, "not json", {}}, "the answer is not JSON"},
        {"/two", {200, "1,2", {}}, "the answer is not JSON"},
        {"/badutf8", {200, "\"\xff\"", jsonType}, "malformed UTF-8 in the answer"},
        {"/ascii",
         {200, "\"\xe9\"", {{"Content-Type", "application/json; charset=US-ASCII"}}},
         "a byte outside US-ASCII in the answer"},
    };
    for (const Case &testCase : cases) {
        server.answer(testCase.path, testCase.answer);
        EXPECT_EQ(failureOf(app::httpGetJson(server.url(QString::fromLatin1(testCase.path)))), testCase.failure)
            << testCase.path.constData();
    }
    // A file address is refused as malformed, and the address itself appears in the message.
    EXPECT_EQ(failureOf(app::httpGetJson(QStringLiteral("file:///etc/passwd"))),
              "malformed address: file:///etc/passwd");
}

TEST_F(NetworkServicesTest, HttpGetJsonDecodesByCharsetAndUtf8WhenNoneIsNamed)
{
    // The bytes C3 A9 are é in UTF-8, quoted so the body is one JSON string.
    const QByteArray eAcuteUtf8 = "\"\xc3\xa9\"";
    EXPECT_EQ(get("/none", {200, eAcuteUtf8, {}}), QJsonValue(QStringLiteral("\u00e9")));
    EXPECT_EQ(get("/json", {200, eAcuteUtf8, jsonType}), QJsonValue(QStringLiteral("\u00e9")));
    // A quoted charset value is accepted.
    EXPECT_EQ(get("/utf8", {200, eAcuteUtf8, {{"Content-Type", "application/json; charset=\"UTF-8\""}}}),
              QJsonValue(QStringLiteral("\u00e9")));
    // The parameter name is matched regardless of case, and the single byte E9 is é in ISO-8859-1.
    EXPECT_EQ(get("/latin1", {200, "\"\xe9\"", {{"Content-Type", "text/plain; Charset=ISO-8859-1"}}}),
              QJsonValue(QStringLiteral("\u00e9")));
    // Here koi8-r is not decoded as KOI8-R: each of the two bytes C3 and A9 comes out as its own
    // character, U+00C3 and U+00A9.
    EXPECT_EQ(get("/other", {200, eAcuteUtf8, {{"Content-Type", "text/plain; charset=koi8-r"}}}),
              QJsonValue(QStringLiteral("\u00c3\u00a9")));
}

// The web client that the image views share keeps a disk cache and cookies;
// a JSON request asks the server every time and sends no cookie it was given.
TEST_F(NetworkServicesTest, HttpGetJsonAsksTheServerEachTimeWithoutCookies)
{
    // The answer invites both caching, through max-age=3600, and a cookie, so the test below shows
    // that neither is used.
    const HttpAnswer cacheable{
        200, "[1]", {{"Content-Type", "application/json"}, {"Cache-Control", "max-age=3600"}, {"Set-Cookie", "id=1"}}};
    EXPECT_EQ(get("/fresh", cacheable), QJsonValue(QJsonArray{1}));
    EXPECT_EQ(get("/fresh", cacheable), QJsonValue(QJsonArray{1}));
    // Two requests reach the server despite the hour-long max-age, so nothing was served from a
    // cache.
    ASSERT_EQ(server.requestCount("/fresh"), 2);
    // Header names are compared in lower case, so a Cookie header in any spelling fails the test.
    for (const auto &[name, value] : server.requests().last().headers)
        EXPECT_NE(name.toLower(), "cookie") << value.constData();
}

TEST_F(NetworkServicesTest, HttpGetJsonGivesUpOnStalledAndEndlessAnswers)
{
    server.answer("/stalled", {200, {}, jsonType, HttpAnswer::Body::Stalled});
    server.answer("/endless", {200, {}, jsonType, HttpAnswer::Body::Endless});
    // The stalled body never arrives, so the 300 ms timeout ends the request.
    EXPECT_EQ(failureOf(app::httpGetJson(server.url("/stalled"), {std::chrono::milliseconds(300)})),
              "the request timed out");
    // The endless body passes its 256 KB cap well before the 8 s timeout, so the size failure is
    // reported rather than the timeout.
    EXPECT_EQ(failureOf(app::httpGetJson(server.url("/endless"), {std::chrono::seconds(8), 256 * 1024})),
              "the answer is too large");
}

// An endless answer sent as fast as the loopback allows: the request ends at
// its cap, for the version check's default limits as for a small cap, with
// the process holding no more than the cap, one buffer and a margin for what
// Qt's network thread holds of the stream.
TEST_F(NetworkServicesTest, AnUnthrottledEndlessAnswerEndsAtItsCapWithinItsMemory)
{
    struct Case
    {
        const char *name;
        qint64 cap;
        std::function<QFuture<void>()> request;
    };
    // The notice outlives both cases, because the first request lambda captures it by reference.
    app::UpdateNotice notice;
    // checkMacVersion asks this path under the base URL it is given, as the target check in the
    // next test confirms.
    server.answer("/flutterglyphhound/version.php", {200, {}, jsonType, HttpAnswer::Body::Unthrottled});
    server.answer("/endless", {200, {}, jsonType, HttpAnswer::Body::Unthrottled});
    const QList<Case> cases = {
        {"version check", app::HttpLimits().maxBodyBytes,
         [&] {
             return app::checkMacVersion(notice, server.url());
         }},
        {"256 KB cap", 256 * 1024,
         [this] {
             // .then drops the JSON value so both cases have the same QFuture<void> type.
             return app::httpGetJson(server.url("/endless"), {std::chrono::seconds(30), 256 * 1024})
                 .then([](QJsonValue) {});
         }},
    };
    // The first request of a process sets up the client (TLS, its network
    // thread): not the answer's memory.
    EXPECT_EQ(get("/small", {200, "[]", jsonType}), QJsonValue(QJsonArray{}));
    // Head room for memory that belongs neither to the cap nor to the buffer.
    constexpr qint64 margin = 4 * 1024 * 1024;
    for (const Case &testCase : cases) {
        // For the 256 KB case the bound is 262144 bytes plus downloadBufferBytes plus 4194304
        // bytes.
        const qint64 bound = testCase.cap + toolkit::downloadBufferBytes + margin;
        // The peak is measured from here on, so the client setup done by the /small request is not
        // counted.
        testing_support::ResidentPeak peak;
        QFuture<void> request = testCase.request();
        // Stops waiting once the bound is passed: the answer never ends by itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return request.isFinished() || peak.passed(bound); }, 20000));
        EXPECT_FALSE(peak.passed(bound)) << testCase.name << ": " << peak.growthBytes() << " bytes";
        // An ASSERT, so a request still running ends the test here rather than being awaited by
        // failureOf on the next line.
        ASSERT_TRUE(request.isFinished()) << testCase.name;
        EXPECT_EQ(failureOf(request), "the answer is too large") << testCase.name;
    }
}

TEST_F(NetworkServicesTest, VersionsCompareAsNumbersPartByPart)
{
    struct Case
    {
        const char *server;
        const char *running;
        bool newer;
    };
    const Case cases[] = {
        {"1.2.10", "1.2.3", true},     {"1.2.3", "1.2.3", false},      {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", false},       {"1.10", "1.2.3", true},        {"2", "1.2.3", true},
        {"1.0.1000", "1.0.999", true}, {"1.0.999", "1.0.1000", false}, {"1.2.2", "1.2.3", false},
        {"1.02", "1.2", false},        {"1.2.1", "1.2", true},         {"", "0", false},
        {"1.3-beta", "1.2.9", true},
    };
    for (const Case &testCase : cases) {
        // Both sides are turned into comparable strings and compared with >. For example, "1.2.10"
        // is newer than "1.2.3", "1.02" equals "1.2", "1.2" equals "1.2.0", and "1.3-beta" is
        // newer than "1.2.9".
        const QString server = app::versionToComparableString(QString::fromLatin1(testCase.server));
        const QString running = app::versionToComparableString(QString::fromLatin1(testCase.running));
        EXPECT_EQ(server > running, testCase.newer) << testCase.server << " against " << testCase.running;
    }
}

TEST_F(NetworkServicesTest, VersionCheckSetsTheNoticeOnlyForAWholeDocumentOfANewerVersion)
{
    struct Case
    {
        HttpAnswer answer;
        std::string failure;
        bool hasUpdate;
        std::optional<QString> url;
    };
    // Only a well-formed object whose version is newer than 1.2.3 sets the notice. A null url
    // counts as absent, unknown keys are ignored, and a url that is not a string fails the whole
    // document.
    const QList<Case> cases = {
        {{200, R"({"version":"1.2.10","url":"https://example.com/dl","x":1})", jsonType},
         "",
         true,
         QStringLiteral("https://example.com/dl")},
        {{200, R"({"version":"1.2.10"})", jsonType}, "", true, std::nullopt},
        {{200, R"({"version":"1.2.10","url":null})", jsonType}, "", true, std::nullopt},
        {{200, R"({"version":"1.2.3","url":"https://example.com/dl"})", jsonType}, "", false, std::nullopt},
        {{200, R"({"version":"1.0.999"})", jsonType}, "", false, std::nullopt},
        {{404, R"({"version":"9"})", jsonType}, "http failed", false, std::nullopt},
        {{200, "<html>", {}}, "the answer is not JSON", false, std::nullopt},
        {{200, R"({"url":"https://example.com/dl"})", jsonType},
         "version document: \"version\" is not a text",
         false,
         std::nullopt},
        {{200, R"({"version":9})", jsonType}, "version document: \"version\" is not a text", false, std::nullopt},
        {{200, R"(["9"])", jsonType}, "version document: not an object", false, std::nullopt},
        {{200, R"({"version":"9","url":7})", jsonType}, "version document: \"url\" is not a text", false, std::nullopt},
    };
    for (const Case &testCase : cases) {
        server.answer("/flutterglyphhound/version.php", testCase.answer);
        // A fresh notice for each case, whose listener counts notifications: exactly one when an
        // update is found and none otherwise.
        app::UpdateNotice notice;
        int notified = 0;
        notice.addListener([&] { ++notified; });
        EXPECT_EQ(failureOf(app::checkMacVersion(notice, server.url())), testCase.failure)
            << testCase.answer.body.constData();
        EXPECT_EQ(notice.hasUpdate(), testCase.hasUpdate) << testCase.answer.body.constData();
        EXPECT_EQ(notified, testCase.hasUpdate ? 1 : 0);
        EXPECT_EQ(notice.updateVersion(),
                  testCase.hasUpdate ? std::optional<QString>(QStringLiteral("1.2.10")) : std::nullopt);
        EXPECT_EQ(notice.updateUrl(), testCase.url);
    }
    // The version check requested this path on the server.
    EXPECT_EQ(server.requests().last().target, "/flutterglyphhound/version.php");
}

TEST_F(NetworkServicesTest, TheBannerTapOpensOnlyAWebDownloadAddress)
{
    // Captures the console output, so the line below can check that each of the three calls
    // printed "download".
    ConsoleLines console;
    app::UpdateNotice web;
    web.setUpdate(QStringLiteral("2.0"), QStringLiteral("https://example.com/dl?a=1"));
    await(app::openUpdateDownload(web));
    EXPECT_EQ(launched, QStringList{"https://example.com/dl?a=1"});

    app::UpdateNotice local;
    local.setUpdate(QStringLiteral("2.0"), QStringLiteral("file:///home/user/run.sh"));
    // The file address is not launched, yet the future succeeds: await throws nothing here.
    await(app::openUpdateDownload(local));

    app::UpdateNotice noAddress;
    noAddress.setUpdate(QStringLiteral("2.0"), std::nullopt);
    // Only a notice without an address fails.
    EXPECT_EQ(failureOf(app::openUpdateDownload(noAddress)), "the update notice holds no download address");

    EXPECT_EQ(launched, QStringList{"https://example.com/dl?a=1"});
    EXPECT_EQ(console.lines(), QStringList({"download", "download", "download"}));
}

TEST_F(NetworkServicesTest, OtherAppRecordsAreReadOnlyFromListsOfTextsOrNull)
{
    // Wrapping the text in brackets and taking the first element lets a bare null or a JSON string
    // be read as one value.
    const auto read = [](const char *json) {
        return app::otherAppsFromJson(QJsonDocument::fromJson(QByteArray("[") + json + "]").array().first());
    };
    // Unknown keys such as "more" are ignored, null and missing fields become nullopt, and an
    // empty record {} is still a record.
    const auto apps = read(
        R"([{"title":"A","desc":null,"image":"https://e.com/a.png","flutter":"ios","more":[1]},{}])");
    ASSERT_TRUE(apps);
    ASSERT_EQ(apps->size(), 2);
    EXPECT_EQ(apps->at(0).title, "A");
    EXPECT_EQ(apps->at(0).description, std::nullopt);
    EXPECT_EQ(apps->at(0).imageUrl, "https://e.com/a.png");
    EXPECT_EQ(apps->at(0).iosStoreUrl, std::nullopt);
    EXPECT_EQ(apps->at(0).androidStoreUrl, std::nullopt);
    EXPECT_EQ(apps->at(0).flutterPlatforms, "ios");
    EXPECT_EQ(read("[]"), QList<app::OtherApp>{});

    // Non-lists, lists holding non-records, fields that are not strings, and a JSON string that
    // merely contains "[]" are all refused.
    for (const char *bad : {"null", R"({"title":"A"})", "[1]", R"([{"title":3}])", R"([{"ios_url":true}])", "\"[]\""})
        EXPECT_FALSE(read(bad)) << bad;
}

TEST_F(NetworkServicesTest, TheStoredListIsShownWhenValidElseTheBuiltInOne)
{
    // Read while nothing is stored, because the constructor removed "otherApps", so this is the
    // built-in list's first title.
    const QString builtInTitle = app::loadOtherApps().value(0).title.value();
    EXPECT_EQ(app::loadOtherApps().size(), 1);

    Settings::setOtherApps(QStringLiteral(R"([{"title":"Stored"},{"title":"Second"}])"));
    EXPECT_EQ(app::loadOtherApps().size(), 2);
    EXPECT_EQ(app::loadOtherApps().value(0).title, "Stored");

    // Each invalid stored text, whether unparsable, not a list, or holding bad records, falls back
    // to the single built-in entry.
    for (const char *bad : {"not json", "{}", "[1]", R"([{"title":1}])", "null"}) {
        Settings::setOtherApps(QString::fromLatin1(bad));
        const auto shown = app::loadOtherApps();
        ASSERT_EQ(shown.size(), 1) << bad;
        EXPECT_EQ(shown.first().title, builtInTitle) << bad;
    }
}

TEST_F(NetworkServicesTest, TheServersListIsAskedWithEncodedValuesAndStoredWhenValid)
{
    server.answer("/otherapps/info.php", {200, R"([{"title":"One","extra":{"k":1}}])", jsonType});
    // The version "2.1 &x=1" is percent-encoded to 2.1%20%26x%3D1, so it cannot add a query
    // parameter of its own.
    const auto apps = await(app::loadOtherAppsFromServer(QStringLiteral("2.1 &x=1"), server.url()));
    EXPECT_EQ(server.requests().last().target, "/otherapps/info.php?app=gzh&o=m&v=2.1%20%26x%3D1");
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps.first().title, "One");
    // The stored text is the record serialized again: its keys come out sorted, and the unknown
    // "extra" field is kept.
    EXPECT_EQ(Settings::otherApps(), R"([{"extra":{"k":1},"title":"One"}])");

    server.answer("/otherapps/info.php", {200, "[]", jsonType});
    EXPECT_TRUE(await(app::loadOtherAppsFromServer(QStringLiteral("2.1"), server.url())).isEmpty());
    // A valid empty list is stored as "[]", replacing the earlier list.
    EXPECT_EQ(Settings::otherApps(), "[]");

    // Failures store nothing.
    server.answer("/otherapps/info.php", {200, R"([{"title":5}])", jsonType});
    // Records that fail to parse are refused with this message.
    EXPECT_EQ(failureOf(app::loadOtherAppsFromServer(QStringLiteral("2.1"), server.url())),
              "other apps: the answer is not a list of records");
    server.answer("/otherapps/info.php", {500, R"([{"title":"X"}])", jsonType});
    EXPECT_EQ(failureOf(app::loadOtherAppsFromServer(QStringLiteral("2.1"), server.url())), "http failed");
    // Still "[]": neither the refused list nor the 500 answer overwrote what was stored.
    EXPECT_EQ(Settings::otherApps(), "[]");
}

TEST_F(NetworkServicesTest, TheMailLinkEncodesItsSubject)
{
    const QString prefix = QStringLiteral("mailto:") + app::developerMailAddress() + QStringLiteral("?subject=");
    EXPECT_EQ(app::developerMailLink(QStringLiteral("2.1.0")), prefix + "Flutter%20Glyphhound%202.1.0%20macos");
    // An empty version leaves two adjacent spaces, giving %20%20.
    EXPECT_EQ(app::developerMailLink(QString()), prefix + "Flutter%20Glyphhound%20%20macos");
    // The characters &, = and @ are encoded, so the version cannot add mailto fields such as cc.
    EXPECT_EQ(app::developerMailLink(QStringLiteral("1&cc=x@y")),
              prefix + "Flutter%20Glyphhound%201%26cc%3Dx%40y%20macos");
}

} // namespace
