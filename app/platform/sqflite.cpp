#include "app/platform/sqflite.h"

#include "app/platform/channels.h"

#include "protocol/channels.h"

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>
#include <QStringList>

namespace platform {

namespace protocol = ::protocol::sqflite;

namespace {

QCborArray toCbor(const QVariantList &arguments)
{
    QCborArray values;
    for (const QVariant &argument : arguments)
        values.append(QCborValue::fromVariant(argument));
    return values;
}

QVariant toVariant(const QCborValue &value)
{
    return value.isNull() ? QVariant() : value.toVariant();
}

Row toRow(const QCborMap &columns)
{
    Row row;
    for (auto column = columns.begin(); column != columns.end(); ++column)
        row.insert(column.key().toString(), toVariant(column.value()));
    return row;
}

QString quotedIdentifier(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QFuture<QCborValue> runStatement(QLatin1StringView method, qint64 id, const QString &sql, const QVariantList &arguments)
{
    return invokeMethod(protocol::name, method,
                        QCborMap{{protocol::id, id}, {protocol::sql, sql}, {protocol::arguments, toCbor(arguments)}});
}

// Asks the plug-in to roll the open back and forget the connection; the open
// then fails with the creation step's own failure.
QFuture<std::shared_ptr<Database>> abortOpen(QCborMap arguments, const char *reason, std::exception_ptr failure)
{
    arguments.insert(protocol::message, QString::fromUtf8(reason));
    return invokeMethod(protocol::name, protocol::abortOpen, arguments)
        .then([failure](const QFuture<QCborValue> &) -> std::shared_ptr<Database> { std::rethrow_exception(failure); });
}

// Runs the creation step on the connection that holds the open's transaction,
// then asks the plug-in to set the version and commit.
QFuture<std::shared_ptr<Database>> runCreation(const std::shared_ptr<Database> &database, int version,
                                               const OnCreate &onCreate)
{
    QFuture<void> creation;
    try {
        creation = onCreate ? onCreate(*database, version) : QtFuture::makeReadyFuture();
    } catch (...) {
        creation = QtFuture::makeExceptionalFuture(std::current_exception());
    }
    const QCborMap id{{protocol::id, database->id()}};
    return creation
        .then(QCoreApplication::instance(),
              [database, id](QFuture<void> done) -> QFuture<std::shared_ptr<Database>> {
                  try {
                      done.waitForFinished();
                  } catch (const std::exception &failure) {
                      return abortOpen(id, failure.what(), std::current_exception());
                  } catch (...) {
                      return abortOpen(id, "the creation step failed", std::current_exception());
                  }
                  return invokeMethod(protocol::name, protocol::completeOpen, id).then([database](const QCborValue &) {
                      return database;
                  });
              })
        .unwrap();
}

} // namespace

Database::Database(QString path, qint64 id)
    : m_path(std::move(path))
    , m_id(id)
{}

QString Database::path() const
{
    return m_path;
}

QFuture<void> Database::execute(const QString &sql, const QVariantList &arguments)
{
    return runStatement(protocol::execute, m_id, sql, arguments).then([](const QCborValue &) {});
}

QFuture<qint64> Database::rawInsert(const QString &sql, const QVariantList &arguments)
{
    return runStatement(protocol::insert, m_id, sql, arguments).then([](const QCborValue &rowId) {
        return rowId.toInteger();
    });
}

QFuture<qint64> Database::insert(const QString &table, const QVariantMap &values)
{
    if (values.isEmpty())
        return rawInsert(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedIdentifier(table)));
    QStringList columns;
    QStringList placeholders;
    QVariantList arguments;
    for (auto value = values.begin(); value != values.end(); ++value) {
        columns.append(quotedIdentifier(value.key()));
        placeholders.append(QStringLiteral("?"));
        arguments.append(value.value());
    }
    return rawInsert(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quotedIdentifier(table), columns.join(QLatin1String(", ")), placeholders.join(QLatin1String(", "))),
        arguments);
}

QFuture<QList<Row>> Database::rawQuery(const QString &sql, const QVariantList &arguments)
{
    return runStatement(protocol::query, m_id, sql, arguments).then([](const QCborValue &reply) {
        QList<Row> rows;
        for (const QCborValue &row : reply.toArray())
            rows.append(toRow(row.toMap()));
        return rows;
    });
}

QFuture<void> Database::close()
{
    return invokeMethod(protocol::name, protocol::closeDatabase, QCborMap{{protocol::id, m_id}})
        .then([](const QCborValue &) {});
}

QFuture<QString> getDatabasesPath()
{
    return invokeMethod(protocol::name, protocol::getDatabasesPath).then([](const QCborValue &reply) {
        return reply.toString();
    });
}

QFuture<std::shared_ptr<Database>> openDatabase(const QString &path, int version, OnCreate onCreate)
{
    return invokeMethod(protocol::name, protocol::openDatabase,
                        QCborMap{{protocol::path, path}, {protocol::version, version}})
        .then([path, version, onCreate](const QCborValue &reply) -> QFuture<std::shared_ptr<Database>> {
            auto database = std::make_shared<Database>(path, reply[protocol::id].toInteger());
            if (!reply[protocol::creating].toBool())
                return QtFuture::makeReadyFuture(database);
            return runCreation(database, version, onCreate);
        })
        .unwrap();
}

} // namespace platform
