#include "tools/make_catalogue/catalogue_builder.h"

#include "app/catalogue_schema.h"
#include "app/generated/icon_table_data.h"
#include "app/icon_index.h"
#include "tools/make_catalogue/catalogue_words.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace catalogue {

namespace {

class Connection
{
public:
    explicit Connection(const QString &path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
            fail("open " + path.toStdString());
    }
    ~Connection() { sqlite3_close(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_db; }

    void execute(std::string_view sql)
    {
        if (sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(std::string(sql));
    }

    [[noreturn]] void fail(const std::string &what) const
    {
        throw std::runtime_error("SQLite: " + what + ": " + sqlite3_errmsg(m_db));
    }

private:
    sqlite3 *m_db = nullptr;
};

class Statement
{
public:
    Statement(Connection &connection, std::string_view sql)
        : m_connection(connection)
    {
        if (sqlite3_prepare_v2(connection.handle(), sql.data(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
            connection.fail(std::string(sql));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, qint64 value)
    {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    Statement &bind(int index, const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }

    // Runs an insert; returns the new row's id.
    qint64 insert()
    {
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            m_connection.fail(sqlite3_sql(m_statement));
        sqlite3_reset(m_statement);
        return sqlite3_last_insert_rowid(m_connection.handle());
    }

    // Steps to the next row; false after the last.
    bool next()
    {
        const int status = sqlite3_step(m_statement);
        if (status != SQLITE_ROW && status != SQLITE_DONE)
            m_connection.fail(sqlite3_sql(m_statement));
        return status == SQLITE_ROW;
    }
    int columnCount() const { return sqlite3_column_count(m_statement); }
    int columnType(int column) const { return sqlite3_column_type(m_statement, column); }
    QByteArray columnText(int column) const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QByteArray(text, sqlite3_column_bytes(m_statement, column));
    }

private:
    Connection &m_connection;
    sqlite3_stmt *m_statement = nullptr;
};

// The package rows, in registry order; returns each set key's id.
QHash<QString, qint64> insertPackages(Connection &db)
{
    QHash<QString, qint64> ids;
    Statement insert(db, "INSERT INTO package (packageName, license) VALUES (?, ?)");
    for (const auto &[setKey, info] : app::packageInfoMap().entries())
        ids.insert(setKey, insert.bind(1, setKey).bind(2, info.value(u"license").toString()).insert());
    return ids;
}

void insertIcons(Connection &db, const QHash<QString, qint64> &packageIds)
{
    Statement insertIcon(db, "INSERT INTO icon (packageId, icon) VALUES (?, ?)");
    // A word that SQLite reads as a number ("10", "010") is stored as that
    // number, so two different texts of one icon can become the same entry:
    // the second is then left out.
    Statement insertWord(db, "INSERT OR IGNORE INTO iconidx (word, packageId, iconid) VALUES (?, ?, ?)");
    for (const auto &entry : app::icontables::entryRows) {
        const QString key = app::icontables::entryKey(entry).toString();
        const qsizetype dot = key.indexOf(u'.');
        const QString setKey = key.left(dot);
        const QString name = key.mid(dot + 1);
        const auto packageId = packageIds.constFind(setKey);
        if (dot <= 0 || packageId == packageIds.constEnd())
            throw std::runtime_error("Icon key without a registered set: " + key.toStdString());
        const qint64 iconId = insertIcon.bind(1, *packageId).bind(2, name).insert();
        for (const QString &word : iconWords(name))
            insertWord.bind(1, word).bind(2, *packageId).bind(3, iconId).insert();
    }
}

void hashRows(Connection &db, std::string_view sql, QCryptographicHash &hash)
{
    Statement rows(db, sql);
    while (rows.next()) {
        for (int column = 0; column < rows.columnCount(); ++column) {
            hash.addData(QByteArray::number(rows.columnType(column)) + ':');
            hash.addData(rows.columnText(column) + '\x1f');
        }
        hash.addData("\n");
    }
}

} // namespace

void buildCatalogue(const QString &path)
{
    Connection db(path);
    db.execute("BEGIN");
    for (std::string_view statement : app::catalogueCreationStatements)
        db.execute(statement);
    Statement(db, app::catalogueVersionInsert)
        .bind(1, QStringLiteral("db"))
        .bind(2, app::catalogueSchemaVersion)
        .bind(3, QDateTime::currentMSecsSinceEpoch())
        .insert();
    insertIcons(db, insertPackages(db));
    db.execute("PRAGMA user_version = " + std::to_string(app::catalogueSchemaVersion));
    db.execute("COMMIT");
    db.execute("VACUUM");
}

QString catalogueMarker(const QString &path)
{
    Connection db(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hashRows(db, "PRAGMA user_version", hash);
    hashRows(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name", hash);
    hashRows(db, "SELECT * FROM package ORDER BY _id", hash);
    hashRows(db, "SELECT * FROM icon ORDER BY _id", hash);
    hashRows(db, "SELECT * FROM iconidx ORDER BY _id", hash);
    return QStringLiteral("glyphhound catalogue %1 sha256:%2\n")
        .arg(app::catalogueSchemaVersion)
        .arg(QString::fromLatin1(hash.result().toHex()));
}

} // namespace catalogue
