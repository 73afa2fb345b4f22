#pragma once

// Keeps the catalogue's queries and installs apart on the GUI thread. A query
// enters once no install runs and counts as active until it leaves; an
// install enters once the installs before it have ended, keeps new queries
// waiting until it ends, and may wait until the queries that entered before
// it have left.
//
//     gate.enterQuery().then([&] { runQuery(); gate.leaveQuery(); });
//     gate.enterInstall()
//         .then([&] { return gate.whenQueriesLeft(); })
//         .unwrap()
//         .then([&] { replaceFile(); gate.leaveInstall(); });

#include "toolkit/framework/future.h"

#include <QFuture>

namespace app {

class InstallGate
{
public:
    // Ready once the query may run.
    QFuture<void> enterQuery();
    void leaveQuery();

    // Ready once the installs before this one have ended.
    QFuture<void> enterInstall();
    // Ready once the queries that entered before the running install have left.
    QFuture<void> whenQueriesLeft();
    // Lets the next install in, or else the queries that waited.
    void leaveInstall();

private:
    int m_runningInstalls = 0;
    int m_activeQueries = 0;
    toolkit::Waiters<void> m_waitingInstalls;
    toolkit::Waiters<void> m_waitingQueries;
    toolkit::Waiters<void> m_drained; // the one install that waits for the queries to leave
};

} // namespace app
