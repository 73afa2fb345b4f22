/*
 * Keeps the process's main interface in a file-local pointer: each MainInterface registers itself
 * when it is constructed, and its destructor clears the pointer only while it is still the
 * registered one.
 */
#include "engine/main_interface.h"

namespace engine {

namespace {
const MainInterface *mainInterface = nullptr;
}

MainInterface::MainInterface(DelegateFactory makeDelegate, WindowFactory makeMainWindow)
    : m_makeDelegate(std::move(makeDelegate))
    , m_makeMainWindow(std::move(makeMainWindow))
{
    mainInterface = this;
}

MainInterface::~MainInterface()
{
    if (mainInterface == this)
        mainInterface = nullptr;
}

const MainInterface *MainInterface::instance()
{
    return mainInterface;
}

} // namespace engine
