/*
 * Loads the whole preference map from the plug-in once and shares that one instance among all
 * getInstance() callers; reads are served from memory. Each write changes m_values first, then
 * sends through write(), which counts the writes under way per key. List edits also adopt the
 * platform's resulting text unless another write of that key is still pending. Wrong-shaped
 * replies and the plug-in's PlatformException failures both reach callers as std::runtime_error.
 */
#include "app/platform/shared_preferences.h"

#include "app/platform/channels.h"

#include "engine/method_channel.h"
#include "protocol/channels.h"
#include "toolkit/framework/future.h"

#include <QCborMap>
#include <QDebug>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace platform {

namespace protocol = ::protocol::shared_preferences;

namespace {

std::runtime_error unexpectedReply(QLatin1StringView method, const char *expected)
{
    return std::runtime_error(QStringLiteral("the preferences plug-in answered %1 with something other than %2")
                                  .arg(method, QLatin1StringView(expected))
                                  .toStdString());
}

// The preferences of a getAll reply, a map with text keys.
QHash<QString, QCborValue> storedPreferences(const QCborValue &reply)
{
    // A non-map reply, or any non-text key, fails the whole load, and no partial map is kept.
    if (!reply.isMap())
        throw unexpectedReply(protocol::getAll, "a map of preferences");
    const QCborMap map = reply.toMap();
    QHash<QString, QCborValue> values;
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        if (!entry.key().isString())
            throw unexpectedReply(protocol::getAll, "a map of preferences");
        values.insert(entry.key().toString(), entry.value());
    }
    return values;
}

// Reads the reply to a set or remove: true once stored.
std::function<bool(const QCborValue &)> confirmation(QLatin1StringView method)
{
    return [method](const QCborValue &reply) {
        if (!reply.isBool())
            throw unexpectedReply(method, "a boolean");
        // A false reply is passed on as the result, not thrown; only a non-boolean reply fails.
        return reply.toBool();
    };
}

// The callers of getInstance() waiting for the running load of the store.
toolkit::Waiters<SharedPreferences *> waitingForLoad;

// Hands every waiting caller what load() gives, or the failure it throws.
void settleWaitingForLoad(const std::function<SharedPreferences *()> &load)
{
    const auto callers = waitingForLoad.takeAll();
    try {
        // On success every caller gets the same pointer; on a throw each gets the same exception
        // and instance stays unset, so a later getInstance() tries again.
        SharedPreferences *store = load();
        for (const auto &caller : callers)
            caller->addResult(store);
    } catch (...) {
        for (const auto &caller : callers)
            caller->setException(std::current_exception());
    }
    for (const auto &caller : callers)
        caller->finish();
}

void cancelWaitingForLoad()
{
    for (const auto &caller : waitingForLoad.takeAll()) {
        // Each waiting future is cancelled and finished, and the list is left empty, so the next
        // getInstance() starts a new load.
        caller->future().cancel();
        caller->finish();
    }
}

} // namespace

QFuture<SharedPreferences *> SharedPreferences::getInstance()
{
    static std::unique_ptr<SharedPreferences> instance;
    if (instance)
        return QtFuture::makeReadyFuture(instance.get());
    QFuture<SharedPreferences *> caller = waitingForLoad.add();
    // Only the caller that makes the list one long sends getAll; callers arriving before the reply
    // just wait. Three calls during one load send one getAll, and all three get the same pointer.
    if (waitingForLoad.size() == 1) {
        // The first load, or a new try after one that failed or was dropped.
        invokeMethod(protocol::name, protocol::getAll)
            .then([](QFuture<QCborValue> reply) {
                // reply is captured by reference, which works because load() runs before
                // settleWaitingForLoad returns.
                settleWaitingForLoad([&reply] {
                    // reply.result() rethrows a failed getAll here, so transport failures reach
                    // the waiters the same way malformed replies do.
                    instance.reset(new SharedPreferences(storedPreferences(reply.result())));
                    return instance.get();
                });
            })
            .onCanceled([] { cancelWaitingForLoad(); });
    }
    return caller;
}

SharedPreferences::SharedPreferences(QHash<QString, QCborValue> values)
    : m_values(std::move(values))
{}

const QCborValue *SharedPreferences::find(const QString &key, bool (QCborValue::*isWantedType)() const,
                                          const char *typeName) const
{
    const auto value = m_values.constFind(key);
    if (value == m_values.constEnd())
        return nullptr;
    // A value of another type reads as absent yet stays in m_values. Only the first such read of
    // each key warns; the mutable m_reportedKeys lets const reads record it.
    if (!((*value).*isWantedType)()) {
        if (!m_reportedKeys.contains(key)) {
            m_reportedKeys.insert(key);
            qWarning().noquote() << QStringLiteral("the preference \"%1\" is not %2 and reads as unset")
                                        .arg(key, QLatin1StringView(typeName));
        }
        return nullptr;
    }
    // Points into m_values and is valid only until the hash next changes.
    return &*value;
}

std::optional<qint64> SharedPreferences::getInt(const QString &key) const
{
    const QCborValue *value = find(key, &QCborValue::isInteger, "an integer");
    return value ? std::optional(value->toInteger()) : std::nullopt;
}

std::optional<bool> SharedPreferences::getBool(const QString &key) const
{
    const QCborValue *value = find(key, &QCborValue::isBool, "a boolean");
    return value ? std::optional(value->toBool()) : std::nullopt;
}

std::optional<QString> SharedPreferences::getString(const QString &key) const
{
    const QCborValue *value = find(key, &QCborValue::isString, "a text");
    return value ? std::optional(value->toString()) : std::nullopt;
}

bool SharedPreferences::containsKey(const QString &key) const
{
    return m_values.contains(key);
}

QStringList SharedPreferences::getList(const QString &key) const
{
    return protocol::listElements(getString(key).value_or(QString()));
}

QFuture<bool> SharedPreferences::setInt(const QString &key, qint64 value)
{
    return store(key, value);
}

QFuture<bool> SharedPreferences::setBool(const QString &key, bool value)
{
    return store(key, value);
}

QFuture<bool> SharedPreferences::setString(const QString &key, const QString &value)
{
    return store(key, value);
}

QFuture<bool> SharedPreferences::remove(const QString &key)
{
    // Removed from memory before the call, so reads see the key as unset even if the platform
    // removal fails.
    m_values.remove(key);
    return write(key, protocol::remove, {{protocol::key, key}}).then(confirmation(protocol::remove));
}

QFuture<QString> SharedPreferences::addToList(const QString &key, const QString &element)
{
    return editList(protocol::addToList, key, element, true);
}

QFuture<QString> SharedPreferences::removeFromList(const QString &key, const QString &element)
{
    return editList(protocol::removeFromList, key, element, false);
}

QFuture<bool> SharedPreferences::store(const QString &key, const QCborValue &value)
{
    m_values.insert(key, value);
    return write(key, protocol::set, {{protocol::key, key}, {protocol::value, value}})
        .then(confirmation(protocol::set));
}

QFuture<QString> SharedPreferences::editList(QLatin1StringView method, const QString &key, const QString &element,
                                             bool add)
{
    // The local edit is made to the in-memory value, so a read right after the call already sees
    // it.
    m_values.insert(key, protocol::editedList(m_values.value(key), element, add));
    return write(key, method, {{protocol::key, key}, {protocol::value, element}})
        .then([this, method, key](const QCborValue &reply) {
            if (!reply.isString())
                throw unexpectedReply(method, "a text");
            // write() has already decremented this write's count, so a lone edit finds the key
            // absent and takes the platform's text; a newer pending write of the key keeps its own
            // value.
            if (!m_writesUnderWay.contains(key))
                m_values.insert(key, reply);
            return reply.toString();
        });
}

QFuture<QCborValue> SharedPreferences::write(const QString &key, QLatin1StringView method, const QCborMap &arguments)
{
    ++m_writesUnderWay[key];
    return invokeMethod(protocol::name, method, arguments).then([this, key](QFuture<QCborValue> reply) {
        // Decremented before the result is read, so a failed write stops counting too. The key is
        // removed at zero so that an absent key means no writes.
        if (--m_writesUnderWay[key] == 0)
            m_writesUnderWay.remove(key);
        try {
            return reply.result();
        } catch (const engine::PlatformException &error) {
            // Only PlatformException becomes std::runtime_error with its message; other failures,
            // such as a missing plug-in, pass through unchanged.
            throw std::runtime_error(error.message().toStdString());
        }
    });
}

} // namespace platform
