/*
 * Installs, once per process, a proxy factory that sends loopback hosts direct and all others to a
 * LoopbackHttpServer used as HTTP proxy, which has no answers set and so returns 404.
 */
#include "tests/support/loopback_requests.h"

#include "tests/support/loopback_http_server.h"

#include <QCoreApplication>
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
        // QHostAddress cannot parse the name "localhost", so it is matched by name.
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
    static LoopbackHttpServer *proxy = nullptr;
    if (proxy)
        return;
    proxy = new LoopbackHttpServer;
    QNetworkProxyFactory::setApplicationProxyFactory(new LoopbackProxyFactory(QUrl(proxy->url()).port()));
    // The proxy goes with the application, not left to the leak check at exit.
    qAddPostRoutine([] {
        // Runs when the application object goes; the reset lets a later call build a new proxy.
        delete proxy;
        proxy = nullptr;
    });
}

} // namespace testing_support
