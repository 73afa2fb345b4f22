#pragma once

// Hands one ChangeNotifier object to every view below it. The provider is an
// ancestor widget; the object is made by the creation callback the first
// time a descendant reads it (not when the provider is made), and the
// provider never owns it. A view that reads it with of() becomes a
// dependant: the nearest State at or above the reading widget is rebuilt
// (coalesced, see State::setState) after each notification of the object, for
// as long as both live. read() gives the object without that dependency.
//
//     auto *root = new toolkit::Provider<Favorites>([] { return &Favorites::singleton(); }, shell);
//     ...
//     // in a State's build():
//     Favorites *favorites = toolkit::Provider<Favorites>::of(this);
//     m_heart->setFilled(favorites->isFavorite(key));
//
// Both lookups give null when no provider of that type stands above.

#include "toolkit/framework/change_notifier.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <typeindex>

namespace toolkit {

class State;

// The part of Provider<T> that does not depend on T.
class ProviderBase : public QWidget
{
    Q_OBJECT
public:
    ~ProviderBase() override;

protected:
    ProviderBase(std::type_index type, QWidget *child, QWidget *parent);

    // The nearest provider for type at or above from; null when none.
    static ProviderBase *find(const QWidget *from, std::type_index type);
    // The object, made on first use; with dependant, that widget's nearest
    // State is rebuilt after each notification.
    ChangeNotifier *object(const QWidget *dependant);

private:
    virtual ChangeNotifier *create() = 0;
    void rebuildDependants();

    std::type_index m_type;
    ChangeNotifier *m_object = nullptr;
    ChangeNotifier::ListenerHandle m_listener = 0;
    QList<QPointer<State>> m_dependants;
};

template<typename T>
class Provider : public ProviderBase
{
    static_assert(std::is_base_of_v<ChangeNotifier, T>, "a provider hands out a ChangeNotifier");

public:
    using Create = std::function<T *()>;

    // child fills the provider; create runs once, on the first read.
    Provider(Create create, QWidget *child, QWidget *parent = nullptr)
        : ProviderBase(typeid(T), child, parent)
        , m_create(std::move(create))
    {}

    // The object, registering the nearest State at or above from as a
    // dependant. Null without a provider of T above from.
    static T *of(const QWidget *from) { return lookup(from, from); }
    // The object without a dependency.
    static T *read(const QWidget *from) { return lookup(from, nullptr); }

private:
    static T *lookup(const QWidget *from, const QWidget *dependant)
    {
        ProviderBase *provider = find(from, typeid(T));
        return provider ? static_cast<T *>(static_cast<Provider *>(provider)->object(dependant)) : nullptr;
    }

    ChangeNotifier *create() override { return m_create(); }

    Create m_create;
};

} // namespace toolkit
