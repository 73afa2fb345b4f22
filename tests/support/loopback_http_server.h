#pragma once

// A small HTTP/1.1 server on the loopback interface for tests: it answers
// GET requests by path from a table the test fills, and records what it was
// asked. It runs on the test's event loop; no outside network is used.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace testing_support {

struct HttpAnswer
{
    enum class Body {
        Whole,   // the status, the headers and the whole body, then the end
        Stalled, // the status and headers promise a body that never comes
        Endless, // a body without a length that never ends
    };

    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers; // such as {"Content-Type", "application/json"}
    Body kind = Body::Whole;
};

struct HttpRequestSeen
{
    QByteArray target; // path and query as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
};

class LoopbackHttpServer
{
public:
    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString &path = {}) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + path;
    }

    // Answers every request for path (the target without its query); other
    // paths get 404.
    void answer(const QByteArray &path, HttpAnswer answer) { m_answers.insert(path, std::move(answer)); }

    const QList<HttpRequestSeen> &requests() const { return m_requests; }

    qsizetype requestCount(const QByteArray &path) const
    {
        qsizetype count = 0;
        for (const HttpRequestSeen &request : m_requests)
            count += request.target.split('?').first() == path;
        return count;
    }

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->remove(0, end + 4);
            HttpRequestSeen request;
            request.target = lines.first().split(' ').value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
            }
            m_requests.append(request);
            respond(socket, m_answers.value(request.target.split('?').first(), HttpAnswer{404, "not found", {}, {}}));
        });
    }

    static void respond(QTcpSocket *socket, const HttpAnswer &answer)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nConnection: close\r\n";
        for (const auto &[name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        switch (answer.kind) {
        case HttpAnswer::Body::Whole:
            socket->write(head + "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n"
                          + answer.body);
            socket->disconnectFromHost();
            return;
        case HttpAnswer::Body::Stalled:
            socket->write(head + "Content-Length: 100\r\n\r\n");
            return;
        case HttpAnswer::Body::Endless: {
            socket->write(head + "\r\n");
            auto *feeder = new QTimer(socket);
            QObject::connect(feeder, &QTimer::timeout, socket, [socket] { socket->write(QByteArray(64 * 1024, ' ')); });
            feeder->start(1);
            return;
        }
        }
    }

    QTcpServer m_server;
    QHash<QByteArray, HttpAnswer> m_answers;
    QList<HttpRequestSeen> m_requests;
};

} // namespace testing_support
