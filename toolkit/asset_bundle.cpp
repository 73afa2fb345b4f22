/*
 * Reads assets from a root directory synchronously and returns them as futures that are already
 * finished; a failed read becomes a future that holds the exception. The root is the directory
 * given to setRootDirectory() when that is not empty, else a directory worked out once from the
 * location of this shared library.
 */
#include "asset_bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <stdexcept>

namespace toolkit {

namespace {

QString &overriddenRoot()
{
    static QString root;
    return root;
}

QString installedRoot()
{
    Dl_info info{};
    // dladdr on a function of this library names the file it was loaded from; if it fails, the
    // root is empty.
    if (dladdr(reinterpret_cast<const void *>(&installedRoot), &info) == 0 || !info.dli_fname)
        return {};
    const QDir libraryDirectory = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    return QDir::cleanPath(libraryDirectory.filePath(QStringLiteral("../../share/glyphhound")));
}

QByteArray readAsset(const QString &key)
{
    QFile file(QDir(AssetBundle::rootDirectory()).filePath(key));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Unable to load asset: " + key.toStdString());
    return file.readAll();
}

} // namespace

QFuture<QByteArray> AssetBundle::load(const QString &key)
{
    try {
        // The catch turns readAsset's throw into a failed future, so callers see errors only
        // through the future.
        return QtFuture::makeReadyFuture(readAsset(key));
    } catch (...) {
        return QtFuture::makeExceptionalFuture<QByteArray>(std::current_exception());
    }
}

QFuture<QString> AssetBundle::loadString(const QString &key)
{
    return load(key).then([](const QByteArray &bytes) { return QString::fromUtf8(bytes); });
}

QString AssetBundle::rootDirectory()
{
    if (!overriddenRoot().isEmpty())
        return overriddenRoot();
    // Computed on the first call made without an override; setting an empty override falls back to
    // this value.
    static const QString root = installedRoot();
    return root;
}

void AssetBundle::setRootDirectory(const QString &directory)
{
    overriddenRoot() = directory;
}

} // namespace toolkit
