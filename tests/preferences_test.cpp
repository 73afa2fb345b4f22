// The preferences and the favourites store over the real preference plug-in.

#include "tests/support/blocked_directory.h"
#include "tests/support/console_lines.h"
#include "tests/support/plugin_test_bed.h"
#include "tests/support/running_copy.h"

#include "app/model/favorites.h"
#include "app/model/preference_writes.h"
#include "app/model/settings.h"
#include "app/platform/shared_preferences.h"
#include "protocol/channels.h"

#include <QCborMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <limits>
#include <optional>

using app::Favorites;
using app::Settings;

namespace {

namespace protocol = ::protocol::shared_preferences;

// Fixture that resets every key the settings use before each test, so tests do not depend on one
// another's stored values.
class PreferencesTest : public PluginTestBed
{
protected:
    void SetUp() override
    {
        // The settings are loaded before the store is fetched and cleared, so both start from the
        // same state.
        await(Settings::loadSettings());
        // The store's in-memory copy and the record of its writes live as
        // long as the process: start every test with nothing stored and
        // outside a failure streak, which a write that succeeds ends.
        auto *store = await(platform::SharedPreferences::getInstance());
        // Each removal is followed through preferenceWrites, so a removal that succeeds also ends
        // any failure streak left by an earlier test.
        for (const char *key : {"gridviewIconSize", "isListView", "maxSearchResults", "favorites", "otherApps"})
            await(app::preferenceWrites().follow(store->remove(QString::fromLatin1(key))));
    }

    // What the platform holds under key, once the writes started so far are done.
    QCborValue stored(const char *key)
    {
        // A key that is absent gives an undefined QCborValue, which tests compare to QCborValue().
        return await(invoke(protocol::name, protocol::getAll)).toMap().value(QString::fromLatin1(key));
    }
};

TEST_F(PreferencesTest, DefaultsWithNothingStored)
{
    EXPECT_EQ(Settings::gridViewIconSize(), 70);
    EXPECT_TRUE(Settings::isListView());
    EXPECT_EQ(Settings::maxSearchResults(), 100);
    // With nothing stored, the favourites read as one empty key, not an empty list.
    EXPECT_EQ(Settings::getFavorites(), QStringList{QString()});

    // The default other-apps value is a JSON array holding one record.
    const QJsonDocument otherApps = QJsonDocument::fromJson(Settings::otherApps().toUtf8());
    ASSERT_TRUE(otherApps.isArray());
    ASSERT_EQ(otherApps.array().size(), 1);
    const QJsonObject record = otherApps.array().first().toObject();
    // QJsonObject::keys comes back sorted, so this list fixes the exact fields: six of them.
    EXPECT_EQ(record.keys(), QStringList({"android_url", "desc", "flutter", "image", "ios_url", "title"}));
    for (const QString &key : record.keys())
        EXPECT_TRUE(record.value(key).isString()) << key.toStdString();

    QStringList options;
    for (const auto &[label, size] : Settings::gridIconSizeOptions())
        options << label + u'=' + QString::number(size);
    // Each option's label is the size written as text, e.g. "50=50".
    EXPECT_EQ(options, QStringList({"50=50", "70=70", "100=100", "140=140", "200=200"}));
}

TEST_F(PreferencesTest, WritesReadBackAtOnceAndReachThePlatformWithTheirTypes)
{
    Settings::gridViewIconSize(90);
    Settings::isListView(false);
    Settings::maxSearchResults(250);
    // The setters are not awaited, so the reads below come before the platform answers.
    Settings::setOtherApps(QStringLiteral("[]"));
    // Read before the platform writes have been answered.
    EXPECT_EQ(Settings::gridViewIconSize(), 90);
    EXPECT_FALSE(Settings::isListView());
    EXPECT_EQ(Settings::maxSearchResults(), 250);
    EXPECT_EQ(Settings::otherApps(), "[]");

    // Comparing QCborValues tells 90 the integer from 90.0, so each type must reach the platform
    // unchanged.
    EXPECT_EQ(stored("gridviewIconSize"), QCborValue(90));
    EXPECT_EQ(stored("isListView"), QCborValue(false));
    EXPECT_EQ(stored("maxSearchResults"), QCborValue(250));
    EXPECT_EQ(stored("otherApps"), QCborValue(QStringLiteral("[]")));
}

TEST_F(PreferencesTest, FavoritesStoredForm)
{
    const struct
    {
        QStringList saved;
        QString stored;
        QStringList readBack;
    } cases[] = {
        {{}, "", {""}},
        {{""}, "", {""}},
        {{"", "MdiIcons.abTesting"}, ",MdiIcons.abTesting", {"", "MdiIcons.abTesting"}},
        {{"Icons.home", "", "MdiIcons.heart"}, "Icons.home,,MdiIcons.heart", {"Icons.home", "", "MdiIcons.heart"}},
        {{"Icons.home", ""}, "Icons.home,", {"Icons.home", ""}},
    };
    for (const auto &[saved, text, readBack] : cases) {
        SCOPED_TRACE(text.toStdString());
        Settings::saveFavorites(saved);
        EXPECT_EQ(Settings::getFavorites(), readBack);
        EXPECT_EQ(stored("favorites"), QCborValue(text));
    }
}

TEST_F(PreferencesTest, AStoredValueOfAnotherTypeReadsAsTheDefaultAndIsKept)
{
    // Only something other than the accessors can store one: here the
    // store's typed writes, in the application a hand-edited file.
    auto *store = await(platform::SharedPreferences::getInstance());
    // Each of the five keys gets a value whose type differs from what its accessor reads.
    await(store->setBool(QStringLiteral("maxSearchResults"), true));
    await(store->setString(QStringLiteral("gridviewIconSize"), QStringLiteral("big")));
    await(store->setInt(QStringLiteral("isListView"), 0));
    await(store->setInt(QStringLiteral("favorites"), 5));
    await(store->setBool(QStringLiteral("otherApps"), false));
    ConsoleLines console;
    // Reading twice checks that a mismatch is reported only on the first read.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(Settings::maxSearchResults(), 100);
        EXPECT_EQ(Settings::gridViewIconSize(), 70);
        EXPECT_TRUE(Settings::isListView());
        EXPECT_EQ(Settings::getFavorites(), QStringList{QString()});
        EXPECT_EQ(Settings::otherApps().front(), u'[');
    }
    // One line per key, however often it is read.
    EXPECT_EQ(console.lines().size(), 5) << console.lines().join(u'\n').toStdString();
    for (const char *key : {"maxSearchResults", "gridviewIconSize", "isListView", "favorites", "otherApps"}) {
        EXPECT_EQ(console.lines().filter(u'"' + QString::fromLatin1(key) + u'"').size(), 1) << key;
    }
    // Reading the default does not overwrite the stored value of the wrong type.
    EXPECT_EQ(stored("maxSearchResults"), QCborValue(true));

    Settings::maxSearchResults(250);
    EXPECT_EQ(Settings::maxSearchResults(), 250);
    // The setter replaces the mismatched value with an integer.
    EXPECT_EQ(stored("maxSearchResults"), QCborValue(250));
}

TEST_F(PreferencesTest, SizesAndLimitsBelowOneReadAsTheirDefaults)
{
    const struct
    {
        qint64 stored;
        qint64 gridViewIconSize;
        qint64 maxSearchResults;
    } cases[] = {{0, 70, 100}, {-1, 70, 100}, {std::numeric_limits<qint64>::min(), 70, 100}, {1, 1, 1}};
    for (const auto &[stored, gridViewIconSize, maxSearchResults] : cases) {
        SCOPED_TRACE(stored);
        Settings::gridViewIconSize(stored);
        Settings::maxSearchResults(stored);
        EXPECT_EQ(Settings::gridViewIconSize(), gridViewIconSize);
        EXPECT_EQ(Settings::maxSearchResults(), maxSearchResults);
    }
}

class FavoritesTest : public PreferencesTest
{
protected:
    // The one store, loaded again from what is stored now; console lines
    // from its load only.
    Favorites &loadedStore(ConsoleLines &console)
    {
        // The same instance is used across tests, so it is loaded anew from whatever is stored
        // now.
        Favorites &store = Favorites::singleton();
        // The console is cleared before the load, so only the load's own lines remain.
        console.clear();
        store.load();
        return store;
    }

    // A command run by one of the running copies and the copy's list after it.
    struct CopyStep
    {
        // The copy is held by reference, because each RunningCopy stays owned by the test that
        // started it.
        testing_support::RunningCopy &copy;
        const char *command;
        const char *answer;
    };

    static void runInTurn(std::initializer_list<CopyStep> steps)
    {
        for (const auto &[copy, command, answer] : steps) {
            SCOPED_TRACE(command);
            // Steps run in list order, and each checks the copy's answer to its command.
            EXPECT_EQ(copy.run(QString::fromLatin1(command)), answer);
        }
    }
};

TEST_F(FavoritesTest, EmptyStoreLoadsOneEmptyKey)
{
    ConsoleLines console;
    Favorites &store = loadedStore(console);
    EXPECT_EQ(store.favoriteKeys(), QStringList{QString()});
    EXPECT_FALSE(store.isFavorite(QStringLiteral("MdiIcons.abTesting")));
    // A list holding only the empty key prints as [].
    EXPECT_EQ(console.lines(), QStringList{"favorites loaded: []"});
}

TEST_F(FavoritesTest, AddAndRemoveSaveBeforeTheyNotify)
{
    ConsoleLines console;
    Favorites &store = loadedStore(console);
    QStringList storedAtNotification;
    // The listener records what is stored at the moment it is called, which shows that each change
    // is saved before listeners hear of it.
    const auto handle = store.addListener([&] { storedAtNotification << Settings::getFavorites().join(u','); });

    store.add(QStringLiteral("MdiIcons.abTesting"));
    EXPECT_EQ(store.favoriteKeys(), QStringList({"", "MdiIcons.abTesting"}));
    EXPECT_TRUE(store.isFavorite(QStringLiteral("MdiIcons.abTesting")));
    EXPECT_EQ(stored("favorites"), QCborValue(QStringLiteral(",MdiIcons.abTesting")));

    store.remove(QStringLiteral("MdiIcons.abTesting"));
    EXPECT_EQ(store.favoriteKeys(), QStringList{QString()});
    // Removing an absent key still saves and notifies, so three notifications are expected below.
    store.remove(QStringLiteral("Icons.home")); // not there: saves and notifies all the same
    EXPECT_EQ(stored("favorites"), QCborValue(QString()));
    EXPECT_EQ(storedAtNotification, QStringList({",MdiIcons.abTesting", "", ""}));
    store.removeListener(handle);
}

TEST_F(FavoritesTest, AKeyIsKeptOnceAndOneRemovalClearsIt)
{
    ConsoleLines console;
    Favorites &store = loadedStore(console);
    store.add(QStringLiteral("Icons.home"));
    // Adding a key twice keeps one entry.
    store.add(QStringLiteral("Icons.home"));
    EXPECT_EQ(store.favoriteKeys(), QStringList({"", "Icons.home"}));
    EXPECT_EQ(stored("favorites"), QCborValue(QStringLiteral(",Icons.home")));
    store.remove(QStringLiteral("Icons.home"));
    EXPECT_FALSE(store.isFavorite(QStringLiteral("Icons.home")));
    EXPECT_EQ(stored("favorites"), QCborValue(QString()));
}

TEST_F(FavoritesTest, AKeyStoredTwiceShowsOnceAndIsStoredOnceWithTheNextChange)
{
    const struct
    {
        // A leading "-" means the key after it is removed, not added.
        const char *change; // the key added, or taken out after "-"
        const char *stored; // the stored text after it
    } cases[] = {
        {"MdiIcons.star", ",Icons.home,MdiIcons.heart,MdiIcons.star"},
        {"Icons.home", ",Icons.home,MdiIcons.heart"},
        {"-Icons.home", ",MdiIcons.heart"},
        {"-Icons.star", ",Icons.home,MdiIcons.heart"},
    };
    for (const auto &[change, text] : cases) {
        SCOPED_TRACE(change);
        // The stored text repeats two keys. Loading shows each once, and any next change, even
        // removing a key that is absent, stores the list without the repeats.
        Settings::saveFavorites({"", "Icons.home", "MdiIcons.heart", "Icons.home", "MdiIcons.heart"});
        ConsoleLines console;
        Favorites &store = loadedStore(console);
        EXPECT_EQ(store.favoriteKeys(), QStringList({"", "Icons.home", "MdiIcons.heart"}));
        const QString key = QString::fromLatin1(change);
        if (key.startsWith(u'-'))
            store.remove(key.mid(1));
        else
            store.add(key);
        EXPECT_EQ(stored("favorites"), QCborValue(QString::fromLatin1(text)));
        EXPECT_EQ(store.favoriteKeys().join(u','), QString::fromLatin1(text));
    }
}

TEST_F(FavoritesTest, AKeyTakenFromTheListItselfIsRemovedFromTheFile)
{
    ConsoleLines console;
    Favorites &store = loadedStore(console);
    store.add(QStringLiteral("Icons.home"));
    store.add(QStringLiteral("MdiIcons.heart"));
    // The key passed in comes from the store's own list, and the file must lose exactly that key.
    store.remove(store.favoriteKeys().last());
    EXPECT_EQ(stored("favorites"), QCborValue(QStringLiteral(",Icons.home")));
    EXPECT_EQ(store.favoriteKeys(), QStringList({"", "Icons.home"}));
}

TEST_F(FavoritesTest, LoadKeepsTheStoredOrderAndEmptyKeys)
{
    Settings::saveFavorites({"MdiIcons.heart", "", "Icons.home"});
    ConsoleLines console;
    Favorites &store = loadedStore(console);
    // The stored order is kept, and an empty key in the middle survives loading.
    EXPECT_EQ(store.favoriteKeys(), QStringList({"MdiIcons.heart", "", "Icons.home"}));
    EXPECT_EQ(console.lines(), QStringList{"favorites loaded: [MdiIcons.heart, , Icons.home]"});
}

TEST_F(FavoritesTest, AListenerThatThrowsIsReportedAndTheOthersStillRun)
{
    ConsoleLines console;
    Favorites &store = loadedStore(console);
    // Cleared again so that only the lines from the listeners' calls are counted.
    console.clear();
    int calls = 0;
    const auto throwing = store.addListener([] { throw std::runtime_error("listener failed"); });
    const auto counting = store.addListener([&calls] { ++calls; });

    EXPECT_NO_THROW(store.add(QStringLiteral("Icons.home")));
    EXPECT_NO_THROW(store.remove(QStringLiteral("Icons.home")));
    // The counting listener runs on both changes, even though the one before it throws each time.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(console.lines(),
              QStringList({"Unhandled exception: listener failed", "Unhandled exception: listener failed"}));
    // The throwing listener did not stop the save.
    EXPECT_EQ(stored("favorites"), QCborValue(QString()));
    store.removeListener(throwing);
    store.removeListener(counting);
}

// While the folder of the preferences cannot be written, the changes stay in
// use; the first write that fails is told, the next ones of its streak only
// printed; the first change written once the folder is writable again takes
// every earlier one along to the file and ends the streak.
TEST_F(FavoritesTest, ChangesThatCannotBeStoredAreToldOncePerStreakAndStoredWithTheNextThatCan)
{
    ConsoleLines console;
    Favorites &store = loadedStore(console);
    app::PreferenceWrites &writes = app::preferenceWrites();
    int told = 0;
    const auto handle = writes.addListener([&] { ++told; });
    const QString folderParent = homePath(QStringLiteral("XDG_CONFIG_HOME"));
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/shared_preferences.json");
    // The message names the file and the step that failed, as the system reported it.
    const QString message = "Not saved: cannot write the preferences file " + path
        + ": cannot create its directory: Not a directory";

    // The optional lets the block be lifted with reset and put back with emplace.
    std::optional<testing_support::BlockedDirectory> blocked(std::in_place, folderParent);
    console.clear();
    // Two changes fail: the streak is told once, while both failures are printed.
    store.add(QStringLiteral("Icons.home"));
    Settings::gridViewIconSize(100);
    EXPECT_EQ(stored("favorites"), QCborValue()) << "not written";
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(writes.isFailing());
    EXPECT_EQ(writes.failureMessage(), message);
    EXPECT_EQ(console.lines(), QStringList({message, message}));
    EXPECT_EQ(store.favoriteKeys(), QStringList({"", "Icons.home"}));
    EXPECT_EQ(Settings::gridViewIconSize(), 100);

    blocked.reset();
    // The first write that succeeds carries both earlier changes, favourites and icon size, and
    // ends the streak.
    store.add(QStringLiteral("Icons.star"));
    EXPECT_EQ(stored("favorites"), QCborValue(QStringLiteral(",Icons.home,Icons.star")));
    EXPECT_FALSE(writes.isFailing());
    // The restart confirms the changes are in the file, not only held by the plug-in.
    restartPlugins();
    EXPECT_EQ(stored("favorites"), QCborValue(QStringLiteral(",Icons.home,Icons.star"))) << "in the file";
    EXPECT_EQ(stored("gridviewIconSize"), QCborValue(100));

    // A new streak is told again. The other-apps list, which the user does
    // not change, starts none, and its write ends one as it stores the rest.
    blocked.emplace(folderParent);
    // A failed other-apps write leaves told at 1 and starts no streak.
    Settings::setOtherApps(QStringLiteral("[]"));
    EXPECT_EQ(stored("otherApps"), QCborValue()) << "not written";
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(writes.isFailing());
    // The failed isListView write starts a new streak and is told.
    Settings::isListView(false);
    EXPECT_EQ(stored("isListView"), QCborValue()) << "not written";
    EXPECT_EQ(told, 2);
    blocked.reset();
    // The other-apps write succeeds, stores the pending isListView along with it, and ends the
    // streak.
    Settings::setOtherApps(QStringLiteral("[]"));
    EXPECT_EQ(stored("isListView"), QCborValue(false));
    EXPECT_FALSE(writes.isFailing());
    blocked.emplace(folderParent);
    // Under the new block, isListView stays false in the file and the new streak is told a third
    // time.
    Settings::isListView(true);
    EXPECT_EQ(stored("isListView"), QCborValue(false)) << "not written";
    EXPECT_EQ(told, 3);
    blocked.reset();
    // Once the block is lifted, the next write stores the change and the streak ends.
    Settings::isListView(true);
    EXPECT_EQ(stored("isListView"), QCborValue(true));
    EXPECT_FALSE(writes.isFailing());
    writes.removeListener(handle);
}

TEST_F(FavoritesTest, RunningCopiesKeepEachOthersChanges)
{
    // Both copies load the store before either changes it.
    testing_support::RunningCopy first;
    // Each RunningCopy is a separate process that loads the same file.
    testing_support::RunningCopy second;
    // Each change keeps the other copy's earlier changes, even those made after this copy loaded.
    runInTurn({
        {first, "favorites", "favorites: "},
        {second, "favorites", "favorites: "},
        {first, "add Icons.home", "favorites: ,Icons.home"},
        {second, "add Icons.star", "favorites: ,Icons.home,Icons.star"},
        {first, "remove Icons.home", "favorites: ,Icons.star"},
        {second, "add MdiIcons.heart", "favorites: ,Icons.star,MdiIcons.heart"},
    });
    // A copy started now reads what both did.
    EXPECT_EQ(testing_support::RunningCopy().run(QStringLiteral("favorites")), "favorites: ,Icons.star,MdiIcons.heart");
}

TEST_F(FavoritesTest, RunningCopiesAddingOneKeyStoreItOnceAndOneRemovalTakesItOut)
{
    // All three copies show the key as no favourite before the first adds it.
    testing_support::RunningCopy first;
    testing_support::RunningCopy second;
    // All three copies load before any of them changes the store.
    testing_support::RunningCopy third;
    // The second add of a key that is already stored leaves one entry. The third copy's single
    // removal then takes it out, although that copy loaded before the key existed.
    runInTurn({
        {first, "favorites", "favorites: "},
        {second, "favorites", "favorites: "},
        {third, "favorites", "favorites: "},
        {first, "add Icons.home", "favorites: ,Icons.home"},
        {second, "add Icons.home", "favorites: ,Icons.home"},
        {third, "remove Icons.home", "favorites: "},
        {first, "add Icons.star", "favorites: ,Icons.star"},
    });
    // A copy started now reads the file.
    EXPECT_EQ(testing_support::RunningCopy().run(QStringLiteral("favorites")), "favorites: ,Icons.star");
}

} // namespace
