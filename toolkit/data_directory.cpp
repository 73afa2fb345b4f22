/*
 * Finds the data directory as share/glyphhound two levels above the loaded library file, and
 * computes it only once; later calls return the cached path, which is empty when dladdr cannot
 * place the library.
 */
#include "toolkit/data_directory.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace toolkit {

namespace {

QString besideThisLibrary()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&besideThisLibrary), &info) == 0 || !info.dli_fname)
        return {};
    const QDir libraryDirectory = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    return QDir::cleanPath(libraryDirectory.filePath(QStringLiteral("../../share/glyphhound")));
}

} // namespace

QString dataDirectory()
{
    static const QString directory = besideThisLibrary();
    return directory;
}

} // namespace toolkit
