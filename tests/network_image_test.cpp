// The network image view: what it shows, and its disk cache.

#include "tests/support/loopback_http_server.h"
#include "tests/support/png_image.h"
#include "tests/support/test_application.h"

#include "toolkit/services/network_image.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace
