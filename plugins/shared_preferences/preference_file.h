#pragma once

// The preferences of one user, kept as one JSON object in a file: integers,
// booleans and texts keep their types. Several running copies of the
// application may share the file, so a change never writes a copy kept in
// memory: update() re-reads the file under a lock file, applies the changes
// and replaces the whole file atomically. A crash while writing leaves the
// previous file whole; a lock left by a crashed process is taken over.

#include <QCborMap>
#include <QCborValue>
#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace plugins {

// A failed read or write; code() is one of the channel's error codes.
class PreferenceFileError : public std::runtime_error
{
public:
    PreferenceFileError(QLatin1StringView code, const QString &message);
    QString code() const { return m_code; }

private:
    QString m_code;
};

// Changes to the stored preferences, made in order to the preferences as the
// file holds them when the changes are written.
using PreferenceChanges = QList<std::function<void(QCborMap &preferences)>>;

class PreferenceFile
{
public:
    explicit PreferenceFile(QString path);

    const QString &path() const { return m_path; }

    // Every stored preference; only a missing file holds none. Throws
    // PreferenceFileError (corrupt_store) when the file, or a directory on its
    // path, cannot be read, or when the file holds no JSON object.
    QCborMap load() const;

    // Applies the changes to the preferences stored now, creating the
    // directory when missing, and returns the preferences written. Throws
    // PreferenceFileError: write_error when the directory, the lock or the
    // file cannot be written, with the cause that the system gave ("cannot
    // write the preferences file <path>: cannot create its directory:
    // Permission denied"); corrupt_store when load() would.
    QCborMap update(const PreferenceChanges &changes) const;

private:
    void save(const QCborMap &preferences) const;

    QString m_path;
};

} // namespace plugins
