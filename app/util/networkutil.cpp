/*
 * Fetches one JSON value with an HTTP GET and delivers it through a QFuture. httpGetJson checks
 * the address and waits for TLS readiness, then sendGet issues the request on the shared client.
 * readBoundedBody hands the size-capped body, or a reason for giving up, to a callback that runs
 * readAnswer. readAnswer checks the give-up reason, then the status, then the network error, and
 * finally decodes the body by its charset and parses it. Any throw along that chain becomes the
 * promise's exception, so the future ends with either one value or a failure.
 */
#include "app/util/networkutil.h"

#include "toolkit/services/bounded_download.h"
#include "toolkit/services/network_client.h"
#include "toolkit/services/network_image.h"
#include "toolkit/services/tls_ready.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QStringDecoder>
#include <QUrl>

#include <memory>
#include <stdexcept>

namespace app {

namespace {

// Passed to setMaximumRedirectsAllowed, so a chain longer than this is not followed further.
constexpr int maxRedirects = 5;

// Failures in this file are thrown from here, and sendGet's callback stores the throw in the
// promise.
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

enum class Charset { Utf8, Ascii, Latin1 };

// The charset parameter of a content type, lower-cased; empty when none.
QByteArray charsetOf(const QByteArray &contentType)
{
    // Parameters come after the first ';' and index 0 is the media type, so the loop starts at 1.
    // For example, 'application/json; Charset="UTF-8"' yields 'utf-8'.
    const QList<QByteArray> parameters = contentType.split(';');
    for (qsizetype i = 1; i < parameters.size(); ++i) {
        const QByteArray parameter = parameters[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        // Quotes are stripped only when both ends carry one; a lone '"' stays part of the value.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}

// JSON's own encoding is UTF-8, so an answer that names no charset is read
// as UTF-8; a charset outside the three known ones is read as Latin-1.
Charset charsetFor(const QByteArray &contentType)
{
    const QByteArray name = charsetOf(contentType);
    if (name.isEmpty())
        return Charset::Utf8;
    static const QList<QByteArray> utf8 = {"utf-8", "utf8", "csutf8"};
    static const QList<QByteArray> ascii = {
        "us-ascii",  "ascii", "iso-ir-6", "ansi_x3.4-1968", "ansi_x3.4-1986", "iso_646.irv:1991",
        "iso646-us", "us",    "ibm367",   "cp367",          "csascii"};
    if (utf8.contains(name))
        return Charset::Utf8;
    if (ascii.contains(name))
        return Charset::Ascii;
    return Charset::Latin1;
}

QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    switch (charsetFor(contentType)) {
    case Charset::Utf8: {
        // The decoder is stateless, so a truncated sequence at the end of the body is not held
        // back for a later call.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(body);
        if (decoder.hasError())
            fail(QStringLiteral("malformed UTF-8 in the answer"));
        return text;
    }
    case Charset::Ascii:
        // Every byte must be at most 0x7f; under that rule Latin-1 decoding gives the same
        // characters as ASCII.
        for (const char byte : body) {
            if (static_cast<unsigned char>(byte) > 0x7f)
                fail(QStringLiteral("a byte outside US-ASCII in the answer"));
        }
        return QString::fromLatin1(body);
    case Charset::Latin1:
        break;
    }
    return QString::fromLatin1(body);
}

// Any JSON value, scalars included: QJsonDocument reads only objects and
// lists, so the text is read as the one element of a list.
QJsonValue parseJson(const QString &text)
{
    QJsonParseError error;
    // The text '42' becomes '[42]', a list of one number. Text holding two values, such as '1,2',
    // yields two elements and is refused by the size check.
    const QJsonDocument document = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        fail(QStringLiteral("the answer is not JSON"));
    return document.array().first();
}

QJsonValue readAnswer(QNetworkReply *reply, const QByteArray &body, const QString &givenUp)
{
    // A non-empty givenUp from the bounded read is reported before the status or the body is
    // looked at.
    if (!givenUp.isEmpty())
        fail(givenUp);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply without a status attribute skips this check and is judged by reply->error() below. A
    // status other than 200 fails before the network error is read, so a 404 reports "http failed"
    // rather than errorString().
    if (status.isValid() && status.toInt() != 200)
        fail(QStringLiteral("http failed"));
    if (reply->error() != QNetworkReply::NoError)
        fail(reply->errorString());
    return parseJson(decodeBody(body, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()));
}

// Sends the GET and settles promise with its answer.
void sendGet(const QString &url, const HttpLimits &limits, const std::shared_ptr<QPromise<QJsonValue>> &promise)
{
    // StrictMode makes a malformed address an invalid QUrl rather than a corrected guess.
    QNetworkRequest request{QUrl(url, QUrl::StrictMode)};
    request.setMaximumRedirectsAllowed(maxRedirects);
    // The answer always comes from the server and is not stored; the shared
    // client's cookies are neither sent nor taken.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply *reply = toolkit::networkClient().get(request);
    toolkit::readBoundedBody(reply, {limits.timeout, limits.maxBodyBytes},
                             [reply, promise](const QByteArray &body, const QString &givenUp) {
                                 // readAnswer throws on every failure; the catch stores that throw
                                 // as the future's exception, and finish() runs on both paths.
                                 try {
                                     promise->addResult(readAnswer(reply, body, givenUp));
                                 } catch (...) {
                                     promise->setException(std::current_exception());
                                 }
                                 promise->finish();
                                 // The reply is released only here, after the promise is settled,
                                 // and deferred deletion keeps it alive until control returns to
                                 // the event loop.
                                 reply->deleteLater();
                             });
}

} // namespace

QFuture<QJsonValue> httpGetJson(const QString &url, const HttpLimits &limits)
{
    auto promise = std::make_shared<QPromise<QJsonValue>>();
    // The promise is started before any result or exception is added, so the future is already
    // running when it is returned.
    promise->start();
    // A malformed address fails the future at once, with no TLS wait and no network use; the
    // returned future is already finished.
    if (!toolkit::isWebAddress(url)) {
        promise->setException(std::make_exception_ptr(std::runtime_error("malformed address: " + url.toStdString())));
        promise->finish();
        return promise->future();
    }

    // The lambda holds a copy of the promise's shared_ptr, which keeps the promise alive past this
    // call until sendGet's callback finishes it.
    toolkit::whenTlsReady(QCoreApplication::instance(), [url, limits, promise] { sendGet(url, limits, promise); });
    return promise->future();
}

} // namespace app
