/*
 * Reads asset files at once and wraps the bytes in an already finished QFuture. A read failure
 * becomes a future holding the std::runtime_error. Keys resolve against the overridden root if
 * set, otherwise against dataDirectory().
 */
#include "toolkit/services/asset_bundle.h"

#include "toolkit/services/data_directory.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace toolkit {

namespace {

QString &overriddenRoot()
{
    // Empty means no override.
    static QString root;
    return root;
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
        // The file is read before returning, so the future is already finished.
        return QtFuture::makeReadyFuture(readAsset(key));
    } catch (...) {
        return QtFuture::makeExceptionalFuture<QByteArray>(std::current_exception());
    }
}

QFuture<QString> AssetBundle::loadString(const QString &key)
{
    // On failure the conversion is skipped and the exception passes on to the caller's onFailed.
    return load(key).then([](const QByteArray &bytes) { return QString::fromUtf8(bytes); });
}

QString AssetBundle::rootDirectory()
{
    return overriddenRoot().isEmpty() ? dataDirectory() : overriddenRoot();
}

void AssetBundle::setRootDirectory(const QString &directory)
{
    overriddenRoot() = directory;
}

} // namespace toolkit
