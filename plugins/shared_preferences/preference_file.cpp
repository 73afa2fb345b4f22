#include "plugins/shared_preferences/preference_file.h"

#include "protocol/channels.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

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

QString lockErrorText(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::LockFailedError:
        return QStringLiteral("another program keeps it locked");
    case QLockFile::PermissionError:
        return QStringLiteral("its lock file cannot be created");
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("its lock file cannot be written");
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
        throw unreadableFile(m_path, QString::fromLocal8Bit(std::strerror(error)));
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
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        throw unwritableFile(m_path, QStringLiteral("cannot create its directory"));
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(staleLockMilliseconds);
    const QDeadlineTimer lockDeadline(lockWaitMilliseconds);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || lockDeadline.hasExpired())
            throw unwritableFile(m_path, lockErrorText(lock.error()));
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
    // here: QSaveFile would commit the truncated file otherwise.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw unwritableFile(m_path, file.errorString());
    const QByteArray json = QJsonDocument(preferences.toJsonObject()).toJson();
    if (file.write(json) != json.size()) {
        file.cancelWriting();
        throw unwritableFile(m_path, QStringLiteral("only part of it could be written"));
    }
    if (!file.commit())
        throw unwritableFile(m_path, file.errorString());
}

} // namespace plugins
