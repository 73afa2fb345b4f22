/*
 * Serves the sqflite channel. handle() checks each call's arguments and then picks a step. Opens
 * of one path go one at a time: requestOpen queues an open while the path is busy, and startOpen
 * runs the next one. Each open step, and every statement, runs as a job posted to the connection's
 * own worker thread. An open step's outcome comes back through onGuiThread into openStepDone, and
 * forget and openStepDone call serveWaitingOpens, which frees the path and starts the queued
 * opens. m_paths and m_connections are changed only in handle() and in steps queued to
 * m_guiContext.
 */
#include "plugins/sqflite/sqflite_service.h"

#include "protocol/channels.h"

#include <QCborMap>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace plugins {

namespace protocol = ::protocol::sqflite;
using storage::SqliteError;

namespace {

// A creating value of true tells the caller to run its creation statements on this id and then
// send completeOpen or abortOpen.
QCborMap openReply(qint64 id, bool creating)
{
    return {{protocol::id, id}, {protocol::creating, creating}};
}

// Closes a connection whose open failed. Closing would roll an open
// transaction back too; the explicit rollback keeps that visible.
void abandonOpen(SqliteDatabase &database, const QString &path, const QString &error)
{
    // A transaction is open only when the failure came after BEGIN EXCLUSIVE, that is while the
    // version was being checked, set or committed.
    if (database.inTransaction()) {
        try {
            database.execute(QStringLiteral("ROLLBACK"));
        } catch (const SqliteError &) {
            // close() below rolls back all the same
        }
    }
    qWarning().noquote() << QStringLiteral("sqflite: cannot open %1: %2").arg(path, error);
    database.close();
}

} // namespace

SqfliteService::SqfliteService() = default;

void SqfliteService::handle(const engine::MethodCall &call, const engine::MethodResult &result)
{
    const QCborValue &arguments = call.arguments;
    // badArguments returns void, so "return badArguments(...)" answers the call and leaves
    // handle() in one statement.
    const auto badArguments = [&](const char *needs) {
        result.error(protocol::badArguments, call.method + QStringLiteral(" needs ") + QLatin1String(needs));
    };
    // This is computed for every call. openDatabase and getDatabasesPath do not look at it.
    const bool hasId = arguments[protocol::id].isInteger();
    if (call.method == protocol::openDatabase) {
        const QCborValue path = arguments[protocol::path];
        if (!path.isString() || path.toString().isEmpty() || !arguments[protocol::version].isInteger())
            return badArguments("a path and a version");
        // A relative path is resolved against the current directory, so one file keeps one key in
        // m_paths however the caller names it relative to that directory.
        requestOpen(
            {QFileInfo(path.toString()).absoluteFilePath(), int(arguments[protocol::version].toInteger()), result});
    } else if (call.method == protocol::completeOpen) {
        if (!hasId)
            return badArguments("an id");
        completeOpen(arguments[protocol::id].toInteger(), result);
    } else if (call.method == protocol::abortOpen) {
        if (!hasId || !arguments[protocol::message].isString())
            return badArguments("an id and a message");
        abortOpen(arguments[protocol::id].toInteger(), arguments[protocol::message].toString(), result);
    } else if (call.method == protocol::closeDatabase) {
        if (!hasId)
            return badArguments("an id");
        closeDatabase(arguments[protocol::id].toInteger(), result);
    } else if (call.method == protocol::execute || call.method == protocol::insert || call.method == protocol::query) {
        // A missing arguments entry reads as undefined. It is accepted and becomes an empty array
        // through toArray() in runStatement.
        const QCborValue statementArguments = arguments[protocol::arguments];
        if (!hasId || !arguments[protocol::sql].isString()
            || !(statementArguments.isArray() || statementArguments.isUndefined()))
            return badArguments("an id, an sql text and an array of arguments");
        runStatement(call, result);
    } else if (call.method == protocol::getDatabasesPath) {
        answerDatabasesPath(result);
    } else {
        result.notImplemented();
    }
}

void SqfliteService::requestOpen(OpenRequest request)
{
    // operator[] creates the PathState for a path seen for the first time. serveWaitingOpens
    // erases it again once nothing is open or under way there.
    PathState &state = m_paths[request.path];
    if (state.busy)
        state.waiting.push_back(std::move(request));
    else
        startOpen(std::move(request));
}

void SqfliteService::startOpen(OpenRequest request)
{
    PathState &state = m_paths[request.path];
    // Every open of a path that is already open shares that connection. The requested version is
    // not compared, and the file is not touched.
    if (state.openId != 0) {
        request.result.success(openReply(state.openId, false));
        return;
    }
    // busy stays set through the Creating outcome, so other opens of the path wait until the
    // creation is completed or aborted.
    state.busy = true;
    // Ids start at 1 and only grow, which lets 0 in PathState::openId mean no connection.
    const qint64 id = m_nextId++;
    Connection &connection = m_connections[id];
    connection.path = request.path;
    connection.version = request.version;
    connection.sqlite = std::make_unique<SqliteConnection>();
    // request is copied into the job, together with its result, because the job runs on the worker
    // after startOpen has returned.
    connection.sqlite->post([this, id, request](SqliteDatabase &database) {
        OpenOutcome outcome = OpenOutcome::Open;
        QString error;
        try {
            database.open(request.path);
            // Worked cases: stored 2, requested 2 gives Open with no transaction. Stored 1,
            // requested 2 sets 2 and commits. Stored 3, requested 2 also sets 2. Stored 0 gives
            // Creating, with the transaction left open.
            if (database.userVersion() != request.version) {
                database.execute(QStringLiteral("BEGIN EXCLUSIVE"));
                // The version is read again under the exclusive lock, so a version that another
                // connection committed after the first read is seen here.
                if (database.userVersion() == 0) {
                    outcome = OpenOutcome::Creating;
                } else {
                    database.setUserVersion(request.version);
                    database.execute(QStringLiteral("COMMIT"));
                }
            }
        } catch (const SqliteError &failure) {
            error = QString::fromStdString(failure.what());
            abandonOpen(database, request.path, error);
            outcome = OpenOutcome::Failed;
        }
        // The capture copies id, outcome, error and request, so openStepDone updates the maps on
        // the GUI thread and not on the worker.
        onGuiThread([=, this] { openStepDone(id, outcome, error, request.result); });
    });
}

void SqfliteService::completeOpen(qint64 id, const engine::MethodResult &result)
{
    // Only a connection in Creating may complete. A second completeOpen finds it in Opening and is
    // answered with databaseClosed.
    Connection *connection = connectionAt(id, {Connection::Stage::Creating}, protocol::completeOpen, result);
    if (!connection)
        return;
    // While in Opening, statements, completeOpen and abortOpen for this id are refused until
    // openStepDone reports.
    connection->stage = Connection::Stage::Opening;
    connection->sqlite->post(
        [this, id, path = connection->path, version = connection->version, result](SqliteDatabase &database) {
            OpenOutcome outcome = OpenOutcome::Open;
            QString error;
            try {
                // Jobs run in post order, so the creation statements the caller posted before this
                // call have run inside the same transaction, and they commit together with the
                // version.
                database.setUserVersion(version);
                database.execute(QStringLiteral("COMMIT"));
            } catch (const SqliteError &failure) {
                error = QString::fromStdString(failure.what());
                abandonOpen(database, path, error);
                outcome = OpenOutcome::Failed;
            }
            onGuiThread([=, this] { openStepDone(id, outcome, error, result); });
        });
}

void SqfliteService::abortOpen(qint64 id, const QString &message, const engine::MethodResult &result)
{
    Connection *connection = connectionAt(id, {Connection::Stage::Creating}, protocol::abortOpen, result);
    if (!connection)
        return;
    // The path stays busy until forget runs after the worker has closed the file, so queued opens
    // see it closed.
    connection->stage = Connection::Stage::Closing;
    connection->sqlite->post([this, id, path = connection->path, message, result](SqliteDatabase &database) {
        abandonOpen(database, path, message);
        onGuiThread([=, this] {
            forget(id);
            result.success();
        });
    });
}

// Only an Open connection can be closed. An id in Creating has to be completed or aborted instead.
void SqfliteService::closeDatabase(qint64 id, const engine::MethodResult &result)
{
    Connection *connection = connectionAt(id, {Connection::Stage::Open}, protocol::closeDatabase, result);
    if (!connection)
        return;
    connection->stage = Connection::Stage::Closing;
    // Opens of the path wait for the file to be closed, then open it anew.
    PathState &state = m_paths[connection->path];
    // openId is cleared at once, so an open arriving now gets a new connection instead of the
    // closing id, and busy makes that open queue until forget.
    state.openId = 0;
    state.busy = true;
    // Statements posted before this close run before it, because the worker takes jobs in order.
    connection->sqlite->post([this, id, result](SqliteDatabase &database) {
        database.close();
        onGuiThread([=, this] {
            forget(id);
            result.success();
        });
    });
}

void SqfliteService::openStepDone(qint64 id, OpenOutcome outcome, const QString &error,
                                  const engine::MethodResult &result)
{
    switch (outcome) {
    case OpenOutcome::Open: {
        // The id is still in the map here: while its stage is Opening, no call can reach forget
        // for it.
        Connection &connection = m_connections.at(id);
        connection.stage = Connection::Stage::Open;
        const QString path = connection.path;
        m_paths[path].openId = id;
        result.success(openReply(id, false));
        // Frees the path, so each queued open is answered with this id through startOpen.
        serveWaitingOpens(path);
        break;
    }
    case OpenOutcome::Creating:
        // The path stays busy, so queued opens keep waiting for completeOpen or abortOpen.
        m_connections.at(id).stage = Connection::Stage::Creating;
        result.success(openReply(id, true));
        break;
    case OpenOutcome::Failed:
        // Erasing the Connection destroys its SqliteConnection, which waits for its thread to
        // finish the jobs still queued.
        forget(id);
        result.error(protocol::sqliteError, error);
        break;
    }
}

void SqfliteService::forget(qint64 id)
{
    // The id must be in m_connections, because find's result is used unchecked. Each caller
    // reaches here once per connection, since the stages Opening and Closing refuse the other
    // calls that could forget it.
    const auto connection = m_connections.find(id);
    // The path is copied before the erase, which destroys the Connection holding it.
    const QString path = connection->second.path;
    m_connections.erase(connection);
    serveWaitingOpens(path);
}

void SqfliteService::serveWaitingOpens(const QString &path)
{
    PathState &state = m_paths[path];
    state.busy = false;
    // The loop stops once a startOpen sets busy again. For example, after an open succeeds, three
    // queued opens are each answered with the new id while busy stays false. After a close, the
    // first queued open starts a new connection and the other two keep waiting.
    while (!state.busy && !state.waiting.empty()) {
        OpenRequest next = std::move(state.waiting.front());
        state.waiting.pop_front();
        startOpen(std::move(next));
    }
    // A path with nothing open and nothing under way is dropped, so closed paths do not pile up in
    // m_paths.
    if (!state.busy && state.openId == 0)
        m_paths.erase(path);
}

void SqfliteService::runStatement(const engine::MethodCall &call, const engine::MethodResult &result)
{
    // The creation step runs its statements while the open holds its transaction.
    Connection *connection = connectionAt(call.arguments[protocol::id].toInteger(),
                                          {Connection::Stage::Creating, Connection::Stage::Open}, call.method, result);
    if (!connection)
        return;
    // The call's fields are copied because the job runs later on the worker thread.
    const QString method = call.method;
    const QString sql = call.arguments[protocol::sql].toString();
    const QCborArray arguments = call.arguments[protocol::arguments].toArray();
    // The job captures no service state, so it answers straight from the worker rather than
    // through onGuiThread.
    connection->sqlite->post([method, sql, arguments, result](SqliteDatabase &database) {
        try {
            if (method == protocol::execute) {
                database.execute(sql, arguments);
                result.success();
            } else if (method == protocol::insert) {
                result.success(database.insert(sql, arguments));
            } else {
                result.success(database.query(sql, arguments));
            }
        } catch (const SqliteError &failure) {
            // The report alone: the statement, which may be long, goes in
            // the details.
            result.error(protocol::sqliteError, failure.message(), failure.statement());
        }
    });
}

void SqfliteService::answerDatabasesPath(const engine::MethodResult &result)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/databases");
    if (QDir().mkpath(path))
        result.success(path);
    else
        result.error(protocol::directoryError, QStringLiteral("cannot create the directory \"%1\"").arg(path));
}

SqfliteService::Connection *SqfliteService::connectionAt(qint64 id, std::initializer_list<Connection::Stage> stages,
                                                         const QString &method, const engine::MethodResult &result)
{
    const auto connection = m_connections.find(id);
    // An unknown id and an id at the wrong stage get the same error. For example, a statement sent
    // after its connection's close is refused because the stage is Closing.
    if (connection == m_connections.end()
        || std::find(stages.begin(), stages.end(), connection->second.stage) == stages.end()) {
        result.error(protocol::databaseClosed,
                     QStringLiteral("no database with the id %1 can take %2").arg(id).arg(method));
        return nullptr;
    }
    return &connection->second;
}

void SqfliteService::onGuiThread(std::function<void()> step)
{
    // A queued invocation runs step later, in the event loop of the thread m_guiContext belongs
    // to, even when it is called from a worker.
    QMetaObject::invokeMethod(&m_guiContext, std::move(step), Qt::QueuedConnection);
}

} // namespace plugins
