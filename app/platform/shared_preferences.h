#pragma once

// Client half of the key-value preference plug-in. The whole store is loaded
// once into memory; reads are synchronous, writes update memory at once and
// return the future of the platform write. A reply of the plug-in that is not
// of the type its call answers fails the call with std::runtime_error, and so
// does a write that the plug-in could not make, with the plug-in's message
// ("cannot write the preferences file <path>: No space left on device").

#include <QCborMap>
#include <QCborValue>
#include <QFuture>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {

class SharedPreferences
{
public:
    // Loads every stored preference; later calls yield the same object.
    static QFuture<SharedPreferences *> getInstance();

    // Typed reads: absent when the key is not stored, and when it holds a
    // value of another type (the file is the user's to edit); the first such
    // read of a key prints one console line naming it. Nothing converts, and
    // the stored value stays until the key is written.
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<QString> getString(const QString &key) const;
    bool containsKey(const QString &key) const;
    // The elements of the list that key's text holds, each once (see
    // protocol::shared_preferences::listElements); one empty element when
    // the key is not stored or holds no text.
    QStringList getList(const QString &key) const;

    QFuture<bool> setInt(const QString &key, qint64 value);
    QFuture<bool> setBool(const QString &key, bool value);
    QFuture<bool> setString(const QString &key, const QString &value);
    QFuture<bool> remove(const QString &key);

    // Append element to the list that key's text holds (elements joined by ",";
    // see protocol::shared_preferences::editedList) unless the list holds it,
    // or take it out; the list keeps each element once. In memory at once, and
    // on the platform to the list as it is stored when the change is written,
    // so changes that another running copy made meanwhile stay. The future
    // gives the stored text after the change, which the in-memory copy then
    // takes unless the key has been written again since.
    QFuture<QString> addToList(const QString &key, const QString &element);
    QFuture<QString> removeFromList(const QString &key, const QString &element);

private:
    explicit SharedPreferences(QHash<QString, QCborValue> values);
    // The stored value, absent when the key is not stored or holds a value
    // that is not of the wanted type.
    const QCborValue *find(const QString &key, bool (QCborValue::*isWantedType)() const, const char *typeName) const;
    QFuture<bool> store(const QString &key, const QCborValue &value);
    QFuture<QString> editList(QLatin1StringView method, const QString &key, const QString &element, bool add);
    // Sends a change of key, counted as under way until its reply arrives.
    QFuture<QCborValue> write(const QString &key, QLatin1StringView method, const QCborMap &arguments);

    QHash<QString, QCborValue> m_values;
    QHash<QString, int> m_writesUnderWay; // by key; a key without writes under way is absent
    mutable QSet<QString> m_reportedKeys; // keys of another type, reported once
};

} // namespace platform
