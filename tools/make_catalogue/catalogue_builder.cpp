/*
 * Builds the catalogue SQLite database and computes a marker of its content. buildCatalogue
 * creates the schema and the version row, then inserts packages before icons, since icon and word
 * rows carry package ids, all in one transaction before a final VACUUM. catalogueMarker hashes a
 * fixed sequence of ordered queries with SHA-256, tagging each value with its SQLite type code.
 */
#include "tools/make_catalogue/catalogue_builder.h"

#include "app/catalogue_schema.h"
#include "app/icon_index.h"
#include "app/icon_table_data.h"
#include "storage/sqlite_database.h"
#include "tools/make_catalogue/catalogue_words.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>

#include <QCborArray>
#include <QCborMap>

#include <stdexcept>

namespace catalogue {

namespace {

using storage::SqliteDatabase;

// The package rows, in registry order; returns each set key's id.
QHash<QString, qint64> insertPackages(SqliteDatabase &db)
{
    QHash<QString, qint64> ids;
    for (const auto &[setKey, info] : app::packageInfoMap().entries())
        ids.insert(setKey,
                   db.insert(QStringLiteral("INSERT INTO package (packageName, license) VALUES (?, ?)"),
                             {setKey, info.value(u"license").toString()}));
    return ids;
}

void insertIcons(SqliteDatabase &db, const QHash<QString, qint64> &packageIds)
{
    const QString insertIcon = QStringLiteral("INSERT INTO icon (packageId, icon) VALUES (?, ?)");
    // A word that SQLite reads as a number ("10", "010") is stored as that
    // number, so two different texts of one icon can become the same entry:
    // the second is then left out.
    const QString insertWord = QStringLiteral(
        "INSERT OR IGNORE INTO iconidx (word, packageId, iconid) VALUES (?, ?, ?)");
    for (const auto &entry : app::icontables::entryRows) {
        const QString key = app::icontables::entryKey(entry).toString();
        // Splits at the first dot: "set.abTesting" gives set key "set" and name "abTesting".
        // Without a dot, indexOf is -1 and both parts become the whole key, so the dot <= 0 test
        // below rejects that case as well as an empty set key.
        const qsizetype dot = key.indexOf(u'.');
        const QString setKey = key.left(dot);
        const QString name = key.mid(dot + 1);
        const auto packageId = packageIds.constFind(setKey);
        if (dot <= 0 || packageId == packageIds.constEnd())
            throw std::runtime_error("Icon key without a registered set: " + key.toStdString());
        // The icon's row id links each of its words back to it.
        const qint64 iconId = db.insert(insertIcon, {*packageId, name});
        for (const QString &word : iconWords(name))
            db.insert(insertWord, {word, *packageId, iconId});
    }
}

// SQLite's type code of a column value (SQLITE_INTEGER ... SQLITE_NULL).
int sqliteType(const QCborValue &value)
{
    // Any other CBOR type, null included, counts as SQLite NULL (5).
    switch (value.type()) {
    case QCborValue::Integer:
        return 1;
    case QCborValue::Double:
        return 2;
    case QCborValue::String:
        return 3;
    case QCborValue::ByteArray:
        return 4;
    default:
        return 5;
    }
}

// A column value as SQLite gives it as text.
QByteArray sqliteText(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Integer:
        return QByteArray::number(value.toInteger());
    case QCborValue::Double:
        return QByteArray::number(value.toDouble(), 'g', 15);
    case QCborValue::String:
        return value.toString().toUtf8();
    case QCborValue::ByteArray:
        return value.toByteArray();
    default:
        return {};
    }
}

void hashRows(SqliteDatabase &db, const char *sql, QCryptographicHash &hash)
{
    for (const QCborValue &row : db.query(QString::fromLatin1(sql))) {
        const QCborMap columns = row.toMap();
        for (auto column = columns.begin(); column != columns.end(); ++column) {
            // Each value is written as its type code, a colon, its text and a 0x1f separator, so
            // integer 10 ("1:10") and text "10" ("3:10") hash differently; a newline closes each
            // row.
            hash.addData(QByteArray::number(sqliteType(column.value())) + ':');
            hash.addData(sqliteText(column.value()) + '\x1f');
        }
        hash.addData("\n");
    }
}

} // namespace

void buildCatalogue(const QString &path)
{
    SqliteDatabase db;
    db.open(path);
    db.execute(QStringLiteral("BEGIN"));
    for (std::string_view statement : app::catalogueCreationStatements)
        db.execute(QString::fromUtf8(statement));
    db.insert(QString::fromUtf8(app::catalogueVersionInsert),
              {QStringLiteral("db"), app::catalogueSchemaVersion, QDateTime::currentMSecsSinceEpoch()});
    insertIcons(db, insertPackages(db));
    db.setUserVersion(app::catalogueSchemaVersion);
    db.execute(QStringLiteral("COMMIT"));
    // VACUUM runs after COMMIT because SQLite refuses it inside a transaction; it rewrites the
    // file without free pages.
    db.execute(QStringLiteral("VACUUM"));
}

QString catalogueMarker(const QString &path)
{
    SqliteDatabase db;
    db.open(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The fixed query order and the ORDER BY clauses make the hash depend only on the rows, not on
    // file layout or query plan.
    hashRows(db, "PRAGMA user_version", hash);
    hashRows(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name", hash);
    hashRows(db, "SELECT * FROM package ORDER BY _id", hash);
    hashRows(db, "SELECT * FROM icon ORDER BY _id", hash);
    hashRows(db, "SELECT * FROM iconidx ORDER BY _id", hash);
    // The marker is one line: "glyphhound catalogue", the schema version, then "sha256:" followed
    // by 64 lower-case hex digits.
    return QStringLiteral("glyphhound catalogue %1 sha256:%2\n")
        .arg(app::catalogueSchemaVersion)
        .arg(QString::fromLatin1(hash.result().toHex()));
}

} // namespace catalogue
