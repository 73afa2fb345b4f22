#include "app/platform/shared_preferences.h"

#include "app/platform/channels.h"

#include "protocol/channels.h"
#include "toolkit/future.h"

#include <QCborMap>

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace platform {

namespace protocol = ::protocol::shared_preferences;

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
    return invokeMethod(protocol::name, method, arguments).then([](const QCborValue &reply) { return reply.toBool(); });
}

// The callers of getInstance() waiting for the running load of the store.
toolkit::Waiters<SharedPreferences *> waitingForLoad;

// Hands every waiting caller what load() gives, or the failure it throws.
void settleWaitingForLoad(const std::function<SharedPreferences *()> &load)
{
    const auto callers = waitingForLoad.takeAll();
    try {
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
