#pragma once

// The host's plug-ins over temporary per-user directories, with the app's
// client halves pointed at them for the object's lifetime: what a benchmark
// or an end-to-end test needs to run the app's real services in process.

#include "app/platform/channels.h"
#include "tests/support/registered_plugins.h"
#include "tests/support/temporary_home.h"

namespace testing_support {

class ClientPlatform
{
public:
    ClientPlatform() { platform::setMessenger(m_plugins.messenger()); }
    ~ClientPlatform() { platform::setMessenger(nullptr); }
    ClientPlatform(const ClientPlatform &) = delete;
    ClientPlatform &operator=(const ClientPlatform &) = delete;

private:
    TemporaryHome m_home;
    RegisteredPlugins m_plugins;
};

} // namespace testing_support
