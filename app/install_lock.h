#pragma once

// The lock file under which the running copies of the application install
// the catalogue one at a time. It is waited for on a worker thread, at most
// a given time:
//
//     InstallLock lock(databasePath + QStringLiteral(".lock"));
//     lock.acquire(std::chrono::minutes(2)); // throws when it is not had
//     ...
//     lock.release();
//
// A lock file whose process runs is waited for. One that names no running
// process is taken over: at once when it names a process that has ended,
// and once it is a few seconds old when it names none (empty or unreadable,
// as a copy leaves it that stopped between creating it and writing its
// process number, or is writing it now). Every wait ends at once when the
// application quits, so that its quit, which waits for the worker threads,
// does not wait for the lock.

#include <QLockFile>
#include <QString>

#include <chrono>

namespace app {

class InstallLock
{
public:
    // Called on the GUI thread, with the application object there.
    explicit InstallLock(const QString &path);

    // Waits on the calling thread until the lock is had. Throws
    // std::runtime_error naming the lock file when the wait runs out, the
    // lock file cannot be created, or the application quits meanwhile.
    void acquire(std::chrono::milliseconds longest);
    void release();

private:
    bool namesNoProcessForLong() const;

    QString m_path;
    QLockFile m_lock;
};

} // namespace app
