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

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

struct HttpAnswer
{
    enum class Body {
        Whole,   // the status, the headers and the whole body, then the end
        Stalled, // the status and headers promise a body that never comes
        Endless, // a body without a length that never ends, 64 KB a millisecond
        // A body without a length that never ends, sent as fast as the
        // loopback takes it by a thread of its own, whatever the test's
        // event loop is doing.
        Unthrottled,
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

    ~LoopbackHttpServer()
    {
        for (const std::unique_ptr<Stream> &stream : m_streams)
            ::shutdown(stream->socket, SHUT_RDWR);
        for (const std::unique_ptr<Stream> &stream : m_streams) {
            stream->sender.join();
            ::close(stream->socket);
        }
    }

    const QList<HttpRequestSeen> &requests() const { return m_requests; }

    // How many unthrottled bodies are still being sent: one ends when the
    // client closes its connection.
    int unthrottledStreamsOpen() const { return m_streamsOpen; }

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

    static QByteArray headOf(const HttpAnswer &answer)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nConnection: close\r\n";
        for (const auto &[name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        return head;
    }

    struct Stream
    {
        int socket; // a duplicate of the connection's, the sender's own
        std::thread sender;
    };

    // Sends the head and then spaces on a duplicate of the connection's
    // socket until the client closes it.
    void stream(QTcpSocket *socket, const QByteArray &statusAndHeaders)
    {
        const int duplicate = ::dup(static_cast<int>(socket->socketDescriptor()));
        const QByteArray head = statusAndHeaders + "\r\n";
        ++m_streamsOpen;
        m_streams.push_back(std::make_unique<Stream>(Stream{duplicate, std::thread([this, duplicate, head] {
                                                                const QByteArray chunk(256 * 1024, ' ');
                                                                bool open = sendAll(duplicate, head);
                                                                while (open)
                                                                    open = sendAll(duplicate, chunk);
                                                                --m_streamsOpen;
                                                            })}));
    }

    // Sends bytes on a socket that Qt made non-blocking, waiting while its
    // buffer is full; false once the connection is closed.
    static bool sendAll(int socket, const QByteArray &bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t written = ::send(socket, bytes.constData() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (written > 0) {
                sent += written;
                continue;
            }
            if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                pollfd writable{socket, POLLOUT, 0};
                ::poll(&writable, 1, 100);
                continue;
            }
            return false;
        }
        return true;
    }

    void respond(QTcpSocket *socket, const HttpAnswer &answer)
    {
        const QByteArray head = headOf(answer);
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
        case HttpAnswer::Body::Unthrottled:
            stream(socket, head);
            return;
        }
    }

    QTcpServer m_server;
    QHash<QByteArray, HttpAnswer> m_answers;
    QList<HttpRequestSeen> m_requests;
    std::vector<std::unique_ptr<Stream>> m_streams;
    std::atomic<int> m_streamsOpen = 0;
};

} // namespace testing_support
