// make_catalogue ASSETS_DIR: writes ASSETS_DIR/db.bz2, the icon catalogue
// built from the compiled-in icon tables, and ASSETS_DIR/dbinfo.txt, its
// version marker.

#include "storage/bzip2.h"
#include "tools/make_catalogue/catalogue_builder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
// write leaves any earlier file untouched.
void writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw std::runtime_error("Unable to write " + path.toStdString() + ": " + file.errorString().toStdString());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Unable to read " + path.toStdString() + ": " + file.errorString().toStdString());
    return file.readAll();
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 marks wrong usage, and 1 marks any failure below.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_catalogue ASSETS_DIR\n");
        return 2;
    }
    try {
        const QDir assets(QString::fromLocal8Bit(argv[1]));
        // The uncompressed database lives in a temporary directory that is deleted when work goes
        // out of scope, so only db.bz2 and dbinfo.txt remain in the assets directory.
        QTemporaryDir work;
        if (!assets.mkpath(QStringLiteral(".")) || !work.isValid())
            throw std::runtime_error("Unable to create the output directories");
        const QString database = work.filePath(QStringLiteral("icon.db"));
        catalogue::buildCatalogue(database);
        writeFile(assets.filePath(QStringLiteral("db.bz2")), storage::compressBzip2(readFile(database)));
        // The marker is read from the uncompressed database, so it names the content, not the
        // compressed bytes.
        writeFile(assets.filePath(QStringLiteral("dbinfo.txt")), catalogue::catalogueMarker(database).toUtf8());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "make_catalogue: %s\n", error.what());
        return 1;
    }
    return 0;
}
