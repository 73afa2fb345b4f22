/*
 * Runs jobs one at a time, in the order they were posted, on a thread of its own that passes each
 * job m_database. The destructor lets the queued jobs finish and then joins the thread.
 */
#include "plugins/sqflite/sqlite_connection.h"

namespace plugins {

SqliteConnection::SqliteConnection()
    : m_thread([this] { runJobs(); })
{}

SqliteConnection::~SqliteConnection()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_jobPosted.notify_one();
    m_thread.join();
}

void SqliteConnection::post(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_jobPosted.notify_one();
}

void SqliteConnection::runJobs()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_jobPosted.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // The loop ends only on an empty queue after stopping, so jobs posted before
            // destruction still run.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job(m_database);
    }
}

} // namespace plugins
