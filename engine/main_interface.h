#pragma once

// The application's main interface: what loading the host's interface file
// makes, an application delegate and a main window (set up, not yet awoken,
// not shown). The host describes it once with a MainInterface object of
// static storage duration; applicationMain loads it.

#include "engine/application_delegate.h"
#include "engine/window.h"

#include <functional>
#include <memory>

namespace engine {

class MainInterface
{
public:
    using DelegateFactory = std::function<std::unique_ptr<ApplicationDelegate>()>;
    using WindowFactory = std::function<std::unique_ptr<Window>()>;

    // Becomes the process's main interface until it is destroyed.
    MainInterface(DelegateFactory makeDelegate, WindowFactory makeMainWindow);
    ~MainInterface();
    MainInterface(const MainInterface &) = delete;
    MainInterface &operator=(const MainInterface &) = delete;

    // The process's main interface; null when the program describes none.
    static const MainInterface *instance();

    std::unique_ptr<ApplicationDelegate> makeDelegate() const { return m_makeDelegate(); }
    std::unique_ptr<Window> makeMainWindow() const { return m_makeMainWindow(); }

private:
    DelegateFactory m_makeDelegate;
    WindowFactory m_makeMainWindow;
};

} // namespace engine
