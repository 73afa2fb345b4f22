#pragma once

// Client half of the SQLite plug-in. Every statement of a connection runs on
// that connection's worker thread in issue order; results come back on the
// GUI thread. Arguments bind to positional "?" parameters. Every call fails
// with DatabaseException: for an error the plug-in answered, for a missing
// plug-in, and for a reply that is not of the type the call answers.

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <stdexcept>

namespace platform {

class DatabaseException : public std::runtime_error
{
public:
    DatabaseException(QString code, const QString &message);

    // The plug-in's error code ("sqlite_error", "database_closed" ...),
    // "missing_plugin" when no plug-in answered, "bad_reply" for a reply of
    // the wrong type.
    const QString &code() const { return m_code; }
    // The connection named by the call is closed or unknown to the plug-in.
    bool isConnectionClosed() const;

private:
    QString m_code;
};

using Row = QVariantMap; // result column name -> value

// An open connection, named by the plug-in's id for it.
class Database
{
public:
    explicit Database(qint64 id);

    qint64 id() const { return m_id; }
    QFuture<void> execute(const QString &sql, const QVariantList &arguments = {});
    QFuture<qint64> rawInsert(const QString &sql, const QVariantList &arguments = {});
    QFuture<QList<Row>> rawQuery(const QString &sql, const QVariantList &arguments = {});
    // Closes the connection once the statements issued before have run; the
    // next open of the path opens the file anew. A connection that the
    // plug-in no longer has (it was closed or the plug-in restarted) counts
    // as closed.
    QFuture<void> close();

private:
    qint64 m_id;
};

// The creation step: runs inside the open's exclusive transaction when the
// stored schema version is 0; each returned future is awaited.
using OnCreate = std::function<QFuture<void>(Database &db, int version)>;

// The platform's directory for databases (created when missing).
QFuture<QString> getDatabasesPath();

// Opens (or creates) the file at path at the given schema version. While a
// connection to the path is open, the same connection is handed back.
QFuture<std::shared_ptr<Database>> openDatabase(const QString &path, int version, OnCreate onCreate);

} // namespace platform
