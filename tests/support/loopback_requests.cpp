#include "tests/support/loopback_requests.h"

#include "tests/support/loopback_http_server.h"

#include <QHostAddress>
#include <QNetworkProxyFactory>

namespace testing_support {

namespace {

class LoopbackProxyFactory : public QNetworkProxyFactory
{
public:
    explicit LoopbackProxyFactory(quint16 proxyPort)
        : m_proxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxyPort)
    {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        if (host == QLatin1String("localhost") || QHostAddress(host).isLoopback())
            return {QNetworkProxy::NoProxy};
        return {m_proxy};
    }

private:
    QNetworkProxy m_proxy;
};

} // namespace

void keepRequestsOnLoopback()
{
    [[maybe_unused]] static LoopbackHttpServer *const proxy = [] {
        auto *server = new LoopbackHttpServer;
        QNetworkProxyFactory::setApplicationProxyFactory(new LoopbackProxyFactory(QUrl(server->url()).port()));
        return server;
    }();
}

} // namespace testing_support
