#pragma once

// Reads the files shipped with the application. An asset key such as
// "assets/db.bz2" names a file below the application's data directory
// (toolkit::dataDirectory()).
//
// Use it for every file that is installed with the program, so that the
// program, its tests and its benchmarks find them the same way; a test that
// ships its own files points the bundle at them with setRootDirectory().
//
//     AssetBundle::loadString(QStringLiteral("assets/dbinfo.txt"))
//         .then(this, [this](const QString &marker) { m_shippedMarker = marker; })
//         .onFailed(this, [](const std::exception &error) { qWarning() << error.what(); });

#include <QByteArray>
#include <QFuture>
#include <QString>

namespace toolkit {

class AssetBundle
{
public:
    AssetBundle() = delete;

    // The whole asset; fails with std::runtime_error when it cannot be read.
    static QFuture<QByteArray> load(const QString &key);
    // The whole asset decoded as UTF-8.
    static QFuture<QString> loadString(const QString &key);

    static QString rootDirectory();
    // Replaces the data directory, for tests; an empty path restores the
    // application's.
    static void setRootDirectory(const QString &directory);
};

} // namespace toolkit
