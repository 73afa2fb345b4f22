/*
 * The path of this shared library comes from dladdr on one of its own functions. The data
 * directory lies two levels up from it, under share/glyphhound. Both values are worked out once
 * per process and cached.
 */
#include "toolkit/services/data_directory.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace toolkit {

QString libraryDirectory()
{
    static const QString directory = [] {
        Dl_info info{};
        // dladdr returns zero when the address lies in no loaded object.
        if (dladdr(reinterpret_cast<const void *>(&libraryDirectory), &info) == 0 || !info.dli_fname)
            return QString();
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    }();
    return directory;
}

QString dataDirectory()
{
    static const QString directory = libraryDirectory().isEmpty()
        ? QString()
        : QDir::cleanPath(libraryDirectory() + QStringLiteral("/../../share/glyphhound"));
    return directory;
}

} // namespace toolkit
