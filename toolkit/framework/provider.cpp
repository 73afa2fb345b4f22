/*
 * Finds a provider by walking up the parent chain and matching the exact type index. It makes the
 * object on the first read and subscribes to its notifications once. Each read with a dependant
 * records the nearest State at or above that widget, and each notification calls setState on every
 * recorded State that still lives.
 */
#include "toolkit/framework/provider.h"

#include "toolkit/framework/single_child.h"
#include "toolkit/framework/state.h"

namespace toolkit {

ProviderBase::ProviderBase(std::type_index type, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_type(type)
{
    setSoleChild(this, child);
}

ProviderBase::~ProviderBase()
{
    // Only an object that was made has a listener to remove; the object itself is left alive.
    if (m_object)
        m_object->removeListener(m_listener);
}

ProviderBase *ProviderBase::find(const QWidget *from, std::type_index type)
{
    for (const QWidget *widget = from; widget; widget = widget->parentWidget()) {
        auto *provider = qobject_cast<ProviderBase *>(const_cast<QWidget *>(widget));
        if (provider && provider->m_type == type)
            return provider;
    }
    return nullptr;
}

ChangeNotifier *ProviderBase::object(const QWidget *dependant)
{
    if (!m_object) {
        m_object = create();
        m_listener = m_object->addListener([this] { rebuildDependants(); });
    }
    for (const QWidget *widget = dependant; widget; widget = widget->parentWidget()) {
        if (auto *state = qobject_cast<State *>(const_cast<QWidget *>(widget))) {
            // Destroyed States are pruned here and before each rebuild, so the list does not grow
            // as views come and go.
            m_dependants.removeAll(nullptr);
            if (!m_dependants.contains(state))
                m_dependants.append(state);
            break;
        }
    }
    return m_object;
}

void ProviderBase::rebuildDependants()
{
    m_dependants.removeAll(nullptr);
    for (const QPointer<State> &state : std::as_const(m_dependants))
        state->setState();
}

} // namespace toolkit
