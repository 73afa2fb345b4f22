#include "engine/method_channel.h"

#include <QCborMap>
#include <QThreadPool>

#include <atomic>

// Wire format, one CBOR value each way:
//   request:  {"method": text, "arguments": any}
//   success:  {"result": any}
//   error:    {"error": {"code": text, "message": text, "details": any}}
//   not implemented: the empty message.

namespace engine {

namespace {

const QString methodKey = QStringLiteral("method");
const QString argumentsKey = QStringLiteral("arguments");
const QString resultKey = QStringLiteral("result");
const QString errorKey = QStringLiteral("error");
const QString codeKey = QStringLiteral("code");
const QString messageKey = QStringLiteral("message");
const QString detailsKey = QStringLiteral("details");

QByteArray encodeCall(const QString &method, const QCborValue &arguments)
{
    return QCborMap{{methodKey, method}, {argumentsKey, arguments}}.toCborValue().toCbor();
}

QByteArray encodeSuccess(const QCborValue &value)
{
    return QCborMap{{resultKey, value}}.toCborValue().toCbor();
}

QByteArray encodeError(const QString &code, const QString &message, const QCborValue &details)
{
    const QCborMap error{{codeKey, code}, {messageKey, message}, {detailsKey, details}};
    return QCborMap{{errorKey, error}}.toCborValue().toCbor();
}

// The success value of a reply; throws the reply's error.
QCborValue decodeReply(const QByteArray &reply, const QString &channel, const QString &method)
{
    if (reply.isEmpty())
        throw MissingPluginException(channel, method);
    const QCborMap envelope = QCborValue::fromCbor(reply).toMap();
    if (envelope.contains(resultKey))
        return envelope.value(resultKey);
    if (envelope.contains(errorKey)) {
        const QCborMap error = envelope.value(errorKey).toMap();
        throw PlatformException(error.value(codeKey).toString(), error.value(messageKey).toString(),
                                error.value(detailsKey));
    }
    throw PlatformException(QStringLiteral("malformed-reply"),
                            QStringLiteral("The reply on channel %1 to %2 could not be read").arg(channel, method));
}

// The one thread on which the replies too large for the GUI thread are read,
// for the whole run. glibc gives every thread that allocates a heap arena of
// its own, and an arena keeps much of what it once held: read on whichever
// thread of Qt's global pool is free, whole icon sets' replies would keep up
// to one arena per core resident, each as large as the largest reply read
// there. The thread never expires, as its successor could take over another
// thread's arena and grow that one as well.
class ReplyReader : public QThreadPool
{
public:
    ReplyReader()
    {
        setMaxThreadCount(1);
        setExpiryTimeout(-1);
    }
};

QThreadPool *replyReader()
{
    static ReplyReader reader;
    return &reader;
}

} // namespace

PlatformException::PlatformException(QString code, QString message, QCborValue details)
    : std::runtime_error(QStringLiteral("%1: %2").arg(code, message).toStdString())
    , m_code(std::move(code))
    , m_message(std::move(message))
    , m_details(std::move(details))
{}

MissingPluginException::MissingPluginException(const QString &channel, const QString &method)
    : std::runtime_error(
        QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel).toStdString())
{}

struct MethodResultState
{
    BinaryReply reply;
    std::atomic_flag answered;

    void answer(const QByteArray &message)
    {
        if (!answered.test_and_set())
            reply(message);
    }
};

MethodResult::MethodResult(BinaryReply reply)
    : m_state(std::make_shared<MethodResultState>())
{
    m_state->reply = std::move(reply);
}

void MethodResult::success(const QCborValue &value) const
{
    m_state->answer(encodeSuccess(value));
}

void MethodResult::error(const QString &code, const QString &message, const QCborValue &details) const
{
    m_state->answer(encodeError(code, message, details));
}

void MethodResult::notImplemented() const
{
    m_state->answer({});
}

MethodChannel::MethodChannel(BinaryMessenger *messenger, QString name)
    : m_messenger(messenger)
    , m_name(std::move(name))
{}

QFuture<QCborValue> MethodChannel::invokeMethod(const QString &method, const QCborValue &arguments) const
{
    // The messenger completes on the GUI thread, so a synchronous
    // continuation decodes the reply there too.
    return m_messenger->send(m_name, encodeCall(method, arguments))
        .then(QtFuture::Launch::Sync,
              [channel = m_name, method](const QByteArray &reply) { return decodeReply(reply, channel, method); });
}

QFuture<QCborValue> MethodChannel::invokeMethodOnWorker(const QString &method, const QCborValue &arguments) const
{
    return m_messenger->send(m_name, encodeCall(method, arguments))
        .then(replyReader(),
              [channel = m_name, method](const QByteArray &reply) { return decodeReply(reply, channel, method); });
}

void finishReadingReplies()
{
    replyReader()->waitForDone();
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const
{
    if (!handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    m_messenger->setMessageHandler(
        m_name, [handler = std::move(handler)](const QByteArray &message, BinaryReply reply) {
            const MethodResult result(std::move(reply));
            const QCborMap request = QCborValue::fromCbor(message).toMap();
            const QCborValue method = request.value(methodKey);
            if (!method.isString()) {
                result.error(QStringLiteral("malformed-call"), QStringLiteral("The method call could not be read"));
                return;
            }
            handler(MethodCall{method.toString(), request.value(argumentsKey)}, result);
        });
}

} // namespace engine
