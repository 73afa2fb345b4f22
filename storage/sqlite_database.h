#pragma once

// A thin, synchronous wrapper of one SQLite connection (the sqlite3 C API),
// the one that the SQLite plug-in, the catalogue tool and the tests use.
// Statements take one argument per positional "?" parameter; query rows come
// back as maps from result column name to value, in column order. Not
// thread-safe: a connection is used by one thread at a time.
//
//     storage::SqliteDatabase db;
//     db.open(path);
//     db.execute("CREATE TABLE word (text TEXT)");
//     db.insert("INSERT INTO word VALUES (?)", {QStringLiteral("home")});
//     for (const QCborValue &row : db.query("SELECT text FROM word")) ...

#include <QCborArray>
#include <QString>

#include <stdexcept>

struct sqlite3;

namespace storage {

// What SQLite reported for a failed operation. what() names the statement
// too, for diagnostics; message() is the report alone, fit to be shown.
class SqliteError : public std::runtime_error
{
public:
    explicit SqliteError(const QString &message, const QString &statement = {});

    QString message() const { return m_message; }
    // The statement that failed; empty for a failure outside one.
    QString statement() const { return m_statement; }

private:
    QString m_message;
    QString m_statement;
};

class SqliteDatabase
{
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Opens the file for reading and writing, creating an empty database when
    // no file exists at path.
    void open(const QString &path);
    // Closes the connection; an open transaction is rolled back.
    void close();
    bool inTransaction() const;

    // Arguments: integer, double, text, bytes, boolean (stored as 0 or 1) or
    // null, one for each "?" of the statement.
    void execute(const QString &sql, const QCborArray &arguments = {});
    // Runs an INSERT and answers the new row's id.
    qint64 insert(const QString &sql, const QCborArray &arguments = {});
    // Every result row as a map {column name: integer, double, text, bytes or null}.
    QCborArray query(const QString &sql, const QCborArray &arguments = {});

    // The schema version kept in the file (PRAGMA user_version).
    int userVersion();
    void setUserVersion(int version);

private:
    QCborArray run(const QString &sql, const QCborArray &arguments);
    [[noreturn]] void fail(const QString &statement) const;

    sqlite3 *m_handle = nullptr;
};

} // namespace storage
