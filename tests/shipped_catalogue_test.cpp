// The catalogue that the build ships: its rows agree with the compiled-in
// icon tables and every word the detail sheet offers finds its icon.

#include "app/db.h"
#include "app/icon_index.h"
#include "toolkit/asset_bundle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <bzlib.h>
#include <sqlite3.h>

namespace {

class ShippedCatalogue : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QFile archive(QDir(toolkit::AssetBundle::rootDirectory()).filePath(QStringLiteral("assets/db.bz2")));
        ASSERT_TRUE(archive.open(QIODevice::ReadOnly)) << archive.fileName().toStdString();
        QByteArray compressed = archive.readAll();
        QByteArray database(64 << 20, Qt::Uninitialized);
        auto length = unsigned(database.size());
        ASSERT_EQ(
            BZ2_bzBuffToBuffDecompress(database.data(), &length, compressed.data(), unsigned(compressed.size()), 0, 0),
            BZ_OK);
        directory = new QTemporaryDir;
        QFile file(directory->filePath(QStringLiteral("icon.db")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(database.constData(), length);
        file.close();
        ASSERT_EQ(sqlite3_open_v2(file.fileName().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    }

    static void TearDownTestSuite()
    {
        sqlite3_close(db);
        delete directory;
    }

    // Each row's columns as texts.
    static QList<QStringList> rows(const char *sql, const QVariantList &arguments = {})
    {
        sqlite3_stmt *statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        for (int i = 0; i < arguments.size(); ++i) {
            const QByteArray text = arguments[i].toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        QList<QStringList> result;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
            result << row;
        }
        sqlite3_finalize(statement);
        return result;
    }

    static inline QTemporaryDir *directory = nullptr;
    static inline sqlite3 *db = nullptr;
};

// The words that the detail sheet offers as search chips for an icon name.
QStringList chipWords(QString name)
{
    name.replace(u'_', u' ');
    if (name == name.toUpper())
        name = name.toLower();
    QStringList words = app::splitWithCapital(name).toLower().split(u' ');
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
    for (const auto &[setKey, info] : app::packageInfoMap().entries())
        expected.append({QString::number(++id), setKey, info.value(u"license").toString()});
    EXPECT_EQ(expected.size(), 27);
    EXPECT_EQ(rows("SELECT _id, packageName, license FROM package ORDER BY _id"), expected);
}

TEST_F(ShippedCatalogue, EveryIconIsInTheGlyphIndexOnce)
{
    const auto icons = rows("SELECT packageName, icon FROM icon JOIN package ON package._id = icon.packageId");
    EXPECT_EQ(icons.size(), 32795);
    QSet<QString> keys;
    for (const QStringList &icon : icons) {
        const QString key = icon[0] + u'.' + icon[1];
        EXPECT_NE(app::iconIndex().find(key), nullptr) << key.toStdString();
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), icons.size());
    EXPECT_EQ(rows("SELECT count(*) FROM icon WHERE packageId IS NULL OR packageId NOT IN (SELECT _id FROM package)"),
              QList<QStringList>{{"0"}});
}

TEST_F(ShippedCatalogue, HomeFindsIconsOfSeveralSets)
{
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
            const auto found = rows("SELECT count(*) FROM iconidx WHERE word=? AND iconid=?", {word, icon[0]});
            EXPECT_EQ(found, QList<QStringList>{{"1"}}) << icon[1].toStdString() << ": " << word.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, icons.size());
}
