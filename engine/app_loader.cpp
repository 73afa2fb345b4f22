#include "engine/app_loader.h"

#include "engine/binary_messenger.h"
#include "toolkit/data_directory.h"

#include <QFileInfo>
#include <QLibrary>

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

std::optional<QString> AppLoader::run(const QString &path, BinaryMessenger *messenger)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("The application library %1 is missing").arg(path);
    QLibrary library(path);
    // Binding every symbol now turns a library that needs a symbol nobody
    // defines into a load failure, rather than the end of the process at the
    // first call that reaches it.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load())
        return QStringLiteral("Cannot load the application library: %1").arg(library.errorString());

    const auto registerPlugins = reinterpret_cast<RegisterPlugins>(library.resolve("glyphhound_app_register_plugins"));
    const auto applicationEntry = reinterpret_cast<ApplicationEntry>(library.resolve("glyphhound_app_main"));
    if (!registerPlugins || !applicationEntry)
        return QStringLiteral("The application library %1 lacks its entry points").arg(path);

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
