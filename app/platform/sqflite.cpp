/*
 * Wraps the SQLite plug-in's channel. Each Database holds only the plug-in's connection id and
 * sends statements with their arguments converted to CBOR. Failures reach callers as
 * DatabaseException, whether from error replies, a missing plug-in or wrong-typed replies. When
 * the plug-in reports that it is creating the file, openDatabase() runs the caller's creation
 * step, then commits through completeOpen or rolls back through abortOpen.
 */
#include "app/platform/sqflite.h"

#include "app/platform/channels.h"

#include "engine/method_channel.h"
#include "protocol/channels.h"

#include <QCborArray>
#include <QCborMap>
#include <QCoreApplication>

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
    // CBOR null becomes an invalid QVariant, so an SQL NULL column reads as the usual Qt null.
    return value.isNull() ? QVariant() : value.toVariant();
}

Row toRow(const QCborMap &columns)
{
    Row row;
    for (auto column = columns.begin(); column != columns.end(); ++column)
        row.insert(column.key().toString(), toVariant(column.value()));
    return row;
}

// The reply of a call, every failure of it as DatabaseException.
QFuture<QCborValue> withDatabaseErrors(QFuture<QCborValue> reply)
{
    return reply
        .onFailed([](const engine::PlatformException &error) -> QCborValue {
            throw DatabaseException(error.code(), error.message());
        })
        .onFailed([](const engine::MissingPluginException &error) -> QCborValue {
            throw DatabaseException(QStringLiteral("missing_plugin"), QString::fromUtf8(error.what()));
        });
}

// Sends one call to the plug-in; every failure comes back as DatabaseException.
QFuture<QCborValue> call(QLatin1StringView method, const QCborValue &arguments = {})
{
    return withDatabaseErrors(invokeMethod(protocol::name, method, arguments));
}

// The reply, once checked to be of the type that method answers.
const QCborValue &expectReply(const QCborValue &reply, QLatin1StringView method, bool hasType)
{
    // The caller passes the check's outcome, so one helper serves every expected type; on success
    // the reply is handed back for chaining.
    if (!hasType)
        throw DatabaseException(
            QStringLiteral("bad_reply"),
            QStringLiteral("the SQLite plug-in answered %1 with a value of the wrong type").arg(QString(method)));
    return reply;
}

QCborMap statement(qint64 id, const QString &sql, const QVariantList &arguments)
{
    return {{protocol::id, id}, {protocol::sql, sql}, {protocol::arguments, toCbor(arguments)}};
}

QFuture<QCborValue> runStatement(QLatin1StringView method, qint64 id, const QString &sql, const QVariantList &arguments)
{
    return call(method, statement(id, sql, arguments));
}

QList<Row> toRows(const QCborValue &reply)
{
    // The reply must be an array whose elements are all maps; one bad row fails the whole query.
    expectReply(reply, protocol::query, reply.isArray());
    QList<Row> rows;
    for (const QCborValue &row : reply.toArray())
        rows.append(toRow(expectReply(row, protocol::query, row.isMap()).toMap()));
    return rows;
}

// Asks the plug-in to roll the open back and forget the connection; the open
// then fails with the creation step's own failure.
QFuture<std::shared_ptr<Database>> abortOpen(QCborMap arguments, const char *reason, std::exception_ptr failure)
{
    // The failure's text goes to the plug-in as the abort message, and the open fails with the
    // creation failure whatever abortOpen answers.
    arguments.insert(protocol::message, QString::fromUtf8(reason));
    return call(protocol::abortOpen, arguments)
        .then([failure](const QFuture<QCborValue> &) -> std::shared_ptr<Database> { std::rethrow_exception(failure); });
}

// Runs the creation step on the connection that holds the open's transaction,
// then asks the plug-in to set the version and commit.
QFuture<std::shared_ptr<Database>> runCreation(const std::shared_ptr<Database> &database, int version,
                                               const OnCreate &onCreate)
{
    QFuture<void> creation;
    try {
        // A creation step that throws at once becomes a failed future, so both kinds of failure
        // take the same abort path; no step counts as an immediate success.
        creation = onCreate ? onCreate(*database, version) : QtFuture::makeReadyFuture();
    } catch (...) {
        creation = QtFuture::makeExceptionalFuture(std::current_exception());
    }
    const QCborMap id{{protocol::id, database->id()}};
    return creation
        .then(QCoreApplication::instance(),
              [database, id](QFuture<void> done) -> QFuture<std::shared_ptr<Database>> {
                  try {
                      // waitForFinished() rethrows the creation step's failure, and the open rolls
                      // back and fails with that same exception.
                      done.waitForFinished();
                  } catch (const std::exception &failure) {
                      return abortOpen(id, failure.what(), std::current_exception());
                  } catch (...) {
                      return abortOpen(id, "the creation step failed", std::current_exception());
                  }
                  // The caller gets the database only after completeOpen succeeds; a completeOpen
                  // failure fails the open as a DatabaseException.
                  return call(protocol::completeOpen, id).then([database](const QCborValue &) { return database; });
              })
        .unwrap();
}

} // namespace

DatabaseException::DatabaseException(QString code, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_code(std::move(code))
{}

bool DatabaseException::isConnectionClosed() const
{
    return m_code == protocol::databaseClosed;
}

Database::Database(qint64 id)
    : m_id(id)
{}

QFuture<void> Database::execute(const QString &sql, const QVariantList &arguments)
{
    // The reply's value is dropped; only success or failure is passed on.
    return runStatement(protocol::execute, m_id, sql, arguments).then([](const QCborValue &) {});
}

QFuture<qint64> Database::rawInsert(const QString &sql, const QVariantList &arguments)
{
    return runStatement(protocol::insert, m_id, sql, arguments).then([](const QCborValue &rowId) {
        // The reply must be an integer, the row id; anything else fails with bad_reply.
        return expectReply(rowId, protocol::insert, rowId.isInteger()).toInteger();
    });
}

QFuture<QList<Row>> Database::rawQuery(const QString &sql, const QVariantList &arguments)
{
    // A whole icon set is thousands of rows: the reply is decoded and read
    // into rows on a worker, and what follows runs on the GUI thread again.
    return withDatabaseErrors(invokeMethodOnWorker(protocol::name, protocol::query, statement(m_id, sql, arguments)))
        .then(toRows)
        .then(QCoreApplication::instance(), [](const QList<Row> &rows) { return rows; });
}

QFuture<void> Database::close()
{
    return call(protocol::closeDatabase, QCborMap{{protocol::id, m_id}}).then([](const QCborValue &) {});
}

QFuture<QString> getDatabasesPath()
{
    return call(protocol::getDatabasesPath).then([](const QCborValue &reply) {
        return expectReply(reply, protocol::getDatabasesPath, reply.isString()).toString();
    });
}

QFuture<std::shared_ptr<Database>> openDatabase(const QString &path, int version, OnCreate onCreate)
{
    return call(protocol::openDatabase, QCborMap{{protocol::path, path}, {protocol::version, version}})
        .then([version, onCreate](const QCborValue &reply) -> QFuture<std::shared_ptr<Database>> {
            // The reply must be a map with an integer id and a boolean creating; any other shape
            // fails with bad_reply before a Database is made.
            expectReply(reply, protocol::openDatabase,
                        reply.isMap() && reply[protocol::id].isInteger() && reply[protocol::creating].isBool());
            auto database = std::make_shared<Database>(reply[protocol::id].toInteger());
            // An existing file needs no creation step, so the database is ready at once; otherwise
            // the open stays unfinished until runCreation commits or aborts it.
            if (!reply[protocol::creating].toBool())
                return QtFuture::makeReadyFuture(database);
            return runCreation(database, version, onCreate);
        })
        .unwrap();
}

} // namespace platform
