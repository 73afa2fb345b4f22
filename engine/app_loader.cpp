/*
 * Loads the application library once, at construction, and keeps the first failure in
 * m_loadFailure; run reports that failure before resolving anything. Otherwise run resolves both
 * entry points, registers the plug-ins on the messenger and then calls the library's main, turning
 * anything either call throws into a returned message.
 */
#include "engine/app_loader.h"

#include "engine/binary_messenger.h"
#include "toolkit/services/data_directory.h"

#include <QFileInfo>

#include <exception>

namespace engine {

namespace {

using RegisterPlugins = void (*)(BinaryMessenger *);
using ApplicationEntry = void (*)();

} // namespace

QString AppLoader::applicationLibraryPath()
{
    return toolkit::libraryDirectory() + QStringLiteral("/libApp.so");
}

AppLoader::AppLoader(const QString &path)
    : m_path(path)
    , m_library(path)
{
    // A missing file is reported without trying to load it, so the message names the path instead
    // of the loader's error.
    if (!QFileInfo::exists(path)) {
        m_loadFailure = QStringLiteral("The application library %1 is missing").arg(path);
        return;
    }
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!m_library.load())
        m_loadFailure = QStringLiteral("Cannot load the application library: %1").arg(m_library.errorString());
}

std::optional<QString> AppLoader::run(BinaryMessenger *messenger)
{
    if (m_loadFailure)
        return m_loadFailure;
    const auto registerPlugins = reinterpret_cast<RegisterPlugins>(
        m_library.resolve("glyphhound_app_register_plugins"));
    const auto applicationEntry = reinterpret_cast<ApplicationEntry>(m_library.resolve("glyphhound_app_main"));
    // Neither entry point is called unless both resolve.
    if (!registerPlugins || !applicationEntry)
        return QStringLiteral("The application library %1 lacks its entry points").arg(m_path);

    // Anything thrown by either call becomes the returned reason instead of leaving run.
    try {
        registerPlugins(messenger);
        applicationEntry();
    } catch (const std::exception &error) {
        return QStringLiteral("The application library failed to start: %1").arg(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return QStringLiteral("The application library failed to start: it threw something that is not an exception");
    }
    return std::nullopt;
}

} // namespace engine
