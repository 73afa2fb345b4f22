#pragma once

// JSON over HTTP: one GET whose answer, with status 200, is decoded as JSON.
// Everything runs on the GUI thread's event loop; the caller is never
// blocked, and the returned future completes on the GUI thread.

#include <QFuture>
#include <QJsonValue>
#include <QString>

#include <chrono>

namespace app {

// Bounds on one request, so that a stalled or endless answer cannot hold a
// request or memory for ever; they hold however fast the server sends
// (toolkit/services/bounded_download.h).
struct HttpLimits
{
    // The whole exchange, from sending to the last byte of the body.
    std::chrono::milliseconds timeout{std::chrono::seconds(30)};
    qint64 maxBodyBytes = 4 * 1024 * 1024;
};

// GETs url (absolute; http or https) through the toolkit's web client
// (toolkit/network_client.h): TLS verification on, no headers of our own, no
// cookies, never answered from nor stored in the client's cache, redirects
// followed as Qt's default policy allows (never from https to http), at most
// 5 of them. The result is the body's JSON value (object, list, text,
// number, boolean or null).
//
// Fails with std::runtime_error: "http failed" when the answer's status is
// not 200 (the body is not looked at); otherwise with a message saying what
// went wrong: a malformed address, a network failure, a time-out, a body
// larger than the limit, a body that does not decode in its charset (UTF-8
// when the answer names none) or that is not JSON.
QFuture<QJsonValue> httpGetJson(const QString &url, const HttpLimits &limits = {});

} // namespace app
