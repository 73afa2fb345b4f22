#pragma once

// The preferences of one user, kept as one JSON object in a file: integers,
// booleans and texts keep their types. A write replaces the whole file
// atomically, so a crash while writing leaves the previous file whole.

#include <QCborMap>
#include <QString>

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

class PreferenceFile
{
public:
    explicit PreferenceFile(QString path);

    const QString &path() const { return m_path; }

    // Every stored preference; a missing file holds none. Throws
    // PreferenceFileError when the file cannot be read or holds no JSON object.
    QCborMap load() const;

    // Replaces the file with these preferences, creating its directory when
    // missing. Throws PreferenceFileError when the file cannot be written.
    void save(const QCborMap &preferences) const;

private:
    QString m_path;
};

} // namespace plugins
