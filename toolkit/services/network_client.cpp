#include "toolkit/services/network_client.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPointer>
#include <QStandardPaths>

namespace toolkit {

QNetworkAccessManager &networkClient()
{
    static QPointer<QNetworkAccessManager> client;
    if (!client) {
        client = new QNetworkAccessManager(QCoreApplication::instance());
        // Gone while the application object still stands: its connections
        // close through the TLS back end, which asks for the application.
        qAddPostRoutine([] { delete client; });
        auto *cache = new QNetworkDiskCache(client);
        cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                 + QStringLiteral("/network_images"));
        client->setCache(cache);
    }
    return *client;
}

} // namespace toolkit
