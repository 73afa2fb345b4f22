#include "shared_preferences.h"

#include "channels.h"

#include "plugins/protocol/channels.h"

#include <QCborMap>
#include <QList>
#include <QPromise>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace platform {

namespace protocol = plugins::channels::shared_preferences;

namespace {

QHash<QString, QCborValue> toHash(const QCborMap &map)
{
    QHash<QString, QCborValue> values;
    for (auto entry = map.begin(); entry != map.end(); ++entry)
        values.insert(entry.key().toString(), entry.value());
    return values;
}

QFuture<bool> platformWrite(QLatin1StringView method, const QCborMap &arguments)
{
    return invokeMethod(protocol::name, method, arguments).then([](const QCborValue &reply) {
        return reply.toBool();
    });
}

// The callers of getInstance() waiting for the running load of the store. A
// QFuture takes one continuation only, so every caller gets a promise of its
// own rather than a share of the load's future.
using WaitingCaller = std::shared_ptr<QPromise<SharedPreferences *>>;
QList<WaitingCaller> waitingForLoad;

// Hands every waiting caller what load() gives, or the failure it throws.
void settleWaitingForLoad(const std::function<SharedPreferences *()> &load)
{
    const QList<WaitingCaller> callers = std::exchange(waitingForLoad, {});
    try {
        SharedPreferences *store = load();
        for (const WaitingCaller &caller : callers)
            caller->addResult(store);
    } catch (...) {
        for (const WaitingCaller &caller : callers)
            caller->setException(std::current_exception());
    }
    for (const WaitingCaller &caller : callers)
        caller->finish();
}

void cancelWaitingForLoad()
{
    for (const WaitingCaller &caller : std::exchange(waitingForLoad, {})) {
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
    auto caller = std::make_shared<QPromise<SharedPreferences *>>();
    caller->start();
    waitingForLoad.append(caller);
    if (waitingForLoad.size() == 1) {
        // The first load, or a new try after one that failed or was dropped.
        invokeMethod(protocol::name, protocol::getAll)
            .then([](QFuture<QCborValue> reply) {
                settleWaitingForLoad([&reply] {
                    instance.reset(new SharedPreferences(toHash(reply.result().toMap())));
                    return instance.get();
                });
            })
            .onCanceled([] { cancelWaitingForLoad(); });
    }
    return caller->future();
}

SharedPreferences::SharedPreferences(QHash<QString, QCborValue> values)
    : m_values(std::move(values))
{
}

const QCborValue *SharedPreferences::find(const QString &key, bool (QCborValue::*isWantedType)() const,
                                          const char *typeName) const
{
    const auto value = m_values.constFind(key);
    if (value == m_values.constEnd())
        return nullptr;
    if (!((*value).*isWantedType)()) {
        throw std::runtime_error(
            QStringLiteral("the preference \"%1\" is not %2").arg(key, QLatin1StringView(typeName)).toStdString());
    }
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
    m_values.remove(key);
    return platformWrite(protocol::remove, {{protocol::key, key}});
}

QFuture<bool> SharedPreferences::store(const QString &key, const QCborValue &value)
{
    m_values.insert(key, value);
    return platformWrite(protocol::set, {{protocol::key, key}, {protocol::value, value}});
}

} // namespace platform
