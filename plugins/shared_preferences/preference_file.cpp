#include "plugins/shared_preferences/preference_file.h"

#include "protocol/channels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace plugins {

namespace protocol = ::protocol::shared_preferences;

PreferenceFileError::PreferenceFileError(QLatin1StringView code, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{}

PreferenceFile::PreferenceFile(QString path)
    : m_path(std::move(path))
{}

QCborMap PreferenceFile::load() const
{
    QFile file(m_path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        throw PreferenceFileError(
            protocol::corruptStore,
            QStringLiteral("cannot read the preferences file %1: %2").arg(m_path, file.errorString()));
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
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

void PreferenceFile::save(const QCborMap &preferences) const
{
    const auto fail = [this](const QString &reason) {
        throw PreferenceFileError(protocol::writeError,
                                  QStringLiteral("cannot write the preferences file %1: %2").arg(m_path, reason));
    };
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        fail(QStringLiteral("cannot create its directory"));
    // Unbuffered, so that a short write (a full disk, a file size limit) shows
    // here: QSaveFile would commit the truncated file otherwise.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(file.errorString());
    const QByteArray json = QJsonDocument(preferences.toJsonObject()).toJson();
    if (file.write(json) != json.size()) {
        file.cancelWriting();
        fail(QStringLiteral("only part of it could be written"));
    }
    if (!file.commit())
        fail(file.errorString());
}

} // namespace plugins
