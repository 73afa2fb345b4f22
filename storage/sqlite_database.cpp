#include "storage/sqlite_database.h"

#include <QCborMap>

#include <sqlite3.h>

#include <memory>

namespace storage {

// what() is the report alone without a statement, otherwise for example "no such table: x (in
// "SELECT * FROM x")".
SqliteError::SqliteError(const QString &message, const QString &statement)
    : std::runtime_error(
        (statement.isEmpty() ? message : QStringLiteral("%1 (in \"%2\")").arg(message, statement)).toStdString())
    , m_message(message)
    , m_statement(statement)
{}

namespace {

// Deleter that lets a unique_ptr finalize the statement on every way out of run, including throws.
struct StatementFinalizer
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// index counts from 1, as SQLite's parameters do. Answers SQLite's status, or SQLITE_MISMATCH for
// a CBOR type with no SQLite counterpart (arrays, maps, tags and the like).
int bind(sqlite3_stmt *statement, int index, const QCborValue &argument)
{
    switch (argument.type()) {
    case QCborValue::Integer:
        return sqlite3_bind_int64(statement, index, argument.toInteger());
    case QCborValue::Double:
        return sqlite3_bind_double(statement, index, argument.toDouble());
    case QCborValue::False:
    case QCborValue::True:
        // Booleans are stored as the integers 0 and 1, so they come back as integers, not
        // booleans.
        return sqlite3_bind_int(statement, index, argument.toBool() ? 1 : 0);
    case QCborValue::String: {
        const QByteArray text = argument.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes before returning; text goes away at the end
        // of this case.
        return sqlite3_bind_text64(statement, index, text.constData(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    case QCborValue::ByteArray: {
        const QByteArray bytes = argument.toByteArray();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
    }
    case QCborValue::Null:
    case QCborValue::Undefined:
        return sqlite3_bind_null(statement, index);
    default:
        return SQLITE_MISMATCH; // no SQLite type holds it
    }
}

QCborValue columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    // SQLITE_NULL lands here.
    default:
        return QCborValue(QCborValue::Null);
    }
}

// A later column with an existing name replaces the earlier value: "SELECT 1 AS a, 2 AS a" gives
// {a: 2}.
QCborMap currentRow(sqlite3_stmt *statement)
{
    QCborMap row;
    const int columns = sqlite3_column_count(statement);
    for (int column = 0; column < columns; ++column)
        row.insert(QString::fromUtf8(sqlite3_column_name(statement, column)), columnValue(statement, column));
    return row;
}

} // namespace

SqliteDatabase::~SqliteDatabase()
{
    close();
}

void SqliteDatabase::open(const QString &path)
{
    close();
    const int status = sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                       nullptr);
    if (status != SQLITE_OK) {
        // A null handle means SQLite could not even allocate the connection, so the message comes
        // from the status code alone.
        const QString message = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle))
                                         : QString::fromUtf8(sqlite3_errstr(status));
        // A failed open can still leave a handle, which has to be released.
        close();
        throw SqliteError(QStringLiteral("cannot open %1: %2").arg(path, message));
    }
}

void SqliteDatabase::close()
{
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

bool SqliteDatabase::inTransaction() const
{
    // Autocommit is off exactly while a BEGIN is in force.
    return m_handle && !sqlite3_get_autocommit(m_handle);
}

void SqliteDatabase::execute(const QString &sql, const QCborArray &arguments)
{
    run(sql, arguments);
}

qint64 SqliteDatabase::insert(const QString &sql, const QCborArray &arguments)
{
    run(sql, arguments);
    // The row id of the most recent successful insert on this connection; a statement that
    // inserted nothing leaves an earlier value.
    return sqlite3_last_insert_rowid(m_handle);
}

QCborArray SqliteDatabase::query(const QString &sql, const QCborArray &arguments)
{
    return run(sql, arguments);
}

int SqliteDatabase::userVersion()
{
    const QCborArray rows = run(QStringLiteral("PRAGMA user_version"), {});
    return int(rows.first()[QLatin1StringView("user_version")].toInteger());
}

void SqliteDatabase::setUserVersion(int version)
{
    run(QStringLiteral("PRAGMA user_version = %1").arg(version), {});
}

QCborArray SqliteDatabase::run(const QString &sql, const QCborArray &arguments)
{
    if (!m_handle)
        throw SqliteError(QStringLiteral("the database is closed"), sql);
    sqlite3_stmt *prepared = nullptr;
    const QByteArray text = sql.toUtf8();
    // The tail is not kept: only the first statement of the text is prepared and run, and anything
    // after its ";" is not executed.
    if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &prepared, nullptr) != SQLITE_OK)
        fail(sql);
    const Statement statement(prepared);
    // Success without a statement: the text was empty or held only comments.
    if (!statement)
        throw SqliteError(QStringLiteral("no statement"), sql);

    const int parameters = sqlite3_bind_parameter_count(statement.get());
    // "SELECT ?" with no arguments fails here, before anything runs.
    if (parameters != arguments.size()) {
        throw SqliteError(
            QStringLiteral("the statement takes %1 arguments, %2 given").arg(parameters).arg(arguments.size()), sql);
    }
    for (int index = 0; index < parameters; ++index) {
        const int status = bind(statement.get(), index + 1, arguments.at(index));
        if (status == SQLITE_MISMATCH) {
            throw SqliteError(
                QStringLiteral("argument %1 is not an integer, double, text, bytes or null").arg(index + 1), sql);
        }
        if (status != SQLITE_OK)
            fail(sql);
    }

    QCborArray rows;
    for (;;) {
        const int status = sqlite3_step(statement.get());
        if (status == SQLITE_DONE)
            return rows;
        // Anything but a row or the end (busy, constraint, I/O) stops the statement with SQLite's
        // report.
        if (status != SQLITE_ROW)
            fail(sql);
        rows.append(currentRow(statement.get()));
    }
}

void SqliteDatabase::fail(const QString &statement) const
{
    // Reports the connection's most recent error, so it must follow the failing call directly.
    throw SqliteError(QString::fromUtf8(sqlite3_errmsg(m_handle)), statement);
}

} // namespace storage
