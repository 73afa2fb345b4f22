#include "app/install_lock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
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
    return lockFailure(path, qt_error_string(error));
}

// Locks the file open at the path unless another holder has the lock. False
// also when the file is no longer at its path: the holder before removed it
// as it let the lock go, after this copy had opened it, and the path names a
// new file now or none; over NFS the open file is stale then (ESTALE).
bool lockFileAtItsPath(int descriptor, const QString &path)
{
    struct stat locked;
    struct stat named;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor, &locked) == 0
        && ::stat(QFile::encodeName(path).constData(), &named) == 0)
        return named.st_dev == locked.st_dev && named.st_ino == locked.st_ino;
    const int error = errno;
    if (error == EWOULDBLOCK || error == EINTR || error == ENOENT || error == ESTALE)
        return false;
    throw systemFailure(path, error);
}

// Opens the lock file, creating it when it is missing. A file that this user
// may not write (another user's, or one made read-only) is opened for
// reading: the system's lock is taken on either. -1 with errno set when it
// can be opened neither way.
int openLockFile(const QByteArray &path)
{
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor >= 0 || errno != EACCES)
        return descriptor;
    const int forReading = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (forReading < 0)
        errno = EACCES;
    return forReading;
}

// Replaces a lock file that this user can neither write nor read, as the
// rights on its folder allow: it is removed and created anew. The copies
// that replace it do so one at a time, under the system's lock on the
// folder, and each tries the file again first, so that none removes a lock
// file that another has just made. -1 with errno set when the folder allows
// neither, or the file cannot be created there.
int replaceLockFile(const QString &path)
{
    const QByteArray encodedPath = QFile::encodeName(path);
    const int folder = ::open(QFile::encodeName(QFileInfo(path).path()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return -1;
    int descriptor = -1;
    if (::flock(folder, LOCK_EX) == 0) {
        descriptor = openLockFile(encodedPath);
        if (descriptor < 0 && errno == EACCES && (::unlink(encodedPath.constData()) == 0 || errno == ENOENT))
            descriptor = ::open(encodedPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }
    const int error = errno;
    ::close(folder); // and with it the folder's lock
    errno = error;
    return descriptor;
}

} // namespace

InstallLock::InstallLock(const QString &path)
    : m_path(path)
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
                m_path, QStringLiteral("another running copy of the application is still installing the catalogue"));
        if (applicationQuits)
            throw std::runtime_error("The wait for " + m_path.toStdString() + " ended as the application quits");
        QThread::msleep(retryInterval.count());
    }
}

void InstallLock::release()
{
    if (m_descriptor < 0)
        return;
    // Removed while it is still locked, so that no copy locks it after this
    // one: a copy that opened it before locks it then, finds it gone from its
    // path and tries again. A file that cannot be removed stays the lock file.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_descriptor);
    m_descriptor = -1;
}

// A new open of the file each time: the lock belongs to the open file, so a
// holder in this process keeps it from this one as well.
bool InstallLock::tryLock()
{
    int descriptor = openLockFile(QFile::encodeName(m_path));
    if (descriptor < 0 && errno == EACCES)
        descriptor = replaceLockFile(m_path);
    if (descriptor < 0)
        throw systemFailure(m_path, errno);
    try {
        if (lockFileAtItsPath(descriptor, m_path)) {
            m_descriptor = descriptor;
            return true;
        }
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    ::close(descriptor);
    return false;
}

} // namespace app
