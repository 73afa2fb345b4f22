/*
 * Tests the preference plug-in over its channel (getAll, set, remove) and through the
 * SharedPreferences client. It covers typed values across a restart, failed writes that leave the
 * file whole and name the system's cause, corrupt or unreadable stores, refused arguments, and
 * separate processes writing the same file. PreferencesTest wraps the requests: set and remove
 * send a map of key and value, storedPreferences renders getAll in key order, and failure and
 * failureCode turn a PlatformException into comparable text. OtherCopy runs the writer program
 * beside this one, and tests call restartPlugins before checks that must see what the file holds.
 */
#include "tests/support/blocked_directory.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/plugin_test_bed.h"

#include "app/platform/shared_preferences.h"
#include "protocol/channels.h"

#include <QCborArray>
#include <QCborMap>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace protocol = ::protocol::shared_preferences;

// Fixture whose helpers send requests to the plug-in and turn the replies or failures into text or
// bytes that assertions can compare directly.
class PreferencesTest : public PluginTestBed
{
protected:
    // QLockFile takes a lock for stale when its holder's program file is not
    // named as the holder's application, so this program and the copies it
    // runs beside itself are named alike, as copies of the application are.
    static void SetUpTestSuite()
    {
        PluginTestBed::SetUpTestSuite();
        // For a binary named preferences_plugin_test, the application name becomes
        // "preferences_plugin_test". The AppConfigLocation path depends on this name and the
        // organization name, and OtherCopy passes both to the writer so it resolves the same file.
        QCoreApplication::setApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }

    QString storePath() const
    {
        // The file lies in the per-application config folder, so its full path follows the
        // application and organization names in force.
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
            + QStringLiteral("/shared_preferences.json");
    }

    // Every stored preference in key order, written out, so that comparisons
    // tell an integer from a double and failures read well.
    std::string storedPreferences()
    {
        // getAll goes through the plug-in, not the file directly. If the reply is not a map, toMap
        // yields an empty map, which then renders as an empty map.
        const QCborMap stored = await(invoke(protocol::name, protocol::getAll)).toMap();
        return inKeyOrder(stored);
    }

    // QCborMap keeps insertion order, so two maps holding equal entries can render differently.
    // Re-inserting through a QMap sorted by key makes the text deterministic, e.g. {"b": 1, "a":
    // 2.0} renders as {"a": 2.0, "b": 1}. Any key that is not a string becomes an empty string
    // here.
    static std::string inKeyOrder(const QCborMap &preferences)
    {
        QMap<QString, QCborValue> sorted;
        for (auto entry = preferences.begin(); entry != preferences.end(); ++entry)
            sorted.insert(entry.key().toString(), entry.value());
        QCborMap ordered;
        for (auto entry = sorted.cbegin(); entry != sorted.cend(); ++entry)
            ordered.insert(entry.key(), entry.value());
        return QCborValue(ordered).toDiagnosticNotation().toStdString();
    }

    QFuture<QCborValue> set(const QString &key, const QCborValue &value)
    {
        // The arguments are one map holding the key and the value, the form the plug-in's set
        // expects.
        return invoke(protocol::name, protocol::set, QCborMap{{protocol::key, key}, {protocol::value, value}});
    }

    QFuture<QCborValue> remove(const QString &key)
    {
        // The arguments are a map holding only the key.
        return invoke(protocol::name, protocol::remove, QCborMap{{protocol::key, key}});
    }

    // The error code of the failure the request ends with; empty if it succeeds.
    static QString failureCode(QFuture<QCborValue> request)
    {
        // Only a PlatformException is caught. Any other exception leaves the helper and fails the
        // test.
        try {
            await(request);
        } catch (const engine::PlatformException &error) {
            return error.code();
        }
        return {};
    }

    // The code and message of the failure the request ends with, as one
    // text; empty if it succeeds.
    static std::string failure(QFuture<QCborValue> request)
    {
        try {
            await(request);
        } catch (const engine::PlatformException &error) {
            // A code "write_error" with message "cannot write …" becomes "write_error cannot write
            // …", the form writeFailure builds.
            return (error.code() + u' ' + error.message()).toStdString();
        }
        return {};
    }

    // The failure of a write whose cause the system gave.
    std::string writeFailure(const char *cause) const
    {
        // For the cause "File too large" this yields "write_error cannot write the preferences
        // file <storePath>: File too large", which must match failure() exactly.
        return "write_error cannot write the preferences file " + storePath().toStdString() + ": " + cause;
    }

    void writeStoreFile(const QByteArray &content)
    {
        QFile file(storePath());
        // The folder is created first, because opening for writing does not create missing
        // directories. An ASSERT here only ends this helper, not the calling test.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        // WriteOnly truncates, so the file holds exactly the given bytes.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray readStoreFile()
    {
        QFile file(storePath());
        // A missing or unreadable file reads as empty bytes, so callers that need a file to exist
        // assert that the result is not empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Another running copy of the store: the preferences_writer program (named as
// this one), which stores the keys prefix0, prefix1, ... into the same file.
class OtherCopy
{
public:
    OtherCopy(const QString &prefix, int count)
    {
        // The writer's stderr is forwarded, while its stdout stays captured so that waitForStored
        // can count its "stored" lines.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The arguments are the organization name, the application name, the key prefix and the
        // number of keys.
        m_process.start(QStringLiteral(PREFERENCES_WRITER),
                        {QCoreApplication::organizationName(), QCoreApplication::applicationName(), prefix,
                         QString::number(count)});
    }
    ~OtherCopy()
    {
        // Killing first keeps a writer that is still running from outliving the test and touching
        // the next test's file.
        m_process.kill();
        m_process.waitForFinished();
    }

    // Waits until it has stored this many keys.
    bool waitForStored(int count)
    {
        // Each "stored\n" in the output counts one key. For example, waitForStored(4) ends after
        // two reads of "stored\nstored\n". The loop gives up if ten seconds pass without output.
        while (m_stored < count && m_process.waitForReadyRead(10000))
            m_stored += m_process.readAllStandardOutput().count("stored\n");
        return m_stored >= count;
    }

    // Waits until it has stored all its keys and ended.
    bool finish()
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(30000);
        // Succeeds only if the writer ended, exited normally and returned 0. A writer still
        // running after 30 seconds counts as a failure.
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0;
    }

    // Ends it at once, as a crash or kill -9 would.
    void kill()
    {
        // QProcess::kill sends SIGKILL on Unix, so the writer gets no chance to release its lock
        // or finish the file.
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    int m_stored = 0;
};

TEST_F(PreferencesTest, ClientKeepsTypesAcrossARestartOfTheStore)
{
    platform::SharedPreferences *preferences = await(platform::SharedPreferences::getInstance());
    // A second load returns the same store, not a new one.
    EXPECT_EQ(await(platform::SharedPreferences::getInstance()), preferences);

    // 2^62 + 1 needs 63 significant bits, more than a double keeps, so an integer routed through a
    // double would come back changed.
    const qint64 large = Q_INT64_C(4611686018427387905); // not representable as a double
    // The value mixes a leading comma, non-ASCII letters and a character outside the Basic
    // Multilingual Plane, to check that text is not split or re-encoded.
    const QString text = QStringLiteral(",MdiIcons.abTesting,ü→𝄞");
    // The writes are started without waiting. "removed" is set and then removed, so it ends absent
    // only if the writes stay in order.
    QList<QFuture<bool>> writes{
        preferences->setInt(QStringLiteral("gridviewIconSize"), 90),
        preferences->setInt(QStringLiteral("large"), large),
        preferences->setInt(QStringLiteral("negative"), -7),
        preferences->setBool(QStringLiteral("isListView"), false),
        preferences->setString(QStringLiteral("favorites"), text),
        preferences->setString(QStringLiteral("empty"), QString()),
        preferences->setBool(QStringLiteral("removed"), true),
        preferences->remove(QStringLiteral("removed")),
    };
    // Reads see the writes at once, before the platform has stored them.
    EXPECT_EQ(preferences->getInt(QStringLiteral("gridviewIconSize")), 90);
    EXPECT_EQ(preferences->getBool(QStringLiteral("isListView")), false);
    // The key removed in memory is gone at once, even though the removal may not be stored yet.
    EXPECT_FALSE(preferences->containsKey(QStringLiteral("removed")));
    EXPECT_EQ(preferences->getInt(QStringLiteral("absent")), std::nullopt);
    // A key read as another type than its value's reads as unset.
    EXPECT_EQ(preferences->getString(QStringLiteral("gridviewIconSize")), std::nullopt);
    // A boolean read as an integer gives nullopt, not 0.
    EXPECT_EQ(preferences->getInt(QStringLiteral("isListView")), std::nullopt);
    // Each write's future resolves to true once the platform has stored it.
    for (const QFuture<bool> &write : writes)
        EXPECT_TRUE(await(write));

    restartPlugins();
    const QCborMap expected{
        {QStringLiteral("gridviewIconSize"), 90}, {QStringLiteral("large"), large},
        {QStringLiteral("negative"), -7},         {QStringLiteral("isListView"), false},
        {QStringLiteral("favorites"), text},      {QStringLiteral("empty"), QString()},
    };
    // Comparing rendered text tells 90 from 90.0. "empty" must remain with an empty string, and
    // "removed" must not appear.
    EXPECT_EQ(storedPreferences(), inKeyOrder(expected));
}

TEST_F(PreferencesTest, AFailedWriteLeavesThePreviousFileWhole)
{
    // Awaiting this first write makes sure a file exists before its bytes are recorded.
    await(set(QStringLiteral("isDark"), true));
    const QByteArray before = readStoreFile();
    ASSERT_FALSE(before.isEmpty());
    {
        // For a 20-byte file the limit is 36 bytes: enough for small writes, far too small for
        // 100000 characters.
        const testing_support::FileSizeLimit limit(before.size() + 16);
        try {
            await(set(QStringLiteral("otherApps"), QString(100000, QLatin1Char('x'))));
            ADD_FAILURE() << "the write past the size limit succeeded";
        } catch (const engine::PlatformException &error) {
            EXPECT_EQ(error.code(), protocol::writeError);
        }
    }
    // The file is byte for byte what it was, so a write that failed left no partial content
    // behind.
    EXPECT_EQ(readStoreFile(), before);
    // getAll shows only the written key, not the refused value, both before and after the restart.
    EXPECT_EQ(storedPreferences(), inKeyOrder({{QStringLiteral("isDark"), true}}));
    restartPlugins();
    EXPECT_EQ(storedPreferences(), inKeyOrder({{QStringLiteral("isDark"), true}}));
}

// Each step of a write that fails says why, as the system told it; these
// faults stop root too.
TEST_F(PreferencesTest, AWriteThatFailsNamesTheSystemsCause)
{
    const QString configHome = homePath(QStringLiteral("XDG_CONFIG_HOME"));
    const struct
    {
        const char *what;
        // Each factory returns a guard whose destruction undoes the fault. Holding it as
        // shared_ptr<void> lets guards of different types share one table.
        std::function<std::shared_ptr<void>()> fault;
        const char *cause;
    } cases[] = {
        {"a file where its folder's parent should be",
         [&] { return std::make_shared<testing_support::BlockedDirectory>(configHome); },
         "cannot create its directory: Not a directory"},
        {"no room for the lock file", [] { return std::make_shared<testing_support::FileSizeLimit>(1); },
         "cannot create its lock file: File too large"},
        {"no room for the file", [] { return std::make_shared<testing_support::FileSizeLimit>(4096); },
         "File too large"},
    };
    const QString large(100000, QLatin1Char('x'));
    for (const auto &[what, fault, cause] : cases) {
        SCOPED_TRACE(what);
        // The guard lives only for this iteration, so each case starts without the previous fault.
        const std::shared_ptr<void> faulty = fault();
        EXPECT_EQ(failure(set(QStringLiteral("otherApps"), large)), writeFailure(cause));
    }
}

// Permission bits do not stop root, who skips these.
TEST_F(PreferencesTest, AWriteWithoutPermissionNamesTheSystemsCause)
{
    // geteuid is 0 for root, whom the read-only bits would not stop, so the expected failures
    // would not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write where the permission bits forbid it";
    const QString configHome = homePath(QStringLiteral("XDG_CONFIG_HOME"));
    const QString folder = QFileInfo(storePath()).path();
    const struct
    {
        const char *what;
        QString readOnly; // made first, then made read-only
        const char *cause;
    } cases[] = {
        {"its folder's parent is read-only", configHome, "cannot create its directory: Permission denied"},
        {"its folder is read-only", folder, "cannot create its lock file: Permission denied"},
    };
    for (const auto &[what, readOnly, cause] : cases) {
        SCOPED_TRACE(what);
        // mkpath also recreates the config home that the previous case removed.
        ASSERT_TRUE(QDir().mkpath(readOnly));
        // Read and execute without write lets the folder be entered but not changed.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(failure(set(QStringLiteral("isDark"), true)), writeFailure(cause));
        // Write permission is restored first, because removeRecursively cannot delete inside a
        // read-only folder.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QDir(configHome).removeRecursively());
    }
}

TEST_F(PreferencesTest, ACorruptFileGivesAClearErrorAndIsKept)
{
    // The contents are truncated JSON, an array instead of an object, an empty file, and bytes
    // that are not JSON.
    const QByteArray contents[] = {"{\"isDark\": tru", "[1, 2]", "", "\xff\xfe"};
    for (const QByteArray &content : contents) {
        SCOPED_TRACE(content.toStdString());
        writeStoreFile(content);
        // The restart makes the next request meet the corrupt file rather than any earlier state.
        restartPlugins();
        // Both a read and a write must be refused. A write that treated the file as empty would
        // replace it and lose the user's data.
        for (QFuture<QCborValue> request : {invoke(protocol::name, protocol::getAll), set(QStringLiteral("x"), 1)}) {
            try {
                await(request);
                ADD_FAILURE() << "a corrupt file was accepted";
            } catch (const engine::PlatformException &error) {
                EXPECT_EQ(error.code(), protocol::corruptStore);
                EXPECT_TRUE(error.message().contains(storePath())) << error.message().toStdString();
            }
        }
        // The corrupt file is left exactly as it was for the user to repair.
        EXPECT_EQ(readStoreFile(), content);
    }
}

TEST_F(PreferencesTest, KeysThatAnotherRunningCopyStoredStay)
{
    await(set(QStringLiteral("mine"), 1));
    // The writer stores theirs0 = 0 and theirs1 = 1 in the same file, after this process's first
    // write.
    OtherCopy other(QStringLiteral("theirs"), 2);
    ASSERT_TRUE(other.finish());
    // This second write must merge what the other copy stored instead of writing back only its own
    // earlier state.
    await(set(QStringLiteral("mine"), 2));
    restartPlugins();
    EXPECT_EQ(
        storedPreferences(),
        inKeyOrder({{QStringLiteral("mine"), 2}, {QStringLiteral("theirs0"), 0}, {QStringLiteral("theirs1"), 1}}));
}

TEST_F(PreferencesTest, CopiesWritingAtTheSameTimeLoseNoKey)
{
    constexpr int count = 100;
    // Three writers of 100 keys each run while this process writes its own 100 keys, so 400 keys
    // are expected.
    OtherCopy others[] = {{QStringLiteral("a"), count}, {QStringLiteral("b"), count}, {QStringLiteral("c"), count}};
    QCborMap expected;
    for (int i = 0; i < count; ++i) {
        // Each write here is awaited, so the overlap comes from the three writer processes, not
        // from this loop.
        await(set(QStringLiteral("mine") + QString::number(i), i));
        for (const char *prefix : {"mine", "a", "b", "c"})
            expected.insert(QString::fromLatin1(prefix) + QString::number(i), i);
    }
    for (OtherCopy &other : others)
        ASSERT_TRUE(other.finish());
    restartPlugins();
    EXPECT_EQ(storedPreferences(), inKeyOrder(expected));
}

TEST_F(PreferencesTest, ACopyKilledWhileWritingLeavesAWholeStoreThatTakesTheNextChange)
{
    // The kill moments are after 1, 4, 7 … 22 stored keys, which is 1 + 3 × round.
    constexpr int rounds = 8;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        OtherCopy other(QStringLiteral("killed"), 1000000);
        // Killed at another moment of its writing in every round; it may
        // hold the lock or be halfway through the file.
        ASSERT_TRUE(other.waitForStored(1 + 3 * round));
        other.kill();
        // An empty code means the write succeeded. A lock left by the killed writer must not block
        // it, and a half-written file must not be reported as corrupt.
        EXPECT_EQ(failureCode(set(QStringLiteral("after") + QString::number(round), round)), QString());
    }
    restartPlugins();
    const QCborMap stored = await(invoke(protocol::name, protocol::getAll)).toMap();
    // Only the keys written here are checked, because how many keys the killed writer stored
    // differs from run to run.
    for (int round = 0; round < rounds; ++round)
        EXPECT_EQ(stored.value(QStringLiteral("after") + QString::number(round)), QCborValue(round));
}

TEST_F(PreferencesTest, AChangeWhoseWriteFailedIsStoredWithTheNextChange)
{
    await(set(QStringLiteral("isDark"), true));
    const QString large(100000, QLatin1Char('x'));
    {
        // Room for the lock file, not for the large value.
        const testing_support::FileSizeLimit limit(readStoreFile().size() + 1000);
        EXPECT_EQ(failureCode(set(QStringLiteral("otherApps"), large)), protocol::writeError);
        // A removal can fail too, and it is likewise kept to be stored later.
        EXPECT_EQ(failureCode(remove(QStringLiteral("isDark"))), protocol::writeError);
    }
    await(set(QStringLiteral("gridviewIconSize"), 90));
    restartPlugins();
    // The next successful write carries both failed changes: otherApps is set and isDark is gone.
    EXPECT_EQ(storedPreferences(),
              inKeyOrder({{QStringLiteral("otherApps"), large}, {QStringLiteral("gridviewIconSize"), 90}}));
}

TEST_F(PreferencesTest, AStoreThatCannotBeReadIsAFailureNotAnEmptyStore)
{
    const QString configHome = homePath(QStringLiteral("XDG_CONFIG_HOME"));
    const struct
    {
        const char *what;
        std::function<void()> make;
    } cases[] = {
        {"a file where a directory of its path should be",
         [&] {
             // Creating a plain file at the config home means no folder can exist beneath it.
             QFile file(configHome);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
        {"a symbolic link to itself",
         [&] {
             ASSERT_TRUE(QDir().mkpath(QFileInfo(storePath()).path()));
             // A link that points to itself can never be resolved to a file.
             ASSERT_TRUE(QFile::link(storePath(), storePath()));
         }},
        {"a directory",
         [&] {
             // A directory at the file's own path cannot be read as a file.
             ASSERT_TRUE(QDir().mkpath(storePath()));
         }},
    };
    for (const auto &[what, make] : cases) {
        SCOPED_TRACE(what);
        make();
        restartPlugins();
        try {
            await(invoke(protocol::name, protocol::getAll));
            ADD_FAILURE() << "the store was read";
        } catch (const engine::PlatformException &error) {
            EXPECT_EQ(error.code(), protocol::corruptStore);
            EXPECT_TRUE(error.message().contains(storePath())) << error.message().toStdString();
        }
        // Any failure code is accepted here, as long as the write does not report success.
        EXPECT_NE(failureCode(set(QStringLiteral("isDark"), true)), QString());
        // The config home may now be a file or a directory, so either removal counts as cleanup.
        ASSERT_TRUE(QFile::remove(configHome) || QDir(configHome).removeRecursively());
    }
}

TEST_F(PreferencesTest, MalformedArgumentsAreRefusedAndTheFileIsKept)
{
    await(set(QStringLiteral("isDark"), true));
    const auto fileIdentity = [this] {
        struct stat status = {};
        ::stat(QFile::encodeName(storePath()).constData(), &status);
        // The inode changes if the file is replaced, and the bytes change if it is edited. Either
        // would show up in the comparison.
        return std::pair(status.st_ino, readStoreFile());
    };
    const auto before = fileIdentity();
    const QLatin1StringView key = protocol::key;
    const QLatin1StringView value = protocol::value;
    const struct
    {
        QLatin1StringView method;
        QCborValue arguments;
    } cases[] = {
        {protocol::set, {}},
        {protocol::set, QCborArray{QStringLiteral("isDark"), false}},
        {protocol::set, QCborMap{{key, 5}, {value, 1}}},
        {protocol::set, QCborMap{{key, QString()}, {value, 1}}},
        {protocol::set, QCborMap{{key, QStringLiteral("isDark")}}},
        {protocol::set, QCborMap{{key, QStringLiteral("isDark")}, {value, 1.5}}},
        {protocol::set, QCborMap{{key, QStringLiteral("isDark")}, {value, QCborValue(nullptr)}}},
        {protocol::remove, {}},
        {protocol::remove, QCborMap{}},
        {protocol::remove, QCborMap{{key, 5}}},
        {protocol::remove, QCborMap{{key, QString()}}},
        {protocol::remove, QCborArray{QStringLiteral("isDark")}},
    };
    for (const auto &[method, arguments] : cases) {
        SCOPED_TRACE(QString(method + u' ' + arguments.toDiagnosticNotation()).toStdString());
        // Each malformed request must be refused with badArguments rather than a generic failure.
        EXPECT_EQ(failureCode(invoke(protocol::name, method, arguments)), protocol::badArguments);
    }
    EXPECT_EQ(fileIdentity(), before);
}

TEST_F(PreferencesTest, ClientFailsOnAWriteReplyOfTheWrongType)
{
    // The store is loaded through the real plug-in, before the messenger is swapped.
    platform::SharedPreferences *preferences = await(platform::SharedPreferences::getInstance());
    engine::BinaryMessenger wrongReplies;
    engine::MethodChannel(&wrongReplies, protocol::name)
        .setMethodCallHandler(
            [](const engine::MethodCall &, const engine::MethodResult &result) { result.success(QCborArray{42}); });
    // From here on, each write the store sends gets an array reply instead of a boolean.
    platform::setMessenger(&wrongReplies);
    const struct
    {
        QFuture<bool> write;
        const char *method;
    } cases[] = {
        {preferences->setBool(QStringLiteral("isDark"), true), "set"},
        {preferences->remove(QStringLiteral("isDark")), "remove"},
    };
    for (const auto &[write, method] : cases) {
        try {
            await(write);
            ADD_FAILURE() << method << " succeeded";
        } catch (const std::runtime_error &error) {
            // The message names the method that got the wrong reply, "set" or "remove".
            EXPECT_EQ(error.what(),
                      "the preferences plug-in answered " + std::string(method)
                          + " with something other than a boolean");
        }
    }
}

} // namespace
