/*
 * Points HOME and the per-user XDG variables inside the temporary directory while the object
 * lives, recording each earlier value or its absence so the destructor restores or unsets it.
 */
#include "tests/support/temporary_home.h"

namespace testing_support {

TemporaryHome::TemporaryHome()
{
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        // std::nullopt marks a variable that was unset, so the destructor unsets it rather than
        // setting it empty.
        m_previous.append(
            {variable, qEnvironmentVariableIsSet(variable) ? std::optional(qgetenv(variable)) : std::nullopt});
        // Each variable gets the path named after it, e.g. XDG_CACHE_HOME becomes
        // <temp>/XDG_CACHE_HOME; nothing here creates that directory.
        qputenv(variable, filePath(QString::fromLatin1(variable)).toLocal8Bit());
    }
}

TemporaryHome::~TemporaryHome()
{
    for (const auto &[variable, value] : m_previous) {
        if (value)
            qputenv(variable, *value);
        else
            qunsetenv(variable);
    }
}

} // namespace testing_support
