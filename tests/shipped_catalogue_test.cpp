// The catalogue that the build ships: its rows agree with the compiled-in
// icon tables and every word the detail sheet offers finds its icon.

#include "tests/support/plugin_test_bed.h"

#include "app/db.h"
#include "app/icon_index.h"
#include "app/model/settings.h"
#include "app/platform/shared_preferences.h"
#include "app/platform/sqflite.h"
#include "storage/bzip2.h"
#include "storage/sqlite_database.h"
#include "toolkit/services/asset_bundle.h"

#include <gtest/gtest.h>

#include <QCborMap>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

class ShippedCatalogue : public ::testing::Test
{
protected:
    // Runs once before the suite's first test. It unpacks the shipped bzip2 archive into a fresh
    // temporary directory and opens the result, so every test reads the same decompressed
    // catalogue.
    static void SetUpTestSuite()
    {
        QFile archive(QDir(toolkit::AssetBundle::rootDirectory()).filePath(QStringLiteral("assets/db.bz2")));
        ASSERT_TRUE(archive.open(QIODevice::ReadOnly)) << archive.fileName().toStdString();
        directory = new QTemporaryDir;
        QFile file(directory->filePath(QStringLiteral("icon.db")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed after decoding so all buffered bytes reach disk before SQLite opens
        // it by name.
        storage::decodeBzip2(archive.readAll(), file);
        file.close();
        db = new storage::SqliteDatabase;
        db->open(file.fileName());
    }

    static void TearDownTestSuite()
    {
        // The database is deleted before the directory, so it is closed before the temporary
        // directory that holds its file is removed.
        delete db;
        delete directory;
    }

    // Each row's columns as texts.
    static QList<QStringList> rows(const char *sql, const QVariantList &arguments = {})
    {
        // Every argument is converted to text before binding, including numbers such as an icon
        // id.
        QCborArray values;
        for (const QVariant &argument : arguments)
            values.append(argument.toString());
        QList<QStringList> result;
        // Each row comes back as a CBOR map. Its columns are appended in the map's iteration
        // order, so whole-row comparisons rely on that order matching the SELECT's column list.
        for (const QCborValue &row : db->query(QString::fromLatin1(sql), values)) {
            QStringList texts;
            const QCborMap columns = row.toMap();
            for (auto column = columns.begin(); column != columns.end(); ++column)
                texts << (column.value().isInteger() ? QString::number(column.value().toInteger())
                                                     : column.value().toString());
            result << texts;
        }
        return result;
    }

    // Shared by every test in the suite. It is created in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static inline QTemporaryDir *directory = nullptr;
    static inline storage::SqliteDatabase *db = nullptr;
};

// The words that the detail sheet offers as search chips for an icon name.
QStringList chipWords(QString name)
{
    // Underscores become spaces, and a name written wholly in capitals is lowercased before
    // splitting. For example, "HOME_OUTLINE" becomes "home outline".
    name.replace(u'_', u' ');
    if (name == name.toUpper())
        name = name.toLower();
    QStringList words = app::splitWithCapital(name).toLower().split(u' ');
    // Words shorter than two characters are dropped, so a single letter is never looked up in the
    // index.
    words.removeIf([](const QString &word) { return word.size() < 2; });
    return words;
}

} // namespace

TEST_F(ShippedCatalogue, SchemaVersionAndMarker)
{
    EXPECT_EQ(rows("PRAGMA user_version"), QList<QStringList>{{"1"}});
    QFile marker(QDir(toolkit::AssetBundle::rootDirectory()).filePath(QStringLiteral("assets/dbinfo.txt")));
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_FALSE(marker.readAll().trimmed().isEmpty());
}

TEST_F(ShippedCatalogue, OnePackageRowPerRegisteredSetInRegistryOrder)
{
    QList<QStringList> expected;
    qsizetype id = 0;
    // The expected ids count up from 1 in the registry's iteration order. Each row therefore pairs
    // the n-th registered set with _id n and that set's license.
    for (const auto &[setKey, info] : app::packageInfoMap().entries())
        expected.append({QString::number(++id), setKey, info.value(u"license").toString()});
    // Pins the number of registered sets, so adding or removing one shows up here as well as in
    // the row comparison.
    EXPECT_EQ(expected.size(), 27);
    EXPECT_EQ(rows("SELECT _id, packageName, license FROM package ORDER BY _id"), expected);
}

TEST_F(ShippedCatalogue, EveryIconIsInTheGlyphIndexOnce)
{
    const auto icons = rows("SELECT packageName, icon FROM icon JOIN package ON package._id = icon.packageId");
    EXPECT_EQ(icons.size(), 32795);
    QSet<QString> keys;
    for (const QStringList &icon : icons) {
        // The key has the same "Set.icon" shape as the one the glyph index is looked up by.
        const QString key = icon[0] + u'.' + icon[1];
        EXPECT_NE(app::iconIndex().find(key), nullptr) << key.toStdString();
        keys.insert(key);
    }
    // Because duplicates collapse in the set, equal sizes mean no set/icon pair occurs twice.
    EXPECT_EQ(keys.size(), icons.size());
    // No icon may point to a missing or null package, or the join above would have silently
    // dropped it.
    EXPECT_EQ(rows("SELECT count(*) FROM icon WHERE packageId IS NULL OR packageId NOT IN (SELECT _id FROM package)"),
              QList<QStringList>{{"0"}});
}

TEST_F(ShippedCatalogue, HomeFindsIconsOfSeveralSets)
{
    // The WHERE on word discards rows with no index match, so the LEFT JOIN acts as an inner join
    // here.
    const auto sets = rows("SELECT DISTINCT icon.packageId FROM icon LEFT JOIN iconidx ON icon._id = iconidx.iconid "
                           "WHERE word=?",
                           {"home"});
    EXPECT_GE(sets.size(), 5);
}

TEST_F(ShippedCatalogue, EveryChipWordFindsItsIcon)
{
    const auto icons = rows("SELECT _id, icon FROM icon");
    qsizetype checked = 0;
    for (const QStringList &icon : icons) {
        for (const QString &word : chipWords(icon[1])) {
            // Exactly one index row per word and icon is required: a missing entry gives 0 and a
            // duplicated one gives 2.
            const auto found = rows("SELECT count(*) FROM iconidx WHERE word=? AND iconid=?", {word, icon[0]});
            EXPECT_EQ(found, QList<QStringList>{{"1"}}) << icon[1].toStdString() << ": " << word.toStdString();
            ++checked;
        }
    }
    // Checking more words than there are icons shows the loop really exercised the index rather
    // than passing on empty word lists.
    EXPECT_GT(checked, icons.size());
}

namespace {

// Searches through the SQLite plug-in on the installed shipped catalogue,
// against the icons found in the file directly.
class ShippedCatalogueSearch : public PluginTestBed
{
protected:
    // The order matters: the maxSearchResults preference is removed so the default limit applies,
    // and the asset database is copied into the databases path before this fixture opens that
    // copy.
    void SetUp() override
    {
        await(app::Settings::loadSettings());
        await(await(platform::SharedPreferences::getInstance())->remove(QStringLiteral("maxSearchResults")));
        await(app::copyDatabaseFromAsset());
        m_db.open(QDir(await(platform::getDatabasesPath())).filePath(QStringLiteral("icon.db")));
    }

    // "Set.icon" for each row of (set key, icon name), in row order.
    QStringList keys(const char *sql, const QString &word)
    {
        QStringList keys;
        for (const QCborValue &row : m_db.query(QString::fromLatin1(sql), {word}))
            keys << row[QLatin1StringView("packageName")].toString() + u'.' + row[QLatin1StringView("icon")].toString();
        return keys;
    }

    // Every icon under the index word whose name contains each further word
    // regardless of case, in no particular order.
    QStringList iconsCarrying(const QStringList &words)
    {
        // Only the first word is matched exactly against the index. For ["home", "outline"], the
        // list keeps the icons indexed under "home" whose names contain "outline" in any case.
        QStringList found = keys("SELECT packageName, icon FROM icon JOIN iconidx ON icon._id = iconidx.iconid "
                                 "JOIN package ON package._id = icon.packageId WHERE word = ?",
                                 words.first());
        found.removeIf([&words](const QString &key) {
            // The icon name is everything after the first dot of the key.
            const QString name = key.section(u'.', 1);
            return !std::all_of(words.begin() + 1, words.end(),
                                [&name](const QString &word) { return name.contains(word, Qt::CaseInsensitive); });
        });
        // Sorted so callers can compare it with a sorted result list.
        found.sort();
        return found;
    }

    static QStringList keysOf(const QList<app::SearchResult> &results)
    {
        QStringList keys;
        for (const app::SearchResult &result : results)
            keys << result.packageName + u'.' + result.icon;
        return keys;
    }

    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    storage::SqliteDatabase m_db;
};

TEST_F(ShippedCatalogueSearch, SeveralWordsFindTheIconsThatCarryEveryWord)
{
    const struct
    {
        // The typed text goes to the search as is, while the expectation is built from its
        // lowercased, space-split words. "Home" and the padded "  home   outline " therefore test
        // case folding and extra spaces.
        QString typed;
        qsizetype carrying;
    } cases[] = {
        {"file pdf", 12},      {"alert circle outline", 4}, {"account circle", 14}, {"home outline", 53},
        {"chevron right", 32}, {"arrow left", 209},         {"Home", 202},          {"  home   outline ", 53},
    };
    const qsizetype limit = app::Settings::maxSearchResults();
    // Holds only because SetUp removed any stored preference.
    ASSERT_EQ(limit, 100);
    for (const auto &[typed, carrying] : cases) {
        SCOPED_TRACE(typed.toStdString());
        const QStringList words = typed.toLower().split(u' ', Qt::SkipEmptyParts);
        const QStringList expected = iconsCarrying(words);
        EXPECT_EQ(expected.size(), carrying);
        const QStringList found = keysOf(await(app::dbSearch(typed)));
        // Results are capped at the limit. For example, "arrow left" carries 209 icons but returns
        // 100, while "file pdf" returns all 12.
        EXPECT_EQ(found.size(), std::min(limit, carrying));
        // The result holds no duplicate keys.
        EXPECT_EQ(found.size(), QSet<QString>(found.begin(), found.end()).size());
        for (const QString &key : found)
            EXPECT_TRUE(expected.contains(key)) << key.toStdString();
    }
}

TEST_F(ShippedCatalogueSearch, EachKeyTypedFindsWhatEveryWordSoFarNames)
{
    // The limit is raised so that most prefixes return every matching icon.
    app::Settings::maxSearchResults(500);
    const QString typed = QStringLiteral("arrow left");
    for (qsizetype length = 1; length <= typed.size(); ++length) {
        const QString prefix = typed.left(length);
        SCOPED_TRACE(prefix.toStdString());
        // Each prefix is an exact first word plus partial later words. For example, "arrow l"
        // expects the icons indexed under "arrow" whose names contain "l".
        const QStringList expected = iconsCarrying(prefix.split(u' ', Qt::SkipEmptyParts));
        const QStringList found = keysOf(await(app::dbSearch(prefix)));
        EXPECT_EQ(found.size(), std::min<qsizetype>(500, expected.size()));
        for (const QString &key : found)
            EXPECT_TRUE(expected.contains(key)) << key.toStdString();
        // The full set is compared only when it fits under the limit. Otherwise the test checks
        // only that every returned key is a valid match.
        if (expected.size() <= 500) {
            EXPECT_EQ(sorted(found), expected);
        }
    }
}

TEST_F(ShippedCatalogueSearch, OneLowerCaseWordFindsWhatItFoundBefore)
{
    // The statement of one-word searches, the index word compared as typed.
    const char *oneWord = "SELECT packageName, icon FROM icon LEFT JOIN iconidx ON icon._id = iconidx.iconid "
                          "JOIN package ON package._id = icon.packageId WHERE word = ? LIMIT 0, 100";
    qsizetype total = 0;
    for (const char *word : {"home", "arrow", "ab", "abtesting", "10", "a", "account", "file", "github", "box",
                             "outline", "zzz", "3x", "alarm", "settings"}) {
        SCOPED_TRACE(word);
        const QStringList found = keysOf(await(app::dbSearch(QString::fromLatin1(word))));
        // The lists must be equal in order as well as in content.
        EXPECT_EQ(found, keys(oneWord, QString::fromLatin1(word)));
        total += found.size();
    }
    // Ensures the words together returned enough rows for the comparisons to mean something.
    EXPECT_GT(total, 500);
}

} // namespace
