/*
 * Counts installs and active queries and parks callers on three waiter lists. leaveInstall hands
 * the gate to the next queued install before any waiting query, and leaveQuery releases the
 * install waiting in whenQueriesLeft.
 */
#include "app/install_gate.h"

namespace app {

QFuture<void> InstallGate::enterQuery()
{
    if (m_runningInstalls == 0) {
        ++m_activeQueries;
        return QtFuture::makeReadyFuture();
    }
    return m_waitingQueries.add();
}

void InstallGate::leaveQuery()
{
    if (--m_activeQueries == 0)
        for (const auto &install : m_drained.takeAll())
            install->finish();
}

QFuture<void> InstallGate::enterInstall()
{
    // The count includes installs still queued, so new queries keep waiting until the last queued
    // install has left.
    if (m_runningInstalls++ == 0)
        return QtFuture::makeReadyFuture();
    return m_waitingInstalls.add();
}

QFuture<void> InstallGate::whenQueriesLeft()
{
    if (m_activeQueries == 0)
        return QtFuture::makeReadyFuture();
    return m_drained.add();
}

void InstallGate::leaveInstall()
{
    --m_runningInstalls;
    if (!m_waitingInstalls.isEmpty()) {
        m_waitingInstalls.takeFirst()->finish();
        return;
    }
    const auto released = m_waitingQueries.takeAll();
    // Released queries are counted as active before they resume, so an install entering meanwhile
    // waits for them in whenQueriesLeft.
    m_activeQueries += int(released.size());
    for (const auto &query : released)
        query->finish();
}

} // namespace app
