#include "toolkit/services/bounded_download.h"

#include <QNetworkReply>
#include <QTimer>

#include <memory>

namespace toolkit {

QString answerTooLarge()
{
    return QStringLiteral("the answer is too large");
}

QString requestTimedOut()
{
    return QStringLiteral("the request timed out");
}

void readBoundedBody(QNetworkReply *reply, const DownloadLimits &limits,
                     std::function<void(const QByteArray &body, const QString &givenUp)> done)
{
    struct Reading
    {
        QByteArray body;
        QString givenUp;
    };
    auto reading = std::make_shared<Reading>();
    // Aborting finishes the reply at once, so the reason is set first.
    const auto giveUp = [reply, reading](const QString &reason) {
        if (!reading->givenUp.isEmpty())
            return;
        reading->givenUp = reason;
        reply->abort();
    };
    const auto takeArrived = [reply, reading, giveUp, maxBody = limits.maxBodyBytes] {
        if (!reading->givenUp.isEmpty())
            return;
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > maxBody) {
            giveUp(answerTooLarge());
            return;
        }
        while (reply->bytesAvailable() > 0) {
            if (reading->body.size() + reply->bytesAvailable() > maxBody) {
                giveUp(answerTooLarge());
                return;
            }
            reading->body += reply->read(reply->bytesAvailable());
        }
    };

    // Room for the whole cap at once: a body that grew by steps would stand
    // in memory twice at each step. Pages are taken only as bytes arrive.
    reading->body.reserve(limits.maxBodyBytes);
    reply->setReadBufferSize(downloadBufferBytes);
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [giveUp] { giveUp(requestTimedOut()); });
    deadline->start(limits.timeout);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, takeArrived);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reading, takeArrived, done = std::move(done)] {
        takeArrived();
        done(reading->body, reading->givenUp);
    });
}

} // namespace toolkit
