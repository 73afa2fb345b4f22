#include "tests/support/plugin_test_bed.h"

#include "app/platform/shared_preferences.h"
#include "protocol/channels.h"

#include <QCborMap>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>

#include <csignal>
#include <sys/resource.h>

namespace {

namespace protocol = ::protocol::shared_preferences;

class PreferencesTest : public PluginTestBed
{
protected:
    QString storePath() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
            + QStringLiteral("/shared_preferences.json");
    }

    // Every stored preference in key order, written out, so that comparisons
    // tell an integer from a double and failures read well.
    std::string storedPreferences()
    {
        const QCborMap stored = await(invoke(protocol::name, protocol::getAll)).toMap();
        return inKeyOrder(stored);
    }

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
        return invoke(protocol::name, protocol::set, QCborMap{{protocol::key, key}, {protocol::value, value}});
    }

    void writeStoreFile(const QByteArray &content)
    {
        QFile file(storePath());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray readStoreFile()
    {
        QFile file(storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Writes fail once the process has written this many bytes into one file,
// as when the program dies in the middle of writing the file.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }

private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = nullptr;
};

TEST_F(PreferencesTest, ClientKeepsTypesAcrossARestartOfTheStore)
{
    platform::SharedPreferences *preferences = await(platform::SharedPreferences::getInstance());
    EXPECT_EQ(await(platform::SharedPreferences::getInstance()), preferences);

    const qint64 large = Q_INT64_C(4611686018427387905); // not representable as a double
    const QString text = QStringLiteral(",MdiIcons.abTesting,ü→𝄞");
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
    EXPECT_FALSE(preferences->containsKey(QStringLiteral("removed")));
    EXPECT_EQ(preferences->getInt(QStringLiteral("absent")), std::nullopt);
    EXPECT_THROW(preferences->getString(QStringLiteral("gridviewIconSize")), std::runtime_error);
    EXPECT_THROW(preferences->getInt(QStringLiteral("isListView")), std::runtime_error);
    for (const QFuture<bool> &write : writes)
        EXPECT_TRUE(await(write));

    restartPlugins();
    const QCborMap expected{
        {QStringLiteral("gridviewIconSize"), 90}, {QStringLiteral("large"), large},
        {QStringLiteral("negative"), -7},         {QStringLiteral("isListView"), false},
        {QStringLiteral("favorites"), text},      {QStringLiteral("empty"), QString()},
    };
    EXPECT_EQ(storedPreferences(), inKeyOrder(expected));
}

TEST_F(PreferencesTest, AFailedWriteLeavesThePreviousFileWhole)
{
    await(set(QStringLiteral("isDark"), true));
    const QByteArray before = readStoreFile();
    ASSERT_FALSE(before.isEmpty());
    {
        const FileSizeLimit limit(before.size() + 16);
        try {
            await(set(QStringLiteral("otherApps"), QString(100000, QLatin1Char('x'))));
            ADD_FAILURE() << "the write past the size limit succeeded";
        } catch (const engine::PlatformException &error) {
            EXPECT_EQ(error.code(), protocol::writeError);
        }
    }
    EXPECT_EQ(readStoreFile(), before);
    EXPECT_EQ(storedPreferences(), inKeyOrder({{QStringLiteral("isDark"), true}}));
    restartPlugins();
    EXPECT_EQ(storedPreferences(), inKeyOrder({{QStringLiteral("isDark"), true}}));
}

TEST_F(PreferencesTest, ACorruptFileGivesAClearErrorAndIsKept)
{
    const QByteArray contents[] = {"{\"isDark\": tru", "[1, 2]", "", "\xff\xfe"};
    for (const QByteArray &content : contents) {
        SCOPED_TRACE(content.toStdString());
        writeStoreFile(content);
        restartPlugins();
        for (QFuture<QCborValue> request : {invoke(protocol::name, protocol::getAll), set(QStringLiteral("x"), 1)}) {
            try {
                await(request);
                ADD_FAILURE() << "a corrupt file was accepted";
            } catch (const engine::PlatformException &error) {
                EXPECT_EQ(error.code(), protocol::corruptStore);
                EXPECT_TRUE(error.message().contains(storePath())) << error.message().toStdString();
            }
        }
        EXPECT_EQ(readStoreFile(), content);
    }
}

} // namespace
