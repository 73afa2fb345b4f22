// The network image view: what it shows, and its disk cache.

#include "tests/support/loopback_http_server.h"
#include "tests/support/png_image.h"
#include "tests/support/resident_peak.h"
#include "tests/support/test_application.h"

#include "toolkit/services/bounded_download.h"
#include "toolkit/services/image_load.h"
#include "toolkit/services/network_image.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using testing_support::HttpAnswer;
using testing_support::LoopbackHttpServer;

namespace {

QByteArray redPng(QSize size)
{
    return testing_support::pngOf(size, Qt::red);
}

QColor centreOf(QWidget &view)
{
    return view.grab().toImage().pixelColor(view.width() / 2, view.height() / 2);
}

// What the view shows where it draws nothing: its window's background.
QColor blankOf(QWidget &view)
{
    return view.window()->palette().color(QPalette::Window);
}

class NetworkImageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The cache lives in the user's cache location: a fresh one.
        static QTemporaryDir cacheHome;
        qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
        testing_support::ensureApplication<QApplication>();
    }

    // Shows url in a 40 by 40 view until it shows red, for waitMs at most;
    // what the view then shows at its centre.
    static QColor shownAtCentre(const QString &url, int waitMs)
    {
        QWidget window;
        auto *view = new toolkit::NetworkImage(url, QSize(40, 40), &window);
        window.show();
        static_cast<void>(QTest::qWaitFor([&] { return centreOf(*view) == QColor(Qt::red); }, waitMs));
        return centreOf(*view);
    }

    const QList<std::pair<QByteArray, QByteArray>> pngType = {{"Content-Type", "image/png"}};
    LoopbackHttpServer server;
};

TEST_F(NetworkImageTest, AnImageFetchedOnceIsServedFromTheDiskCacheAtTheNextOpening)
{
    server.answer("/icon.png", {200, redPng(QSize(40, 40)), {{"Content-Type", "image/png"}}});
    for (int opening = 1; opening <= 2; ++opening) {
        toolkit::NetworkImage view(server.url("/icon.png"), QSize(40, 40));
        view.show();
        EXPECT_EQ(view.size(), QSize(40, 40));
        EXPECT_TRUE(QTest::qWaitFor([&] { return centreOf(view) == QColor(Qt::red); }, 5000)) << opening;
    }
    EXPECT_EQ(server.requestCount("/icon.png"), 1);
}

TEST_F(NetworkImageTest, ShowsTheImageCentredAndScaledDownToItsSize)
{
    server.answer("/big.png", {200, redPng(QSize(80, 40)), {{"Content-Type", "image/png"}}});
    QWidget window;
    auto *view = new toolkit::NetworkImage(server.url("/big.png"), QSize(40, 40), &window);
    window.show();
    const QColor blank = blankOf(*view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return centreOf(*view) == QColor(Qt::red); }, 5000));
    // 80 by 40 scaled down to 40 by 20, centred: blank above and below.
    const QImage shown = view->grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 5), blank);
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(20, 35), blank);
}

TEST_F(NetworkImageTest, FetchesOnlyHttpAndHttpsAddressesAndKeepsItsSizeWithoutAnImage)
{
    const QString local = QStringLiteral("file://") + QCoreApplication::applicationFilePath();
    for (const QString &url :
         {local, QStringLiteral("ftp://127.0.0.1/icon.png"), QStringLiteral("not a url"), server.url("/missing.png")}) {
        QWidget window;
        auto *view = new toolkit::NetworkImage(url, QSize(40, 40), &window);
        window.show();
        // The missing image's request reaches the server before the view goes.
        if (url == server.url("/missing.png")) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 10000));
        }
        QTest::qWait(100);
        EXPECT_EQ(view->size(), QSize(40, 40));
        EXPECT_EQ(centreOf(*view), blankOf(*view)) << url.toStdString();
    }
    EXPECT_EQ(server.requests().size(), 1); // the missing image, which the server answered with 404
    EXPECT_FALSE(toolkit::isWebAddress(local));
    EXPECT_TRUE(toolkit::isWebAddress(QStringLiteral("HTTPS://example.com/a.png")));
}

// 40 rows showing one picture of 5000 by 5000 pixels: one fetch, and the
// process holds little more than 40 pictures of 40 by 40, as each row's
// picture is decoded at its size and only once.
TEST_F(NetworkImageTest, FortyViewsOfOneLargePictureFetchItOnceAndHoldItAtTheirSize)
{
    server.answer("/large.png", {200, testing_support::pngOf(QSize(5000, 5000), Qt::red), pngType});
    testing_support::ResidentPeak peak;
    {
        QWidget window;
        QList<toolkit::NetworkImage *> views;
        for (int row = 0; row < 40; ++row) {
            views.append(new toolkit::NetworkImage(server.url("/large.png"), QSize(40, 40), &window));
            views.last()->move(0, row * 40);
        }
        window.resize(40, 40 * 40);
        window.show();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(views.begin(), views.end(),
                                   [](auto *view) { return centreOf(*view) == QColor(Qt::red); });
            },
            20000));
    }
    EXPECT_EQ(server.requestCount("/large.png"), 1);
    EXPECT_FALSE(peak.passed(40 * 40 * 40 * 4 + 6 * 1024 * 1024)) << peak.growthBytes() << " bytes";
}

// A picture of more pixels than the limit is refused from its header and
// the view stays empty, as for a failed image; one at the limit is shown.
TEST_F(NetworkImageTest, APictureOverThePixelLimitIsRefusedAndOneAtItShown)
{
    const int side = int(std::sqrt(double(toolkit::maxImagePixels))); // side * side is within the limit
    struct Case
    {
        QSize size;
        bool shown;
    };
    for (const Case &testCase : {Case{QSize(side, side), true}, Case{QSize(side + 1, side + 1), false}}) {
        const QByteArray path = "/" + QByteArray::number(testCase.size.width()) + ".png";
        server.answer(path, {200, testing_support::pngOf(testCase.size, Qt::red), pngType});
        EXPECT_EQ(shownAtCentre(server.url(QString::fromLatin1(path)), testCase.shown ? 10000 : 3000)
                      == QColor(Qt::red),
                  testCase.shown)
            << testCase.size.width();
    }
}

// A captive portal's page answered for a picture is not kept: the next
// showing asks the server again, and shows the picture once the server
// answers one.
TEST_F(NetworkImageTest, APageAnsweredForAPictureIsNotKeptSoTheNextShowingAsksAgain)
{
    const QString url = server.url("/portal.png");
    server.answer("/portal.png",
                  {200,
                   "<html><body>Sign in</body></html>",
                   {{"Content-Type", "text/html"}, {"Cache-Control", "max-age=86400"}}});
    QWidget blank;
    EXPECT_EQ(shownAtCentre(url, 1500), blankOf(blank));
    EXPECT_EQ(shownAtCentre(url, 1500), blankOf(blank));
    EXPECT_EQ(server.requestCount("/portal.png"), 2);

    server.answer("/portal.png", {200, redPng(QSize(40, 40)), pngType});
    EXPECT_EQ(shownAtCentre(url, 5000), QColor(Qt::red));
    EXPECT_EQ(shownAtCentre(url, 5000), QColor(Qt::red));
    EXPECT_EQ(server.requestCount("/portal.png"), 3); // the picture is kept
}

// An endless picture sent as fast as the loopback allows: the download ends
// at the picture's cap, with the process holding no more than the cap, one
// buffer and a margin for what Qt's network thread holds of the stream.
TEST_F(NetworkImageTest, AnUnthrottledEndlessPictureEndsAtItsCapWithinItsMemory)
{
    server.answer("/endless.png", {200, {}, pngType, HttpAnswer::Body::Unthrottled});
    // The first request of a process sets up the client (TLS, its network
    // thread): not the answer's memory.
    server.answer("/small.png", {200, redPng(QSize(40, 40)), pngType});
    ASSERT_EQ(shownAtCentre(server.url("/small.png"), 5000), QColor(Qt::red));
    const qint64 bound = toolkit::maxImageBytes + toolkit::downloadBufferBytes + 4 * 1024 * 1024;
    testing_support::ResidentPeak peak;
    QWidget window;
    auto *view = new toolkit::NetworkImage(server.url("/endless.png"), QSize(40, 40), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.unthrottledStreamsOpen() == 1; }, 5000));
    // Stops waiting once the bound is passed: the answer never ends by itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.unthrottledStreamsOpen() == 0 || peak.passed(bound); }, 20000));
    EXPECT_FALSE(peak.passed(bound)) << peak.growthBytes() << " bytes";
    EXPECT_EQ(server.unthrottledStreamsOpen(), 0);
    EXPECT_EQ(centreOf(*view), blankOf(*view));
}

} // namespace
