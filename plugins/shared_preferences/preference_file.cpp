#include "plugins/shared_preferences/preference_file.h"

#include "protocol/channels.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>
#include <QtGlobal>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace plugins {

namespace protocol = ::protocol::shared_preferences;

namespace {

// A change holds the lock for a few milliseconds. QLockFile takes over the
// lock of a process that is gone at once; one killed between creating the
// lock file and writing its process number into it leaves an empty lock,
// taken over once it is older than the stale time. A copy waits a little
// longer than that for the lock. QLockFile::tryLock(timeout) doubles its
// pause between tries, so that a waiter may lose to copies that change the
// file without pause; tries at a short, steady interval take their turn.
constexpr int staleLockMilliseconds = 5000;
constexpr int lockWaitMilliseconds = 7000;
constexpr int lockRetryMilliseconds = 5;

// Why the lock could not be taken. QLockFile names no system error; the
// creation or the write of the lock file that failed leaves it in errno,
// which systemError holds when it was taken right after the try.
QString lockErrorText(QLockFile::LockError error, int systemError)
{
    if (error == QLockFile::LockFailedError)
        return QStringLiteral("another program keeps it locked");
    const QString reason = QStringLiteral("cannot create its lock file");
    return systemError == 0 ? reason : reason + QStringLiteral(": ") + qt_error_string(systemError);
}

PreferenceFileError unreadableFile(const QString &path, const QString &reason)
{
    return PreferenceFileError(protocol::corruptStore,
                               QStringLiteral("cannot read the preferences file %1: %2").arg(path, reason));
}

PreferenceFileError unwritableFile(const QString &path, const QString &reason)
{
    return PreferenceFileError(protocol::writeError,
                               QStringLiteral("cannot write the preferences file %1: %2").arg(path, reason));
}

} // namespace

PreferenceFileError::PreferenceFileError(QLatin1StringView code, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{}

PreferenceFile::PreferenceFile(QString path)
    : m_path(std::move(path))
{}

QCborMap PreferenceFile::load() const
{
    // Only a file that is not there holds nothing; QFile::exists() would say
    // the same of a file behind a directory that cannot be searched.
    struct stat status;
    if (::stat(QFile::encodeName(m_path).constData(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return {};
        throw unreadableFile(m_path, qt_error_string(error));
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadableFile(m_path, file.errorString());
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw unreadableFile(m_path, file.errorString());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        throw PreferenceFileError(protocol::corruptStore,
                                  QStringLiteral("the preferences file %1 is not valid JSON: %2 at offset %3")
                                      .arg(m_path, parseError.errorString())
                                      .arg(parseError.offset));
    }
    if (!document.isObject()) {
        throw PreferenceFileError(protocol::corruptStore,
                                  QStringLiteral("the preferences file %1 does not hold a JSON object").arg(m_path));
    }
    return QCborMap::fromJsonObject(document.object());
}

QCborMap PreferenceFile::update(const PreferenceChanges &changes) const
{
    std::error_code directoryError;
    std::filesystem::create_directories(QFile::encodeName(QFileInfo(m_path).absolutePath()).toStdString(),
                                        directoryError);
    if (directoryError) {
        throw unwritableFile(
            m_path, QStringLiteral("cannot create its directory: ") + QString::fromLocal8Bit(directoryError.message()));
    }
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(staleLockMilliseconds);
    const QDeadlineTimer lockDeadline(lockWaitMilliseconds);
    for (;;) {
        errno = 0;
        if (lock.tryLock(0))
            break;
        const int lockError = errno;
        if (lock.error() != QLockFile::LockFailedError || lockDeadline.hasExpired())
            throw unwritableFile(m_path, lockErrorText(lock.error(), lockError));
        QThread::msleep(lockRetryMilliseconds);
    }
    QCborMap preferences = load();
    for (const auto &change : changes)
        change(preferences);
    save(preferences);
    return preferences;
}

void PreferenceFile::save(const QCborMap &preferences) const
{
    // Unbuffered, so that a short write (a full disk, a file size limit) shows
    // here: QSaveFile would commit the truncated file otherwise. A short
    // write names no error; writing the rest does ("No space left on
    // device").
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw unwritableFile(m_path, file.errorString());
    const QByteArray json = QJsonDocument(preferences.toJsonObject()).toJson();
    for (qint64 written = 0; written < json.size();) {
        const qint64 part = file.write(json.constData() + written, json.size() - written);
        if (part <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw unwritableFile(m_path, reason);
        }
        written += part;
    }
    if (!file.commit())
        throw unwritableFile(m_path, file.errorString());
}

} // namespace plugins
