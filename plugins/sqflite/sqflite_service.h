#pragma once

// The SQLite plug-in's side of its channel: the open connections, by id and
// by path, and the opens in progress. Lives on the GUI thread; statements and
// the steps of an open run on the connection's own thread.
//
// Opening a path at a schema version, one open of a path at a time:
// 1. A connection to the path that is open already is answered unchanged.
// 2. Otherwise the file is opened (created when missing) and its stored
//    version read; when it equals the requested one, the open is done.
// 3. Otherwise, in one exclusive transaction: the stored version is read
//    again; at 0 the caller runs its creation statements on the connection
//    and then completes the open; at any other version nothing runs. The
//    version is set to the requested one and the transaction commits.
// 4. A failure of 2 or 3, or an aborted creation, rolls back, prints a line
//    naming the error, closes the connection and forgets it.
//
// Closing a connection: the statements issued before the close run first;
// from the close on, its id is refused, and opens of its path wait until the
// file is closed, then open it anew.

#include "plugins/sqflite/sqlite_connection.h"

#include "engine/method_channel.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>

namespace plugins {

class SqfliteService
{
public:
    SqfliteService();

    void handle(const engine::MethodCall &call, const engine::MethodResult &result);

private:
    struct OpenRequest
    {
        QString path;
        int version = 0;
        engine::MethodResult result;
    };
    struct PathState
    {
        qint64 openId = 0;               // the open connection, 0 for none
        bool busy = false;               // an open or a close of the path is under way
        std::deque<OpenRequest> waiting; // opens that came while busy
    };
    struct Connection
    {
        enum class Stage {
            Opening,  // the open's steps run
            Creating, // holds the open's transaction for the creation step
            Open,
            Closing,
        };
        QString path;
        int version = 0;
        Stage stage = Stage::Opening;
        std::unique_ptr<SqliteConnection> sqlite;
    };
    enum class OpenOutcome { Open, Creating, Failed };

    void requestOpen(OpenRequest request);
    void startOpen(OpenRequest request);
    void completeOpen(qint64 id, const engine::MethodResult &result);
    void abortOpen(qint64 id, const QString &message, const engine::MethodResult &result);
    void closeDatabase(qint64 id, const engine::MethodResult &result);
    void openStepDone(qint64 id, OpenOutcome outcome, const QString &error, const engine::MethodResult &result);
    void forget(qint64 id);
    void serveWaitingOpens(const QString &path);
    void runStatement(const engine::MethodCall &call, const engine::MethodResult &result);
    void answerDatabasesPath(const engine::MethodResult &result);
    // The connection of id when it is at one of stages; otherwise answers
    // that no such database can take method.
    Connection *connectionAt(qint64 id, std::initializer_list<Connection::Stage> stages, const QString &method,
                             const engine::MethodResult &result);
    void onGuiThread(std::function<void()> step);

    QObject m_guiContext; // receives the connections' results on the GUI thread
    std::unordered_map<QString, PathState> m_paths;
    std::unordered_map<qint64, Connection> m_connections;
    qint64 m_nextId = 1;
};

} // namespace plugins
