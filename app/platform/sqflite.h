#pragma once

// Client half of the SQLite plug-in. Every statement of a connection runs on
// that connection's worker thread in issue order; results come back on the
// GUI thread. Arguments bind to positional "?" parameters.

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform {

using Row = QVariantMap; // result column name -> value

// An open connection, named by the plug-in's id for it.
class Database
{
public:
    Database(QString path, qint64 id);

    qint64 id() const { return m_id; }
    QString path() const;
    QFuture<void> execute(const QString &sql, const QVariantList &arguments = {});
    QFuture<qint64> rawInsert(const QString &sql, const QVariantList &arguments = {});
    QFuture<qint64> insert(const QString &table, const QVariantMap &values);
    QFuture<QList<Row>> rawQuery(const QString &sql, const QVariantList &arguments = {});
    // Closes the connection once the statements issued before have run; the
    // next open of the path opens the file anew.
    QFuture<void> close();

private:
    QString m_path;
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
