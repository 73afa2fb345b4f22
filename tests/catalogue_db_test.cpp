// The catalogue database over the real SQLite and directory plug-ins:
// install, open, search, listing.

#include "tests/support/console_lines.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/plugin_test_bed.h"
#include "tests/support/running_copy.h"

#include "app/catalogue_schema.h"
#include "app/db.h"
#include "app/model/settings.h"
#include "app/platform/shared_preferences.h"
#include "app/platform/sqflite.h"
#include "storage/bzip2.h"
#include "storage/sqlite_database.h"
#include "toolkit/services/asset_bundle.h"

#include <QCborMap>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThreadPool>
#include <QUuid>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using app::SearchResult;

namespace {

// A catalogue file of the test's own, written with SQLite directly.
class CatalogueFile
{
public:
    // Opens the file, creating an empty one when there is none.
    explicit CatalogueFile(const QString &path) { m_db.open(path); }

    void run(const QString &sql)
    {
        try {
            m_db.execute(sql);
        } catch (const storage::SqliteError &error) {
            ADD_FAILURE() << error.what();
        }
    }
    // The first column of the first row, as text.
    QString text(const QString &sql)
    {
        const QCborArray rows = m_db.query(sql);
        if (rows.isEmpty())
            return {};
        const QCborValue value = rows.first().toMap().begin().value();
        return value.isInteger() ? QString::number(value.toInteger()) : value.toString();
    }

    void createSchema(int version)
    {
        for (std::string_view statement : app::catalogueCreationStatements)
            run(QString::fromUtf8(statement));
        run(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }

    // Sets, by id from 1; icons as (set id, name, words).
    void fill(const QStringList &sets, const QList<std::tuple<int, QString, QStringList>> &icons)
    {
        for (const QString &set : sets)
            m_db.insert(QStringLiteral("INSERT INTO package (packageName, license) VALUES (?, 'x')"), {set});
        for (const auto &[setId, name, words] : icons) {
            const qint64 iconId = m_db.insert(QStringLiteral("INSERT INTO icon (packageId, icon) VALUES (?, ?)"),
                                              {setId, name});
            for (const QString &word : words)
                m_db.insert(QStringLiteral("INSERT INTO iconidx (word, packageId, iconid) VALUES (?, ?, ?)"),
                            {word, setId, iconId});
        }
    }

private:
    storage::SqliteDatabase m_db;
};

// The user and group ids of "nobody".
constexpr int nobody = 65534;

// Runs the calling thread as the user "nobody" while it lives, when the test
// runs as the super-user, who reads and writes every file; other threads keep
// their rights. The thread's real and effective ids both change, so that
// permission tests (access) answer as opening a file does. Each of the given
// directories becomes writable for everyone, and the directories from it up
// to the given top enterable.
class UnprivilegedFileAccess
{
public:
    UnprivilegedFileAccess(const QList<std::pair<QString, QString>> &writableUpTo)
        : m_active(::geteuid() == 0)
    {
        if (!m_active)
            return;
        // The pool's threads started before run as the super-user: they go,
        // so that the work started meanwhile runs on threads started as nobody.
        QThreadPool::globalInstance()->waitForDone();
        for (const auto &[writable, top] : writableUpTo) {
            for (QString directory = writable;; directory = QFileInfo(directory).path()) {
                const auto permissions = QFile::permissions(directory);
                m_changed.append({directory, permissions});
                QFile::setPermissions(directory,
                                      permissions | QFile::ExeOther | QFile::ReadOther
                                          | (directory == writable ? QFile::WriteOther : QFile::Permissions()));
                if (QDir(directory) == QDir(top))
                    break;
            }
        }
        // The system calls themselves: the C library's wrappers change the
        // ids of every thread. The saved ids stay the super-user's, so the
        // thread can take them back.
        ::syscall(SYS_setresgid, nobody, nobody, 0);
        ::syscall(SYS_setresuid, nobody, nobody, 0);
    }
    ~UnprivilegedFileAccess()
    {
        if (!m_active)
            return;
        ::syscall(SYS_setresuid, 0, 0, 0);
        ::syscall(SYS_setresgid, 0, 0, 0);
        for (const auto &[directory, permissions] : m_changed)
            QFile::setPermissions(directory, permissions);
        // A thread takes the ids of the thread that starts it: the pool's
        // threads started meanwhile run as nobody. They go, so that the
        // next tests' work runs on threads started with the super-user's.
        QThreadPool::globalInstance()->waitForDone();
    }

private:
    bool m_active;
    QList<std::pair<QString, QFile::Permissions>> m_changed;
};

// The failure's text, "" when the future succeeds.
template<typename T>
QString failureOf(QFuture<T> future)
{
    try {
        await(future);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The sets and icons of the small catalogue that most tests search.
const QStringList fixtureSets{"MdiIcons", "Icons", "Unregistered"};
const QList<std::tuple<int, QString, QStringList>> fixtureIcons{
    {1, "arrowLeft", {"arrow", "left"}},
    {1, "arrowLeftBold", {"arrow", "left", "bold"}},
    {1, "home", {"home"}},
    {1, "homeVariant", {"home", "variant"}},
    {2, "arrow_left", {"arrow", "left"}},
    {2, "home", {"home"}},
    {2, "home_work", {"home", "work"}},
    {2, "spacer_arrow", {""}},
    {3, "ghost", {"ghost"}},
};
// The fixture's hits of "arrow left" and of "home", in the order a search gives them.
const QStringList arrowLeft{"Icons.arrow_left", "MdiIcons.arrowLeft", "MdiIcons.arrowLeftBold"};
const QStringList homes{"Icons.home", "Icons.home_work", "MdiIcons.home", "MdiIcons.homeVariant"};

class CatalogueTest : public PluginTestBed
{
protected:
    void SetUp() override
    {
        toolkit::AssetBundle::setRootDirectory(m_assets.path());
        QDir(m_assets.path()).mkpath(QStringLiteral("assets"));
        await(app::Settings::loadSettings());
        await(await(platform::SharedPreferences::getInstance())->remove(QStringLiteral("maxSearchResults")));
        m_databases = await(platform::getDatabasesPath());
        // Starts every test from an installed catalogue and no open
        // connection (one may be left from the test before).
        install(fixtureSets, fixtureIcons);
    }
    void TearDown() override { toolkit::AssetBundle::setRootDirectory({}); }

    QString databasePath() const { return QDir(m_databases).filePath(QStringLiteral("icon.db")); }
    QString markerPath() const { return QDir(m_databases).filePath(QStringLiteral("dbinfo.txt")); }
    QString assetPath(const char *name) const { return m_assets.filePath(QStringLiteral("assets/") + name); }

    // Ships a catalogue of these sets and icons with a new marker.
    void ship(const QStringList &sets, const QList<std::tuple<int, QString, QStringList>> &icons)
    {
        const QString built = m_assets.filePath(QStringLiteral("built.db"));
        QFile::remove(built);
        {
            CatalogueFile file(built);
            file.createSchema(app::catalogueSchemaVersion);
            file.fill(sets, icons);
        }
        writeAll(assetPath("db.bz2"), storage::compressBzip2(readAll(built)));
        writeAll(assetPath("dbinfo.txt"), QUuid::createUuid().toByteArray() + '\n');
    }

    void install(const QStringList &sets, const QList<std::tuple<int, QString, QStringList>> &icons)
    {
        ship(sets, icons);
        await(app::copyDatabaseFromAsset());
    }

    static QStringList keys(const QList<SearchResult> &results)
    {
        QStringList keys;
        for (const SearchResult &result : results)
            keys << result.packageName + u'.' + result.icon;
        keys.sort();
        return keys;
    }

    QTemporaryDir m_assets;
    QString m_databases;
};

// ---- Install ----------------------------------------------------------------

TEST_F(CatalogueTest, InstallWritesNothingWhileThePairIsCurrent)
{
    const QDateTime written = QFileInfo(databasePath()).lastModified();
    ConsoleLines console;
    await(app::copyDatabaseFromAsset());
    EXPECT_EQ(console.lines(), QStringList{databasePath()});
    EXPECT_EQ(QFileInfo(databasePath()).lastModified(), written);
}

TEST_F(CatalogueTest, InstallRunsWhenEitherFileIsMissingOrTheMarkerDiffers)
{
    const QByteArray shipped = readAll(assetPath("dbinfo.txt"));
    const struct
    {
        const char *name;
        std::function<void()> change;
    } cases[] = {
        {"database missing",
         [&] {
             QFile::remove(databasePath());
         }},
        {"marker missing",
         [&] {
             QFile::remove(markerPath());
         }},
        {"marker without its line break",
         [&] {
             writeAll(markerPath(), shipped.trimmed());
         }},
        {"marker with another line break",
         [&] {
             writeAll(markerPath(), shipped + '\n');
         }},
        {"marker not UTF-8",
         [&] {
             writeAll(markerPath(), "\xff\xfe\x80 catalogue");
         }},
        {"database directory missing",
         [&] {
             QDir(m_databases).removeRecursively();
         }},
    };
    for (const auto &[name, change] : cases) {
        SCOPED_TRACE(name);
        writeAll(databasePath(), "stale");
        change();
        ConsoleLines console;
        await(app::copyDatabaseFromAsset());
        EXPECT_EQ(console.lines(), QStringList({"deflating archive: " + databasePath(), databasePath()}));
        EXPECT_EQ(readAll(markerPath()), shipped);
        EXPECT_NE(readAll(databasePath()), "stale");
        EXPECT_EQ(QDir(m_databases).entryList(QDir::Files), QStringList({"dbinfo.txt", "icon.db"}));
    }
    ConsoleLines console;
    await(app::copyDatabaseFromAsset());
    EXPECT_EQ(console.lines(), QStringList{databasePath()});
}

TEST_F(CatalogueTest, AFailedInstallLeavesBothFilesAsTheyWere)
{
    const QByteArray database = readAll(databasePath());
    const QByteArray marker = readAll(markerPath());
    const QByteArray archive = readAll(assetPath("db.bz2"));
    const struct
    {
        const char *name;
        QByteArray archive;
    } damaged[] = {
        {"not bzip2", "not an archive"},
        {"truncated", archive.left(archive.size() / 2)},
        {"data after the stream", archive + "trailing"},
    };
    for (const auto &[name, bytes] : damaged) {
        SCOPED_TRACE(name);
        writeAll(assetPath("db.bz2"), bytes);
        writeAll(assetPath("dbinfo.txt"), "a newer catalogue\n");
        EXPECT_ANY_THROW(await(app::copyDatabaseFromAsset()));
        EXPECT_EQ(readAll(databasePath()), database);
        EXPECT_EQ(readAll(markerPath()), marker);
        EXPECT_EQ(QDir(m_databases).entryList(QDir::Files), QStringList({"dbinfo.txt", "icon.db"}));
    }
    QFile::remove(assetPath("db.bz2"));
    EXPECT_ANY_THROW(await(app::copyDatabaseFromAsset()));
    EXPECT_EQ(readAll(markerPath()), marker);
}

TEST_F(CatalogueTest, ADecodedFileThatIsNoCatalogueFailsTheInstall)
{
    const QByteArray database = readAll(databasePath());
    const QByteArray marker = readAll(markerPath());
    const QString built = m_assets.filePath(QStringLiteral("other.db"));
    const auto databaseAtVersion = [&](int version) {
        QFile::remove(built);
        {
            CatalogueFile file(built);
            file.createSchema(version);
        }
        return readAll(built);
    };
    const struct
    {
        const char *name;
        QByteArray decoded;
    } cases[] = {
        {"empty", ""},
        {"text", "home arrow left\n"},
        {"a database truncated inside its header", databaseAtVersion(app::catalogueSchemaVersion).left(50)},
        {"a database of schema version 0", databaseAtVersion(0)},
        {"a database of a later schema version", databaseAtVersion(app::catalogueSchemaVersion + 1)},
    };
    for (const auto &[name, decoded] : cases) {
        SCOPED_TRACE(name);
        writeAll(assetPath("db.bz2"), storage::compressBzip2(decoded));
        writeAll(assetPath("dbinfo.txt"), "a newer catalogue\n");
        EXPECT_ANY_THROW(await(app::copyDatabaseFromAsset()));
        EXPECT_EQ(readAll(databasePath()), database);
        EXPECT_EQ(readAll(markerPath()), marker);
        EXPECT_EQ(QDir(m_databases).entryList(QDir::Files), QStringList({"dbinfo.txt", "icon.db"}));
    }
}

TEST_F(CatalogueTest, AnInstallRemovesTheDecodedCopiesOfEarlierInstalls)
{
    // Left by installs stopped between writing a new file and renaming it.
    for (const char *leftover : {"icon.db.a1B2c3", "icon.db.zzzzzz", "dbinfo.txt.Q9w8E7"})
        writeAll(QDir(m_databases).filePath(QLatin1String(leftover)), "SQLite format 3");
    // Not decoded copies: kept.
    const QStringList others{"dbinfo.txt.old", "icon.db.backup1", "icon.db.old", "other.db.a1B2c3"};
    for (const QString &other : others)
        writeAll(QDir(m_databases).filePath(other), "kept");
    ship(fixtureSets, fixtureIcons);
    await(app::copyDatabaseFromAsset());
    QStringList kept = QStringList({"dbinfo.txt", "icon.db"}) + others;
    kept.sort();
    EXPECT_EQ(QDir(m_databases).entryList(QDir::Files), kept);
}

TEST_F(CatalogueTest, AJournalLeftByAnUnfinishedWriteDoesNotTouchTheNewFile)
{
    // A write to the installed file that never finished: its rollback
    // journal holds the file's pages from before the write.
    const QString journal = databasePath() + QStringLiteral("-journal");
    const QString keptJournal = m_assets.filePath(QStringLiteral("journal"));
    {
        CatalogueFile file(databasePath());
        file.run(QStringLiteral("PRAGMA cache_size = 10"));
        file.run(QStringLiteral("BEGIN"));
        file.run(QStringLiteral("CREATE TABLE filler (data BLOB)"));
        file.run(QStringLiteral("INSERT INTO filler VALUES (zeroblob(1000000))"));
        file.run(QStringLiteral("DELETE FROM iconidx"));
        ASSERT_TRUE(QFile::copy(journal, keptJournal));
        file.run(QStringLiteral("ROLLBACK"));
    }
    ASSERT_TRUE(QFile::copy(keptJournal, journal));
    writeAll(databasePath() + QStringLiteral("-wal"), "stale log");
    writeAll(databasePath() + QStringLiteral("-shm"), "stale index");

    ship({"Icons"}, {{1, "house", {"home"}}});
    await(app::copyDatabaseFromAsset());
    EXPECT_EQ(QDir(m_databases).entryList(QDir::Files), QStringList({"dbinfo.txt", "icon.db"}));
    EXPECT_EQ(keys(await(app::dbSearch(QStringLiteral("home")))), QStringList{"Icons.house"});
    EXPECT_EQ(await(app::dbGetPackageNames()), QStringList{"Icons"});
}

TEST_F(CatalogueTest, AnUnreadableMarkerCountsAsStale)
{
    const QByteArray shipped = readAll(assetPath("dbinfo.txt"));
    writeAll(databasePath(), "stale");
    ASSERT_TRUE(QFile::setPermissions(markerPath(), {}));
    {
        // The super-user reads every file: the test's thread reads as nobody.
        const UnprivilegedFileAccess unprivileged(
            {{m_databases, homePath({})}, {m_assets.filePath(QStringLiteral("assets")), m_assets.path()}});
        ASSERT_FALSE(QFile(markerPath()).open(QIODevice::ReadOnly));
        ConsoleLines console;
        await(app::copyDatabaseFromAsset());
        EXPECT_EQ(console.lines(), QStringList({"deflating archive: " + databasePath(), databasePath()}));
    }
    EXPECT_EQ(readAll(markerPath()), shipped);
    EXPECT_NE(readAll(databasePath()), "stale");
}

TEST_F(CatalogueTest, InstalledFilesThatCannotBeReadOrWrittenAreReplaced)
{
    // The user's own files (nobody's, for the thread that runs as nobody) at
    // mode 000 in the directory for databases, which the user may write; a
    // new catalogue is shipped each time.
    const struct
    {
        const char *name;
        QStringList locked;
    } cases[] = {
        {"marker", {"dbinfo.txt"}},
        {"database", {"icon.db"}},
        {"both", {"dbinfo.txt", "icon.db"}},
    };
    for (const auto &[name, locked] : cases) {
        SCOPED_TRACE(name);
        ship(fixtureSets, fixtureIcons);
        const QByteArray shipped = readAll(assetPath("dbinfo.txt"));
        writeAll(databasePath(), "stale");
        for (const QString &file : locked) {
            const QString path = QDir(m_databases).filePath(file);
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
            }
            ASSERT_TRUE(QFile::setPermissions(path, {}));
        }
        {
            const UnprivilegedFileAccess unprivileged(
                {{m_databases, homePath({})}, {m_assets.filePath(QStringLiteral("assets")), m_assets.path()}});
            ConsoleLines console;
            EXPECT_NO_THROW(await(app::copyDatabaseFromAsset()));
            EXPECT_EQ(console.lines(), QStringList({"deflating archive: " + databasePath(), databasePath()}));
            // The next start finds the pair current.
            console.clear();
            EXPECT_NO_THROW(await(app::copyDatabaseFromAsset()));
            EXPECT_EQ(console.lines(), QStringList{databasePath()});
            EXPECT_EQ(readAll(markerPath()), shipped);
        }
        EXPECT_NE(readAll(databasePath()), "stale");
        EXPECT_EQ(QDir(m_databases).entryList(QDir::Files), QStringList({"dbinfo.txt", "icon.db"}));
    }
}

TEST_F(CatalogueTest, AFailedInstallStaysAFailureUntilAnInstallSucceeds)
{
    // A first start on a disk that takes a few pages of the catalogue only.
    QFile::remove(databasePath());
    QFile::remove(markerPath());
    const QString cause = QString::fromLocal8Bit(std::strerror(EFBIG));
    {
        const testing_support::FileSizeLimit limit(16 * 1024);
        const QString installFailure = failureOf(app::copyDatabaseFromAsset());
        EXPECT_TRUE(installFailure.endsWith(": " + cause)) << installFailure.toStdString();
        // Each query tries the install again and fails with its cause,
        // instead of finding nothing in an empty catalogue.
        for (const QString &failure :
             {failureOf(app::dbSearch(QStringLiteral("home"))), failureOf(app::dbGetPackageNames())})
            EXPECT_EQ(failure, "The icon catalogue could not be installed: " + installFailure);
        EXPECT_EQ(QDir(m_databases).entryList(QDir::Files), QStringList());
    }
    // Once the disk takes it, the next search installs the catalogue.
    EXPECT_EQ(keys(await(app::dbSearch(QStringLiteral("home")))),
              QStringList({"Icons.home", "Icons.home_work", "MdiIcons.home", "MdiIcons.homeVariant"}));
    EXPECT_EQ(QDir(m_databases).entryList(QDir::Files), QStringList({"dbinfo.txt", "icon.db"}));
}

TEST_F(CatalogueTest, AFailedUpdateLeavesTheInstalledCatalogueInUse)
{
    // The update ships another catalogue whose install fails.
    const struct
    {
        const char *name;
        bool fullDisk;
    } updates[] = {
        {"damaged archive", false},
        {"full disk", true},
    };
    for (const auto &[name, fullDisk] : updates) {
        for (const bool openBefore : {false, true}) {
            SCOPED_TRACE(std::string(name) + (openBefore ? ", connection open" : ", connection still to open"));
            install(fixtureSets, fixtureIcons); // leaves no connection open
            if (openBefore)
                await(app::dbGetPackageNames());
            const QByteArray marker = readAll(markerPath());
            ship({"Icons"}, {{1, "house", {"home"}}});
            if (!fullDisk)
                writeAll(assetPath("db.bz2"), "not an archive");
            std::optional<testing_support::FileSizeLimit> limit;
            if (fullDisk)
                limit.emplace(16 * 1024);
            EXPECT_FALSE(failureOf(app::copyDatabaseFromAsset()).isEmpty());
            EXPECT_EQ(keys(await(app::dbSearch(QStringLiteral("home")))), homes);
            EXPECT_EQ(await(app::dbGetPackageNames()), fixtureSets);
            // The next start tries the update again.
            EXPECT_EQ(readAll(markerPath()), marker);
        }
    }
}

// The number that a process had, which has ended.
qint64 endedProcessId()
{
    QProcess ended;
    ended.start(QStringLiteral("true"));
    EXPECT_TRUE(ended.waitForStarted());
    const qint64 process = ended.processId();
    EXPECT_TRUE(ended.waitForFinished());
    return process;
}

// The content that QLockFile writes into a lock file: the process number,
// the program's name and the machine's.
QByteArray lockFileNaming(qint64 process, const QString &program, const QString &host)
{
    return QByteArray::number(process) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n';
}

TEST_F(CatalogueTest, RunningCopiesStartedAtOnceInstallOnceAndAllUseTheCatalogue)
{
    // First starts over one home, each installing the shipped catalogue: one
    // installs it, the others wait and then find it installed. A copy killed
    // while it installed may have left its lock file, naming a process that
    // has ended or one that a running copy has now.
    enum class LeftLock { None, EndedProcess, FirstCopy };
    const struct
    {
        const char *name;
        int copies;
        LeftLock leftLock;
    } cases[] = {
        {"two copies", 2, LeftLock::None},
        {"four copies over a lock of an ended process", 4, LeftLock::EndedProcess},
        {"four copies over a lock that names one of them", 4, LeftLock::FirstCopy},
    };
    const QString program = QFileInfo(QStringLiteral(RUNNING_COPY)).fileName();
    for (const auto &[name, copyCount, leftLock] : cases) {
        SCOPED_TRACE(name);
        std::vector<testing_support::RunningCopy> copies(copyCount);
        const QDir databases(copies.front().run(QStringLiteral("databases")));
        // The copies' pair is stale: each start installs.
        QFile::remove(databases.filePath(QStringLiteral("dbinfo.txt")));
        if (leftLock != LeftLock::None) {
            const qint64 process = leftLock == LeftLock::FirstCopy ? copies.front().processId() : endedProcessId();
            writeAll(databases.filePath(QStringLiteral("icon.db.lock")),
                     lockFileNaming(process, program, QSysInfo::machineHostName()));
        }
        for (testing_support::RunningCopy &copy : copies)
            copy.send(QStringLiteral("install"));
        QStringList answers;
        for (testing_support::RunningCopy &copy : copies)
            answers << copy.answer();
        const QString joined = answers.join(u'|');
        EXPECT_EQ(answers.filter(QRegularExpression(QStringLiteral("^installed, "))).size(), 1) << joined.toStdString();
        // Every copy found the same icons in the one whole catalogue.
        const QString hits = answers.first().section(u' ', -1);
        EXPECT_GT(hits.toInt(), 0) << joined.toStdString();
        EXPECT_EQ(answers.filter(QRegularExpression(QStringLiteral("^(installed, )?found ") + hits + u'$')).size(),
                  copyCount)
            << joined.toStdString();
        CatalogueFile installed(databases.filePath(QStringLiteral("icon.db")));
        EXPECT_EQ(installed.text(QStringLiteral("PRAGMA integrity_check")), "ok");
    }
}

TEST_F(CatalogueTest, ALockFileThatNoRunningCopyHoldsHoldsUpNoStart)
{
    const QString lock = databasePath() + QStringLiteral(".lock");
    const QByteArray endedProcess = lockFileNaming(endedProcessId(), QStringLiteral("true"), {});
    const QString thisProgram = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Left by a copy stopped between creating the lock file and writing its
    // process number into it, or at any time, a while ago or just now,
    // whatever it names: a process that has ended, this very process (its
    // number given again, as in a container every start has the same one),
    // or a copy on another machine that shares the home; whoever owns it: a
    // copy run by the super-user over the user's folders leaves one that the
    // user may not write, or not even read.
    constexpr QFile::Permissions writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    constexpr QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const struct
    {
        const char *name;
        QByteArray content;
        bool leftLongAgo;
        bool update;
        QFile::Permissions permissions = writable;
    } cases[] = {
        {"empty, the pair current", "", false, false},
        {"empty since long ago, an update shipped", "", true, true},
        {"empty, an update shipped", "", false, true},
        {"no process number, an update shipped", "not a process\n", true, true},
        {"an ended process, an update shipped", endedProcess, false, true},
        {"this process, an update shipped",
         lockFileNaming(QCoreApplication::applicationPid(), thisProgram, QSysInfo::machineHostName()), false, true},
        {"another machine, an hour ago, an update shipped",
         lockFileNaming(QCoreApplication::applicationPid(), thisProgram, QStringLiteral("some-other-host")), true,
         true},
        {"read-only, an update shipped", "", false, true, readOnly},
        {"unreadable, an update shipped", "", false, true, {}},
    };
    for (const auto &[name, content, leftLongAgo, update, permissions] : cases) {
        SCOPED_TRACE(name);
        install(fixtureSets, fixtureIcons);
        if (update)
            ship({"Icons"}, {{1, "house", {"home"}}});
        writeAll(lock, content);
        if (leftLongAgo) {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
        }
        ASSERT_TRUE(QFile::setPermissions(lock, permissions));
        {
            // The super-user writes every file: the install runs as nobody,
            // for whom the lock file is another user's.
            std::optional<UnprivilegedFileAccess> unprivileged;
            if (permissions != writable)
                unprivileged.emplace(QList<std::pair<QString, QString>>{
                    {m_databases, homePath({})}, {m_assets.filePath(QStringLiteral("assets")), m_assets.path()}});
            EXPECT_EQ(failureOf(app::copyDatabaseFromAsset()).toStdString(), "");
            EXPECT_EQ(keys(await(app::dbSearch(QStringLiteral("home")))), update ? QStringList{"Icons.house"} : homes);
        }
        // An install took the lock over and let it go; a start that
        // installs nothing leaves it alone.
        EXPECT_EQ(QFileInfo::exists(lock), !update);
        QFile::remove(lock);
    }
}

TEST_F(CatalogueTest, AnInstallKeepsItsLockHoweverLongItTakes)
{
    // A running copy that holds the install lock for long, as a long install
    // does, keeps it all along: another copy, starting meanwhile, waits until
    // it is let go, then installs the catalogue and finds its icons.
    testing_support::RunningCopy installing;
    testing_support::RunningCopy starting;
    ASSERT_EQ(installing.run(QStringLiteral("lock")), "locked");
    starting.send(QStringLiteral("install"));
    EXPECT_EQ(starting.answer(std::chrono::seconds(5)).toStdString(), "");
    EXPECT_EQ(installing.run(QStringLiteral("unlock")), "unlocked");
    const QString answer = starting.answer();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^installed, found [1-9]")).match(answer).hasMatch())
        << answer.toStdString();
}

TEST_F(CatalogueTest, ALockFileThatCannotBeOpenedFailsTheInstallWithTheSystemsCause)
{
    // The lock file is a link into a folder that is missing: it cannot be
    // created.
    const QString lock = databasePath() + QStringLiteral(".lock");
    ASSERT_TRUE(QFile::link(homePath(QStringLiteral("missing/icon.db.lock")), lock));
    ship({"Icons"}, {{1, "house", {"home"}}});
    EXPECT_EQ(failureOf(app::copyDatabaseFromAsset()).toStdString(),
              "Unable to lock " + lock.toStdString() + ": No such file or directory");
    EXPECT_EQ(keys(await(app::dbSearch(QStringLiteral("home")))), homes);
}

TEST_F(CatalogueTest, TheMarkerIsWrittenOnlyOnceTheDatabaseIsInPlace)
{
    const QByteArray marker = readAll(markerPath());
    // A directory where the database goes cannot be replaced by the new file.
    QFile::remove(databasePath());
    QDir(m_databases).mkpath(QStringLiteral("icon.db/occupied"));
    ship(fixtureSets, fixtureIcons);
    EXPECT_ANY_THROW(await(app::copyDatabaseFromAsset()));
    EXPECT_EQ(readAll(markerPath()), marker);
    EXPECT_EQ(QDir(m_databases).entryList(QDir::Files), QStringList{"dbinfo.txt"});
}

TEST_F(CatalogueTest, QueriesWaitForARunningInstallAndThenUseTheNewFile)
{
    EXPECT_EQ(keys(await(app::dbSearch(QStringLiteral("home")))),
              QStringList({"Icons.home", "Icons.home_work", "MdiIcons.home", "MdiIcons.homeVariant"}));

    ship({"Icons"}, {{1, "house", {"home"}}});
    const auto installing = app::copyDatabaseFromAsset();
    const auto during = app::dbSearch(QStringLiteral("home"));
    const auto names = app::dbGetPackageNames();
    await(installing);
    EXPECT_EQ(keys(await(during)), QStringList{"Icons.house"});
    EXPECT_EQ(await(names), QStringList{"Icons"});
    EXPECT_EQ(keys(await(app::dbSearch(QStringLiteral("home")))), QStringList{"Icons.house"});
}

TEST_F(CatalogueTest, QueriesUnderWayWhenAnInstallStartsFinishOnTheOldFile)
{
    const QStringList oldHomes{"Icons.home", "Icons.home_work", "MdiIcons.home", "MdiIcons.homeVariant"};
    for (const bool openBefore : {false, true}) {
        SCOPED_TRACE(openBefore ? "connection open" : "connection still to open");
        install(fixtureSets, fixtureIcons); // leaves no connection open
        if (openBefore)
            await(app::dbGetPackageNames());
        ship({"Icons"}, {{1, "house", {"home"}}});
        const auto search = app::dbSearch(QStringLiteral("home"));
        const auto listing = app::dbListPackage(QStringLiteral("MdiIcons"));
        const auto installing = app::copyDatabaseFromAsset();
        EXPECT_EQ(keys(await(search)), oldHomes);
        EXPECT_EQ(await(listing).size(), 4);
        await(installing);
        EXPECT_EQ(keys(await(app::dbSearch(QStringLiteral("home")))), QStringList{"Icons.house"});
    }
}

// ---- Open -------------------------------------------------------------------

TEST_F(CatalogueTest, AMissingFileIsInstalledAgainInsteadOfCreatedEmpty)
{
    QFile::remove(databasePath());
    EXPECT_EQ(failureOf(app::dbGetPackageNames()),
              "The icon catalogue is not installed: " + databasePath() + " is missing");
    EXPECT_FALSE(QFileInfo::exists(databasePath()));
    EXPECT_EQ(await(app::dbGetPackageNames()), fixtureSets);
}

TEST_F(CatalogueTest, AnEmptyFileGetsTheEmptySchema)
{
    writeAll(databasePath(), "");
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    EXPECT_EQ(await(app::dbGetPackageNames()), QStringList());
    EXPECT_TRUE(await(app::dbSearch(QStringLiteral("home"))).isEmpty());

    CatalogueFile file(databasePath());
    EXPECT_EQ(file.text(QStringLiteral("PRAGMA user_version")), "1");
    EXPECT_EQ(file.text(QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                                       "WHERE name NOT LIKE 'sqlite%' ORDER BY rowid)")),
              "versions icon idx_icon iconidx idx_icon_word package idx_package");
    EXPECT_EQ(file.text(QStringLiteral("SELECT id || ' ' || version FROM versions")), "db 1");
    const qint64 created = file.text(QStringLiteral("SELECT updateTime FROM versions")).toLongLong();
    EXPECT_GE(created, before);
    EXPECT_LE(created, QDateTime::currentMSecsSinceEpoch());
}

TEST_F(CatalogueTest, StoredSchemaVersionDecidesWhatTheOpenRuns)
{
    const auto replaceDatabase = [&](int version) {
        QFile::remove(databasePath());
        CatalogueFile file(databasePath());
        file.createSchema(version);
        file.fill({"Icons"}, {{1, "home", {"home"}}});
    };
    // Version 2: nothing runs, the version becomes 1.
    replaceDatabase(2);
    EXPECT_EQ(keys(await(app::dbSearch(QStringLiteral("home")))), QStringList{"Icons.home"});
    EXPECT_EQ(CatalogueFile(databasePath()).text(QStringLiteral("PRAGMA user_version")), "1");

    // Version 0 over existing tables: the creation fails, now and later.
    ship(fixtureSets, fixtureIcons);
    await(app::copyDatabaseFromAsset()); // forgets the open connection
    replaceDatabase(0);
    EXPECT_ANY_THROW(await(app::dbSearch(QStringLiteral("home"))));
    EXPECT_ANY_THROW(await(app::dbGetPackageNames()));
    EXPECT_EQ(CatalogueFile(databasePath()).text(QStringLiteral("PRAGMA user_version")), "0");
}

// ---- Queries ----------------------------------------------------------------

TEST_F(CatalogueTest, SearchFindsTheIconsThatCarryEveryWord)
{
    const struct
    {
        QString query;
        QString set;
        QStringList hits;
    } cases[] = {
        {"home", "", homes},
        {"home", "Icons", {"Icons.home", "Icons.home_work"}},
        {"home", "FontAwesomeIcons", homes},
        {"Home", "", homes},
        {"HOME variant", "", {"MdiIcons.homeVariant"}},
        {"arrow left", "", arrowLeft},
        {"arrow Left", "", arrowLeft},
        {"arrow LEFT", "MdiIcons", {"MdiIcons.arrowLeft", "MdiIcons.arrowLeftBold"}},
        {"arrow ", "", arrowLeft},
        {" arrow", "", arrowLeft},
        {"  arrow  Bold ", "", {"MdiIcons.arrowLeftBold"}},
        {"arrow w_l", "", {"Icons.arrow_left"}},
        {"arrow %", "", {}},
        {"arrow left bold", "", {"MdiIcons.arrowLeftBold"}},
        {"arrow right", "", {}},
        {"home '); DROP TABLE icon; --", "", {}},
    };
    for (const auto &[query, set, hits] : cases) {
        SCOPED_TRACE(("\"" + query + "\" in \"" + set + "\"").toStdString());
        ConsoleLines console;
        const QList<SearchResult> results = await(app::dbSearch(query, set));
        EXPECT_EQ(keys(results), hits);
        EXPECT_EQ(console.lines(), QStringList({"running query", query + " found " + QString::number(hits.size())}));
        for (const SearchResult &result : results)
            EXPECT_EQ(result.license, result.packageName == "Icons" ? "BSD" : "MIT");
    }
    EXPECT_EQ(await(app::dbGetPackageNames()), fixtureSets);
}

// Text pasted into the search field arrives as the field holds it; a caller
// that passes it on unchanged gets the same words: line breaks and tabs
// part words as spaces do, control characters are no part of a word, and
// the console's line stays one line.
TEST_F(CatalogueTest, PastedTextSearchesAsItsOneLineForm)
{
    const struct
    {
        QString pasted;
        QString oneLine;
        QStringList hits;
    } cases[] = {
        {"home\n", "home ", homes},
        {"arrow\nleft", "arrow left", arrowLeft},
        {"arrow\r\nleft", "arrow left", arrowLeft},
        {"arrow\tleft", "arrow left", arrowLeft},
        {QString::fromUtf16(u"home ho\0xx", 10), "home hoxx", {}},
        {QString::fromUtf16(u"arrow\u00A0left"), QString::fromUtf16(u"arrow\u00A0left"), arrowLeft},
    };
    for (const auto &[pasted, oneLine, hits] : cases) {
        SCOPED_TRACE(oneLine.toStdString());
        ConsoleLines console;
        EXPECT_EQ(keys(await(app::dbSearch(pasted))), hits);
        EXPECT_EQ(console.lines(), QStringList({"running query", oneLine + " found " + QString::number(hits.size())}));
    }
}

TEST_F(CatalogueTest, SearchesOfAnyLengthGiveTheirHits)
{
    // A name of 46 different characters holds 1,081 different substrings.
    const QString longName = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789_$~^-+=!%&");
    auto icons = fixtureIcons;
    icons.append({1, longName, {"long"}});
    install(fixtureSets, icons);
    QStringList partsOfLongName{"long"};
    for (qsizetype start = 0; partsOfLongName.size() < 1000; ++start) {
        for (qsizetype length = 1; start + length <= longName.size() && partsOfLongName.size() < 1000; ++length)
            partsOfLongName.append(longName.mid(start, length));
    }
    QStringList wordsOfNoName = partsOfLongName;
    wordsOfNoName.last() = QStringLiteral("zz");

    const struct
    {
        const char *name;
        QString query;
        QStringList hits;
    } cases[] = {
        {"one word", "home", homes},
        {"three words", "arrow left bold", {"MdiIcons.arrowLeftBold"}},
        {"the same word 1,000 times", QStringList(1000, QStringLiteral("home")).join(u' '), homes},
        {"the same words again and again",
         QStringList(500, QStringLiteral("home work")).join(u' '),
         {"Icons.home_work"}},
        {"1,000 different words", partsOfLongName.join(u' '), {"MdiIcons." + longName}},
        {"1,000 different words, one in no name", wordsOfNoName.join(u' '), {}},
        {"20,000 characters without a space", QString(20000, u'h'), {}},
        {"10,000 spaces: no word, as one space", QString(10000, u' '), {"Icons.spacer_arrow"}},
    };
    for (const auto &[name, query, hits] : cases) {
        SCOPED_TRACE(name);
        QList<SearchResult> results;
        EXPECT_NO_THROW(results = await(app::dbSearch(query)));
        EXPECT_EQ(keys(results), hits);
    }
}

TEST_F(CatalogueTest, TheLimitCountsHits)
{
    app::Settings::maxSearchResults(2);
    // The two first "arrow" rows are MdiIcons' and hold no "_".
    EXPECT_EQ(keys(await(app::dbSearch(QStringLiteral("arrow _")))), QStringList{"Icons.arrow_left"});
    EXPECT_EQ(await(app::dbSearch(QStringLiteral("arrow"))).size(), 2);
    EXPECT_EQ(await(app::dbSearch(QStringLiteral("arrow left"))).size(), 2);
    EXPECT_EQ(keys(await(app::dbSearch(QStringLiteral("arrow left"), QStringLiteral("Icons")))),
              QStringList{"Icons.arrow_left"});
}

TEST_F(CatalogueTest, AHitOfAnUnregisteredSetFailsTheWholeSearch)
{
    const struct
    {
        const char *name;
        QString change; // made to the installed file, which no connection holds
        QString query;
    } cases[] = {
        {"set key not in the registry", "", "ghost"},
        {"a hit of several words", "", "ghost gh"},
        {"no package row", "DELETE FROM package WHERE _id = 3", "ghost"},
        {"package name NULL", "UPDATE package SET packageName = NULL WHERE _id = 3", "ghost"},
    };
    for (const auto &[name, change, query] : cases) {
        SCOPED_TRACE(name);
        install(fixtureSets, fixtureIcons);
        if (!change.isEmpty())
            CatalogueFile(databasePath()).run(change);
        ConsoleLines console;
        EXPECT_ANY_THROW(await(app::dbSearch(query)));
        EXPECT_EQ(console.lines(), QStringList{"running query"});
    }
}

TEST_F(CatalogueTest, ListingAndSetKeys)
{
    // The set lookups never open the catalogue; the install left none open.
    EXPECT_ANY_THROW(await(app::getPackageName(2)));
    EXPECT_ANY_THROW(await(app::getPackageId(QStringLiteral("Icons"))));

    const QList<SearchResult> mdi = await(app::dbListPackage(QStringLiteral("MdiIcons")));
    EXPECT_EQ(mdi,
              QList<SearchResult>({{"MdiIcons", "arrowLeft", "MIT"},
                                   {"MdiIcons", "arrowLeftBold", "MIT"},
                                   {"MdiIcons", "home", "MIT"},
                                   {"MdiIcons", "homeVariant", "MIT"}}));
    EXPECT_TRUE(await(app::dbListPackage(QStringLiteral("FontAwesomeIcons"))).isEmpty());
    EXPECT_ANY_THROW(await(app::dbListPackage(QStringLiteral("Unregistered"))));
    EXPECT_ANY_THROW(await(app::dbListPackage(QStringLiteral("Nowhere"))));

    EXPECT_EQ(await(app::dbGetPackageNames()), fixtureSets);
    EXPECT_EQ(await(app::getPackageName(2)), std::optional<QString>(QStringLiteral("Icons")));
    EXPECT_EQ(await(app::getPackageName(99)), std::optional<QString>(QString()));
    EXPECT_EQ(await(app::getPackageId(QStringLiteral("Icons"))), std::optional<qint64>(2));
    EXPECT_EQ(await(app::getPackageId(QStringLiteral("Nowhere"))), std::nullopt);
    CatalogueFile(databasePath()).run(QStringLiteral("UPDATE package SET packageName = NULL WHERE _id = 3"));
    EXPECT_EQ(await(app::getPackageName(3)), std::nullopt);
}

TEST(SplitWithCapital, PutsASpaceBeforeEveryCharacterWithoutALowerCase)
{
    const std::pair<QString, QString> cases[] = {
        {"abTesting", "ab Testing"},
        {"numeric10BoxOutline", "numeric 1 0 Box Outline"},
        {"ten_k", "ten _k"},
        {"ABC", "A B C"},
        {"", ""},
        {"Home", "Home"},
        {"3dRotation", "3d Rotation"},
        {"straße", "straße"},
        {QStringLiteral("a\U0001D400b"), QStringLiteral("a \U0001D400b")}, // a capital beyond 16 bits
        {"ten k", "ten  k"},
    };
    for (const auto &[text, split] : cases)
        EXPECT_EQ(app::splitWithCapital(text), split) << text.toStdString();
}

} // namespace
