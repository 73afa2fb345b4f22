#include "app/db.h"

#include "app/catalogue_schema.h"
#include "app/icon_index.h"
#include "app/install_gate.h"
#include "app/install_lock.h"
#include "app/model/settings.h"
#include "app/platform/sqflite.h"
#include "storage/bzip2.h"
#include "toolkit/material/text_field.h"
#include "toolkit/services/asset_bundle.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QVariantList>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace app {

namespace {

using DatabasePtr = std::shared_ptr<platform::Database>;

const QString databaseFileName = QStringLiteral("icon.db");
const QString markerFileName = QStringLiteral("dbinfo.txt");
const QString databaseAsset = QStringLiteral("assets/db.bz2");
const QString markerAsset = QStringLiteral("assets/dbinfo.txt");

// The icons under an index word, optionally of one set, at most a given
// number. With further words, only icons whose names contain every one of
// them regardless of case: the words come as one JSON array, so that a
// search of any number of words is one condition of a fixed size.
QString searchStatement(bool oneSet, bool furtherWords)
{
    QString sql = QStringLiteral(
        "SELECT icon.packageId, icon FROM icon LEFT JOIN iconidx ON icon._id = iconidx.iconid WHERE word=?");
    if (oneSet)
        sql += QStringLiteral(" AND iconidx.packageId=?");
    if (furtherWords) {
        sql += QStringLiteral(
            " AND NOT EXISTS (SELECT 1 FROM json_each(?) AS further WHERE instr(lower(icon.icon), further.value) = 0)");
    }
    return sql + QStringLiteral(" LIMIT 0, ?");
}

// The words of a search as the index holds them, in lower case: the first,
// which the index must hold, and the others that the icon's name must
// contain, each once and without the first. Words part at any white space;
// the query is taken as the one-line search field would hold it.
struct SearchWords
{
    QString first;
    QStringList further;

    explicit SearchWords(const QString &query)
    {
        // SQLite's lower() folds ASCII letters, as the icon names are written.
        QStringList words = toolkit::oneLineText(query).toLower().simplified().split(u' ', Qt::SkipEmptyParts);
        first = words.value(0);
        words.removeDuplicates();
        words.removeAll(first);
        further = words;
    }

    QString furtherAsJson() const
    {
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(further)).toJson(QJsonDocument::Compact));
    }
};

void printLine(const QString &line)
{
    qInfo().noquote() << line;
}

QVariant orNull(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant();
}

std::optional<qint64> optionalInteger(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional(value.toLongLong());
}

// The catalogue module's state for the life of the process.
struct Catalogue
{
    DatabasePtr database; // the open connection, or none
    InstallGate gate;
    // The last install ended without an installed catalogue, or an open found
    // none: the next query that must open the catalogue installs it first.
    bool needsInstall = false;
};

Catalogue &catalogue()
{
    static Catalogue state;
    return state;
}

QFuture<QString> getDBPath()
{
    return platform::getDatabasesPath();
}

// ---- Opening ----------------------------------------------------------------

QFuture<void> executeInOrder(platform::Database &db, std::size_t first)
{
    if (first == catalogueCreationStatements.size())
        return QtFuture::makeReadyFuture();
    const QString sql = QString::fromUtf8(catalogueCreationStatements[first]);
    return db.execute(sql).then([&db, first] { return executeInOrder(db, first + 1); }).unwrap();
}

QFuture<void> createCatalogue(platform::Database &db, int)
{
    return executeInOrder(db, 0)
        .then([&db] {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            return db.rawInsert(QString::fromUtf8(catalogueVersionInsert),
                                {QStringLiteral("db"), catalogueSchemaVersion, now});
        })
        .unwrap()
        .then([](qint64) {});
}

// Two queries that both find no connection both open; the plug-in hands
// both the same connection. A missing file is not created: an empty
// catalogue would find nothing, and the next start would take it for the
// installed one.
QFuture<void> openDatabase()
{
    if (catalogue().database)
        return QtFuture::makeReadyFuture();
    return getDBPath()
        .then([](const QString &directory) {
            const QString path = QDir(directory).filePath(databaseFileName);
            if (!QFileInfo::exists(path)) {
                catalogue().needsInstall = true;
                throw std::runtime_error("The icon catalogue is not installed: " + path.toStdString() + " is missing");
            }
            return platform::openDatabase(path, catalogueSchemaVersion, createCatalogue);
        })
        .unwrap()
        .then([](DatabasePtr db) { catalogue().database = std::move(db); });
}

// Installs the catalogue again when it must be opened and is not installed;
// a failure names the install's cause.
QFuture<void> installedWhenNeeded()
{
    if (catalogue().database || !catalogue().needsInstall)
        return QtFuture::makeReadyFuture();
    return copyDatabaseFromAsset().onFailed([](const std::exception &error) {
        throw std::runtime_error(std::string("The icon catalogue could not be installed: ") + error.what());
    });
}

// Runs query on the open catalogue once no install runs, opening it first.
template<typename T>
QFuture<T> withOpenCatalogue(std::function<QFuture<T>(const DatabasePtr &db)> query)
{
    return catalogue()
        .gate.enterQuery()
        .then([] { return openDatabase(); })
        .unwrap()
        .then([query = std::move(query)] { return query(catalogue().database); })
        .unwrap()
        .then([](QFuture<T> done) {
            catalogue().gate.leaveQuery();
            return done.result();
        });
}

// As withOpenCatalogue, once the catalogue is installed when it must be.
template<typename T>
QFuture<T> withCatalogue(std::function<QFuture<T>(const DatabasePtr &db)> query)
{
    return installedWhenNeeded().then([query = std::move(query)] { return withOpenCatalogue<T>(query); }).unwrap();
}

// ---- Queries ----------------------------------------------------------------

QFuture<std::optional<QString>> packageNameOf(const DatabasePtr &db, const std::optional<qint64> &packageId)
{
    return db->rawQuery(QStringLiteral("SELECT packageName FROM package WHERE _id = ?"), {orNull(packageId)})
        .then([](const QList<platform::Row> &rows) -> std::optional<QString> {
            if (rows.isEmpty())
                return QStringLiteral("");
            const QVariant name = rows.first().value(QStringLiteral("packageName"));
            return name.isNull() ? std::nullopt : std::optional(name.toString());
        });
}

QFuture<std::optional<qint64>> packageIdOf(const DatabasePtr &db, const QString &packageName)
{
    return db->rawQuery(QStringLiteral("SELECT _id FROM package WHERE packageName = ?"), {packageName})
        .then([](const QList<platform::Row> &rows) -> std::optional<qint64> {
            if (rows.isEmpty())
                return std::nullopt;
            return optionalInteger(rows.first().value(QStringLiteral("_id")));
        });
}

// The open connection; throws when there is none (the set lookups never open).
DatabasePtr openConnection()
{
    if (!catalogue().database)
        throw std::logic_error("The catalogue database is not open");
    return catalogue().database;
}

// The licence of a set, which the registry must hold.
QString registeredLicense(const std::optional<QString> &setKey)
{
    const IconSetInfo *info = setKey ? packageInfoMap().find(*setKey) : nullptr;
    if (!info)
        throw std::runtime_error("Icon set missing from the registry: \""
                                 + setKey.value_or(QStringLiteral("NULL")).toStdString() + "\"");
    return info->value(u"license").toString();
}

// The set keys of the rows' "packageId" values. Each distinct id is looked
// up once per search; the lookups run in row order.
using SetKeyMemo = QList<std::pair<std::optional<qint64>, std::optional<QString>>>;

QFuture<SetKeyMemo> setKeysOfRows(const DatabasePtr &db, const QList<platform::Row> &rows)
{
    QList<std::optional<qint64>> ids;
    for (const platform::Row &row : rows) {
        const auto id = optionalInteger(row.value(QStringLiteral("packageId")));
        if (!ids.contains(id))
            ids.append(id);
    }
    QList<QFuture<std::optional<QString>>> lookups;
    for (const auto &id : ids)
        lookups.append(packageNameOf(db, id));
    return QtFuture::whenAll(lookups.begin(), lookups.end())
        .then([ids](const QList<QFuture<std::optional<QString>>> &done) {
            SetKeyMemo memo;
            for (qsizetype i = 0; i < ids.size(); ++i)
                memo.append({ids[i], done[i].result()});
            return memo;
        });
}

std::optional<QString> setKeyOf(const SetKeyMemo &memo, const std::optional<qint64> &id)
{
    for (const auto &[knownId, setKey] : memo)
        if (knownId == id)
            return setKey;
    return std::nullopt; // every id of the rows is in the memo
}

// ---- Installing -------------------------------------------------------------

struct InstallPaths
{
    QString database;
    QString marker;
};

// The stored marker, or none when it cannot be read or is not valid UTF-8:
// either way the installed pair counts as stale and is installed anew.
std::optional<QString> readStoredMarker(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isInstalled(const InstallPaths &paths, const QString &shippedMarker)
{
    if (!QFileInfo::exists(paths.database) || !QFileInfo::exists(paths.marker))
        return false;
    return readStoredMarker(paths.marker) == shippedMarker;
}

// A new file is named after the one it replaces, a dot and six characters.
const QString newFileSuffix = QStringLiteral(".XXXXXX");
const QString newFileWildcard = QStringLiteral(".??????");
// The lock of the install, beside the database; not a new file's name.
const QString installLockSuffix = QStringLiteral(".lock");
// An install holds its lock for seconds.
constexpr std::chrono::milliseconds installLockWait = std::chrono::minutes(2);

// Removes the new files that earlier installs left behind when they were
// stopped before renaming them: decoded copies of the database and copies of
// the marker. Called under the install lock: no running install, in this
// process or another, owns one.
void removeLeftoverCopies(const InstallPaths &paths)
{
    for (const QString &installed : {paths.database, paths.marker}) {
        const QFileInfo file(installed);
        const QDir directory = file.dir();
        const QStringList pattern{file.fileName() + newFileWildcard};
        for (const QString &leftover : directory.entryList(pattern, QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(directory.filePath(leftover));
    }
}

// Throws unless the file starts with an SQLite header whose schema version
// (user_version) is the catalogue's.
void checkIsCatalogue(QFile &file)
{
    // The header: 16 bytes of "SQLite format 3\0"; user_version is the
    // big-endian 32-bit number at offset 60.
    constexpr qint64 headerSize = 100;
    if (!file.seek(0))
        throw std::runtime_error("Unable to read " + file.fileName().toStdString());
    const QByteArray header = file.read(headerSize);
    if (header.size() != headerSize || !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        throw std::runtime_error("The catalogue archive holds no SQLite database");
    const auto byte = [&header](int offset) {
        return quint32(quint8(header[offset]));
    };
    const quint32 userVersion = byte(60) << 24 | byte(61) << 16 | byte(62) << 8 | byte(63);
    if (userVersion != quint32(catalogueSchemaVersion))
        throw std::runtime_error("The catalogue archive holds a database of schema version "
                                 + std::to_string(userVersion) + " instead of "
                                 + std::to_string(catalogueSchemaVersion));
}

// Throws unless what was written to file has reached the disk.
void flushToDisk(QFileDevice &file)
{
    if (!file.flush())
        throw std::runtime_error("Unable to write " + file.fileName().toStdString() + ": "
                                 + file.errorString().toStdString());
    if (::fsync(file.handle()) != 0)
        throw std::runtime_error("Unable to write " + file.fileName().toStdString() + ": " + std::strerror(errno));
}

// Puts the file at from in place of the one at path. Only the directory's
// rights count: a file at path that cannot be read or written is replaced
// all the same.
void replaceFile(const QString &from, const QString &path)
{
    std::error_code error;
    std::filesystem::rename(from.toStdString(), path.toStdString(), error);
    if (error)
        throw std::runtime_error("Unable to replace " + path.toStdString() + ": " + error.message());
}

// Decodes the archive into a new file beside the installed database, checks
// that it is a catalogue and returns its path. Runs on a worker thread.
QString decodeBesideDatabase(const QByteArray &archive, const QString &databasePath)
{
    QTemporaryFile file(databasePath + newFileSuffix);
    if (!file.open())
        throw std::runtime_error("Unable to create a file beside " + databasePath.toStdString() + ": "
                                 + file.errorString().toStdString());
    storage::decodeBzip2(archive, file);
    flushToDisk(file);
    checkIsCatalogue(file);
    file.setAutoRemove(false);
    return file.fileName();
}

// Removes what SQLite keeps beside a database file: a journal or write-ahead
// log left by a write that never finished would otherwise be played back
// onto the file that replaces it.
void removeSqliteCompanions(const QString &databasePath)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString path = databasePath + QLatin1String(suffix);
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw std::runtime_error("Unable to remove " + path.toStdString());
    }
}

// Writes the marker to a new file beside the stored one and puts it in that
// one's place, as the database is put in place: a stored marker that cannot
// be read or written is replaced, and the new one takes none of its rights.
void writeMarker(const QString &path, const QString &marker)
{
    QTemporaryFile file(path + newFileSuffix);
    if (!file.open() || file.write(marker.toUtf8()) < 0)
        throw std::runtime_error("Unable to write " + path.toStdString() + ": " + file.errorString().toStdString());
    flushToDisk(file);
    replaceFile(file.fileName(), path);
    file.setAutoRemove(false);
}

QFuture<void> closeOpenCatalogue()
{
    const DatabasePtr open = std::exchange(catalogue().database, nullptr);
    if (!open)
        return QtFuture::makeReadyFuture();
    return open->close().onFailed([](const platform::DatabaseException &error) {
        // A connection that the plug-in no longer has is closed already.
        if (!error.isConnectionClosed())
            throw;
    });
}

// Puts the decoded file in place of the installed database once the queries
// that started before the install have ended, with no connection left on the
// old file, then stores the marker.
QFuture<void> replaceDatabase(const InstallPaths &paths, const QString &shippedMarker, const QString &decodedPath)
{
    return catalogue()
        .gate.whenQueriesLeft()
        .then([] { return closeOpenCatalogue(); })
        .unwrap()
        .then([paths, shippedMarker, decodedPath] {
            removeSqliteCompanions(paths.database);
            replaceFile(decodedPath, paths.database);
            writeMarker(paths.marker, shippedMarker);
            printLine(paths.database);
        })
        .then([decodedPath](QFuture<void> done) {
            QFile::remove(decodedPath); // only left when the rename did not happen
            done.waitForFinished();
        });
}

// Whether the installed pair is current, printing the database path then.
bool foundInstalled(const InstallPaths &paths, const QString &shippedMarker)
{
    if (!isInstalled(paths, shippedMarker))
        return false;
    printLine(paths.database);
    return true;
}

QFuture<void> installUnderLock(const InstallPaths &paths, const QString &shippedMarker)
{
    removeLeftoverCopies(paths);
    // Another copy may have installed it while this one waited for the lock.
    if (foundInstalled(paths, shippedMarker))
        return QtFuture::makeReadyFuture();
    printLine(QStringLiteral("deflating archive: ") + paths.database);
    return toolkit::AssetBundle::load(databaseAsset)
        .then(
            QtFuture::Launch::Async,
            [database = paths.database](const QByteArray &archive) { return decodeBesideDatabase(archive, database); })
        .then(QCoreApplication::instance(),
              [paths, shippedMarker](const QString &decodedPath) {
                  return replaceDatabase(paths, shippedMarker, decodedPath);
              })
        .unwrap();
}

// Installs under a lock file beside the database, so that the running copies
// of the application install one at a time: a copy that waited finds what
// the other one installed. A start that finds the pair current takes no
// lock. The lock is waited for on a worker thread.
QFuture<void> install(const InstallPaths &paths, const QString &shippedMarker)
{
    if (foundInstalled(paths, shippedMarker))
        return QtFuture::makeReadyFuture();
    auto lock = std::make_shared<InstallLock>(paths.database + installLockSuffix);
    return QtFuture::makeReadyFuture()
        .then(QtFuture::Launch::Async, [lock] { lock->acquire(installLockWait); })
        .then(QCoreApplication::instance(), [paths, shippedMarker] { return installUnderLock(paths, shippedMarker); })
        .unwrap()
        .then([lock](QFuture<void> done) {
            lock->release();
            done.waitForFinished();
        });
}

// The plug-in creates the directory for databases when it is missing.
QFuture<void> runInstall()
{
    return getDBPath()
        .then([](const QString &directoryPath) {
            const QDir directory(directoryPath);
            const InstallPaths paths{directory.filePath(databaseFileName), directory.filePath(markerFileName)};
            return toolkit::AssetBundle::loadString(markerAsset)
                .then([paths](const QString &shippedMarker) { return install(paths, shippedMarker); })
                .unwrap()
                .then([database = paths.database](QFuture<void> done) {
                    // A failed update leaves the installed catalogue in use.
                    catalogue().needsInstall = !QFileInfo::exists(database);
                    done.waitForFinished();
                });
        })
        .unwrap();
}

} // namespace

QFuture<void> copyDatabaseFromAsset()
{
    return catalogue().gate.enterInstall().then([] { return runInstall(); }).unwrap().then([](QFuture<void> done) {
        catalogue().gate.leaveInstall();
        done.waitForFinished();
    });
}

QFuture<QList<SearchResult>> dbSearch(const QString &query, const QString &packageName)
{
    return withCatalogue<QList<SearchResult>>([query, packageName](const DatabasePtr &db) {
        printLine(QStringLiteral("running query"));
        const SearchWords words(query);
        const qint64 limit = Settings::maxSearchResults();
        auto setId = packageName.isEmpty() ? QtFuture::makeReadyFuture(std::optional<qint64>())
                                           : packageIdOf(db, packageName);
        return setId
            .then([db, words, limit](const std::optional<qint64> &id) {
                QVariantList values{words.first};
                if (id)
                    values.append(*id);
                if (!words.further.isEmpty())
                    values.append(words.furtherAsJson());
                values.append(limit);
                return db->rawQuery(searchStatement(id.has_value(), !words.further.isEmpty()), values);
            })
            .unwrap()
            .then([db, query](const QList<platform::Row> &rows) {
                return setKeysOfRows(db, rows).then([rows, query](const SetKeyMemo &setKeys) {
                    QList<SearchResult> results;
                    for (const platform::Row &row : rows) {
                        const auto setKey = setKeyOf(setKeys, optionalInteger(row.value(QStringLiteral("packageId"))));
                        const QString license = registeredLicense(setKey);
                        results.append({*setKey, row.value(QStringLiteral("icon")).toString(), license});
                    }
                    printLine(toolkit::oneLineText(query) + QStringLiteral(" found ")
                              + QString::number(results.size()));
                    return results;
                });
            })
            .unwrap();
    });
}

QFuture<QList<SearchResult>> dbListPackage(const QString &packageName)
{
    return withCatalogue<QList<SearchResult>>([packageName](const DatabasePtr &db) {
        return packageIdOf(db, packageName)
            .then([db](const std::optional<qint64> &id) {
                return db->rawQuery(QStringLiteral("SELECT packageId, icon FROM icon WHERE packageId=?"), {orNull(id)});
            })
            .unwrap()
            .then([packageName](const QList<platform::Row> &rows) {
                const QString license = registeredLicense(packageName);
                QList<SearchResult> results;
                results.reserve(rows.size());
                for (const platform::Row &row : rows)
                    results.append({packageName, row.value(QStringLiteral("icon")).toString(), license});
                return results;
            });
    });
}

QFuture<QStringList> dbGetPackageNames()
{
    return withCatalogue<QStringList>([](const DatabasePtr &db) {
        return db->rawQuery(QStringLiteral("SELECT packageName FROM package ORDER BY _id"))
            .then([](const QList<platform::Row> &rows) {
                QStringList names;
                for (const platform::Row &row : rows)
                    names.append(row.value(QStringLiteral("packageName")).toString());
                return names;
            });
    });
}

QFuture<std::optional<QString>> getPackageName(std::optional<qint64> packageId)
{
    try {
        return packageNameOf(openConnection(), packageId);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<std::optional<QString>>(std::current_exception());
    }
}

QFuture<std::optional<qint64>> getPackageId(const QString &packageName)
{
    try {
        return packageIdOf(openConnection(), packageName);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<std::optional<qint64>>(std::current_exception());
    }
}

QString splitWithCapital(const QString &text)
{
    QString spaced;
    spaced.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString codePoint = text.mid(i, pair ? 2 : 1);
        if (codePoint == codePoint.toUpper())
            spaced += u' ';
        spaced += codePoint;
        i += codePoint.size();
    }
    return spaced.trimmed();
}

} // namespace app
