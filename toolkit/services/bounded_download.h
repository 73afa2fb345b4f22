#pragma once

// Reads a web reply's body under a size cap and a deadline that hold however
// fast the server sends. The reply buffers at most downloadBufferBytes ahead
// of the reader (QNetworkReply::setReadBufferSize), so Qt's network thread
// stops reading the socket until the body is taken, and the body is counted
// as it arrives: what one download holds never passes its cap plus that
// buffer. (Without the bound, the network thread fills the reply's buffer as
// fast as the loopback allows, and the GUI thread's progress signals come
// late, or not at all while the data keeps coming.)
//
//     toolkit::readBoundedBody(reply, {std::chrono::seconds(30), 4 * 1024 * 1024},
//                              [reply](const QByteArray &body, const QString &givenUp) {
//                                  reply->deleteLater();
//                                  ...
//                              });

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

class QNetworkReply;

namespace toolkit {

struct DownloadLimits
{
    // The whole exchange, from sending to the last byte of the body.
    std::chrono::milliseconds timeout;
    qint64 maxBodyBytes;
};

// What a reply may hold ahead of its reader.
constexpr qint64 downloadBufferBytes = 64 * 1024;

// The texts that say which limit ended a download.
QString answerTooLarge();
QString requestTimedOut();

// Takes reply's body as it arrives and calls done once, when the reply has
// finished: with the body and givenUp empty, or, when a limit ended the
// download (the reply is then aborted), with what arrived within the cap
// and givenUp saying which limit. A reply that failed otherwise comes with
// givenUp empty and its error set. The reply stays the caller's to delete.
// Call it on the GUI thread, right after sending.
void readBoundedBody(QNetworkReply *reply, const DownloadLimits &limits,
                     std::function<void(const QByteArray &body, const QString &givenUp)> done);

} // namespace toolkit
