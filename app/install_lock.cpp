#include "app/install_lock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <stdexcept>

namespace app {

namespace {

using namespace std::chrono_literals;

// A copy writes its process number right after creating the lock file; one
// that names none for this long was stopped in between.
constexpr std::chrono::milliseconds unnamedLockGrace = 3s;
// How often a waiting copy tries the lock, and so how long a quit waits at most.
constexpr std::chrono::milliseconds retryInterval = 50ms;

// Set once the application's event loop has ended.
std::atomic_bool applicationQuits = false;

void watchForQuit()
{
    static const QMetaObject::Connection connection = QObject::connect(
        QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { applicationQuits = true; });
}

QString lockFailure(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::LockFailedError:
        return QStringLiteral("another running copy of the application is still installing the catalogue");
    case QLockFile::PermissionError:
        return QStringLiteral("the lock file cannot be created");
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("the lock file cannot be written");
}

} // namespace

InstallLock::InstallLock(const QString &path)
    : m_path(path)
    , m_lock(path)
{
    // Only a lock file that names no running process is taken over, however
    // long an install holds it.
    m_lock.setStaleLockTime(0);
    watchForQuit();
}

void InstallLock::acquire(std::chrono::milliseconds longest)
{
    const QDeadlineTimer deadline(longest);
    while (!m_lock.tryLock(0)) {
        const QLockFile::LockError error = m_lock.error();
        if (error == QLockFile::LockFailedError && namesNoProcessForLong() && m_lock.removeStaleLockFile())
            continue;
        if (error != QLockFile::LockFailedError || deadline.hasExpired())
            throw std::runtime_error("Unable to lock " + m_path.toStdString() + ": "
                                     + lockFailure(error).toStdString());
        if (applicationQuits)
            throw std::runtime_error("The wait for " + m_path.toStdString() + " ended as the application quits");
        QThread::msleep(retryInterval.count());
    }
}

void InstallLock::release()
{
    m_lock.unlock();
}

// QLockFile takes over a lock file that names a process that has ended, but
// one that names none only once it is older than the stale time, which
// would take over the lock of a running install too.
bool InstallLock::namesNoProcessForLong() const
{
    qint64 process = 0;
    QString host;
    QString application;
    if (m_lock.getLockInfo(&process, &host, &application))
        return false;
    const QDateTime written = QFileInfo(m_path).lastModified();
    return written.isValid() && qAbs(written.msecsTo(QDateTime::currentDateTime())) >= unnamedLockGrace.count();
}

} // namespace app
