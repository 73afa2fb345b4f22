#include "app/install_lock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

using namespace std::chrono_literals;

// How often a waiting copy tries the lock, and so how long a quit waits at most.
constexpr std::chrono::milliseconds retryInterval = 50ms;

// Set once the application's event loop has ended.
std::atomic_bool applicationQuits = false;

void watchForQuit()
{
    static const QMetaObject::Connection connection = QObject::connect(
        QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { applicationQuits = true; });
}

std::runtime_error lockFailure(const QString &path, const QString &cause)
{
    return std::runtime_error("Unable to lock " + path.toStdString() + ": " + cause.toStdString());
}

// The failure of a system call on the lock file, with the system's cause.
std::runtime_error systemFailure(const QString &path, int error)
{
    return lockFailure(path, QString::fromLocal8Bit(std::strerror(error)));
}

// Locks the open file unless another holder has the lock. False also when
// the file is no longer at its path: the holder before removed it as it let
// the lock go, after this copy had opened it, and the path names a new file
// now or none.
bool lockFileAtItsPath(QFile &file)
{
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK || error == EINTR)
            return false;
        throw systemFailure(file.fileName(), error);
    }
    struct stat locked;
    if (::fstat(file.handle(), &locked) != 0)
        throw systemFailure(file.fileName(), errno);
    struct stat named;
    if (::stat(QFile::encodeName(file.fileName()).constData(), &named) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return false;
        throw systemFailure(file.fileName(), error);
    }
    return named.st_dev == locked.st_dev && named.st_ino == locked.st_ino;
}

} // namespace

InstallLock::InstallLock(const QString &path)
    : m_file(path)
{
    watchForQuit();
}

InstallLock::~InstallLock()
{
    release();
}

void InstallLock::acquire(std::chrono::milliseconds longest)
{
    const QDeadlineTimer deadline(longest);
    while (!tryLock()) {
        if (deadline.hasExpired())
            throw lockFailure(
                m_file.fileName(),
                QStringLiteral("another running copy of the application is still installing the catalogue"));
        if (applicationQuits)
            throw std::runtime_error("The wait for " + m_file.fileName().toStdString()
                                     + " ended as the application quits");
        QThread::msleep(retryInterval.count());
    }
}

void InstallLock::release()
{
    if (!m_file.isOpen())
        return;
    // Removed while it is still locked, so that no copy locks it after this
    // one: a copy that opened it before locks it then, finds it gone from its
    // path and tries again. A file that cannot be removed stays the lock file.
    ::unlink(QFile::encodeName(m_file.fileName()).constData());
    m_file.close();
}

// A new open of the file each time: the lock belongs to the open file, so a
// holder in this process keeps it from this one as well.
bool InstallLock::tryLock()
{
    if (!m_file.open(QIODevice::ReadWrite))
        throw lockFailure(m_file.fileName(), m_file.errorString());
    try {
        if (lockFileAtItsPath(m_file))
            return true;
    } catch (...) {
        m_file.close();
        throw;
    }
    m_file.close();
    return false;
}

} // namespace app
