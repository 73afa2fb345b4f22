#pragma once

// One SQLite connection together with the thread it is used on: jobs run one
// at a time on that thread, in the order they were posted.

#include "storage/sqlite_database.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace plugins {

using storage::SqliteDatabase;

class SqliteConnection
{
public:
    using Job = std::function<void(SqliteDatabase &database)>;

    SqliteConnection();
    // Runs the jobs still queued, ends the thread and closes the database.
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    void post(Job job);

private:
    void runJobs();

    SqliteDatabase m_database;
    std::mutex m_mutex;
    std::condition_variable m_jobPosted;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once everything above is ready
};

} // namespace plugins
