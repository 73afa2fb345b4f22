#pragma once

// The lock under which the running copies of the application install the
// catalogue one at a time. It is waited for on a worker thread, at most a
// given time:
//
//     InstallLock lock(databasePath + QStringLiteral(".lock"));
//     lock.acquire(std::chrono::minutes(2)); // throws when it is not had
//     ...
//     lock.release();
//
// The lock is the system's advisory lock (flock) on the lock file; what the
// file holds does not count. It is held while its holder lives, however long
// the install takes, and ends with the holder, also when that is killed: a
// lock file left behind is taken over at the next try, whatever process,
// program or machine it names, and whoever owns it: one that this user may
// not write is locked open for reading, one they may not even read is
// removed and created anew where its folder lets them. On a home shared
// over NFS the lock is the server's, freed once the server has seen its
// holder go (NFSv4: once the holder's lease runs out), not at once. The
// system grants the lock to one holder at a time, an earlier one in this
// process included. The holder removes the lock file as it lets the lock go.
// Every wait ends at once when the application quits, so that its quit,
// which waits for the worker threads, does not wait for the lock.

#include <QString>

#include <chrono>

namespace app {

class InstallLock
{
public:
    // Called on the GUI thread, with the application object there.
    explicit InstallLock(const QString &path);
    ~InstallLock();
    InstallLock(const InstallLock &) = delete;
    InstallLock &operator=(const InstallLock &) = delete;

    // Waits on the calling thread until the lock is had. Throws
    // std::runtime_error naming the lock file when the wait runs out, the
    // application quits meanwhile, or the lock file can be neither opened
    // nor replaced, or cannot be locked (with the system's cause).
    void acquire(std::chrono::milliseconds longest);
    // Lets the lock go and removes the lock file; does nothing when the
    // lock is not had.
    void release();

private:
    // Whether the lock is had now; false while another holder has it.
    bool tryLock();

    QString m_path;
    int m_descriptor = -1; // the lock file's, open while the lock is had
};

} // namespace app
