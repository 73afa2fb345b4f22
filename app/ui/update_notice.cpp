/*
 * Implements the update notice and the version check. checkMacVersion fetches the server's JSON,
 * reads the running version, validates the document, compares both versions through
 * versionToComparableString and, when the server's is greater, sets the notice. openUpdateDownload
 * then opens the address that the notice holds.
 */
#include "app/ui/update_notice.h"

#include "app/platform/package_info.h"
#include "app/util/networkutil.h"
#include "app/util/url_opener.h"

#include <QJsonObject>
#include <QStringList>

#include <stdexcept>

namespace app {

namespace {

struct VersionDocument
{
    QString version;
    std::optional<QString> url;
};

// Any shape other than an object with a text "version" throws; "url" may be absent or null, which
// gives no address, but any other non-text value throws.
VersionDocument readVersionDocument(const QJsonValue &answer)
{
    if (!answer.isObject())
        throw std::runtime_error("version document: not an object");
    const QJsonObject document = answer.toObject();
    const QJsonValue version = document.value(QLatin1StringView("version"));
    if (!version.isString())
        throw std::runtime_error("version document: \"version\" is not a text");
    const QJsonValue url = document.value(QLatin1StringView("url"));
    if (url.isUndefined() || url.isNull())
        return {version.toString(), std::nullopt};
    if (!url.isString())
        throw std::runtime_error("version document: \"url\" is not a text");
    return {version.toString(), url.toString()};
}

// The leading decimal digits of part, without leading zeros ("" for 0).
QString numberOf(QStringView part)
{
    qsizetype end = 0;
    while (end < part.size() && part[end] >= u'0' && part[end] <= u'9')
        ++end;
    qsizetype start = 0;
    while (start < end && part[start] == u'0')
        ++start;
    // For example, "007b" gives "7", while "beta" and "00" both give "".
    return part.mid(start, end - start).toString();
}

} // namespace

void UpdateNotice::setUpdate(const QString &version, const std::optional<QString> &url)
{
    if (m_hasUpdate)
        return;
    m_hasUpdate = true;
    m_updateVersion = version;
    m_updateUrl = url;
    notifyListeners();
}

UpdateNotice &updateNotice()
{
    static UpdateNotice notice;
    return notice;
}

QString versionToComparableString(const QString &version)
{
    // Each part's number is written as its digit count (three digits) and
    // its digits, so that a longer number sorts after a shorter one; parts
    // that are 0 at the end are left out, so that a missing part equals 0.
    QStringList parts;
    for (const QStringView part : QStringView(version).split(u'.'))
        parts.append(numberOf(part));
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QString comparable;
    for (const QString &number : parts)
        comparable += QStringLiteral("%1").arg(number.size(), 3, 10, QLatin1Char('0')) + number;
    return comparable;
}

QFuture<void> checkMacVersion(UpdateNotice &notice, const QString &serverUrl)
{
    return httpGetJson(serverUrl + QStringLiteral("/flutterglyphhound/version.php"))
        .then([](const QJsonValue &answer) {
            // The running version is read only after the answer arrives; readVersionDocument runs
            // inside this continuation, so a malformed document fails the future after that read
            // and before any comparison.
            return platform::PackageInfo::fromPlatform().then([answer](const platform::PackageInfo &running) {
                return std::make_pair(readVersionDocument(answer), running.version);
            });
        })
        .unwrap()
        .then([&notice](const std::pair<VersionDocument, QString> &found) {
            const auto &[document, runningVersion] = found;
            // The comparison is strictly greater: an equal or older server version leaves the
            // notice untouched. notice is captured by reference, so it must outlive the request.
            if (versionToComparableString(document.version) > versionToComparableString(runningVersion))
                notice.setUpdate(document.version, document.url);
        });
}

QFuture<void> openUpdateDownload(const UpdateNotice &notice)
{
    qInfo().noquote() << "download";
    if (!notice.updateUrl()) {
        // With no address, the function returns a future already finished with an exception, so
        // the caller sees the failure and nothing is launched.
        QPromise<void> failed;
        failed.start();
        failed.setException(std::make_exception_ptr(std::runtime_error("the update notice holds no download address")));
        failed.finish();
        return failed.future();
    }
    return launchWebUrlStr(*notice.updateUrl());
}

} // namespace app
