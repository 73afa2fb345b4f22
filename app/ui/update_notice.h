#pragma once

// The version check: once per run, at the main page's start, the maker's
// server is asked for the newest version of the application; when it is
// newer than the running one, the update notice keeps its version text and
// download address for the rest of the run. The help panel reads the notice
// to show its update banner and the banner's tap runs openUpdateDownload().
//
//     toolkit::unawaited(app::checkMacVersion());
//     app::updateNotice().addListener(this, [this] { setState(); });
//     if (app::updateNotice().hasUpdate()) ... app::updateNotice().updateVersion() ...

#include "app/util/build_settings.h"
#include "toolkit/framework/change_notifier.h"

#include <QFuture>
#include <QString>

#include <optional>

namespace app {

// Whether a newer version exists, and which. Starts with no update, changes
// at most once and is never cleared; notifies its listeners when it changes.
class UpdateNotice : public toolkit::ChangeNotifier
{
public:
    bool hasUpdate() const { return m_hasUpdate; }
    // The newest version's text as the server gave it; absent until then.
    const std::optional<QString> &updateVersion() const { return m_updateVersion; }
    // The download address the server gave; absent when it gave none.
    const std::optional<QString> &updateUrl() const { return m_updateUrl; }

    // Sets the notice, all three values together, and notifies. Called by
    // checkMacVersion; a notice that is already set stays as it is.
    void setUpdate(const QString &version, const std::optional<QString> &url);

private:
    bool m_hasUpdate = false;
    std::optional<QString> m_updateVersion;
    std::optional<QString> m_updateUrl;
};

// The process's one notice.
UpdateNotice &updateNotice();

// A text that orders versions when compared code unit by code unit: the
// dotted parts compared in turn as whole numbers (the leading digits of each
// part; none counts as 0), a missing part counting as 0. So "1.2" equals
// "1.2.0" and "1.0.1000" is newer than "1.0.999".
QString versionToComparableString(const QString &version);

// Fetches the version document (serverUrl + "/flutterglyphhound/version.php",
// a JSON object with the text "version" and the optional text "url"), then
// reads the running version, and sets notice when the server's version is
// newer. The document is checked whole before anything is set. Fails, leaving
// the notice unchanged, as httpGetJson fails, when the version cannot be
// read, or when the document is not such an object.
QFuture<void> checkMacVersion(UpdateNotice &notice = updateNotice(), const QString &serverUrl = makerServerUrl());

// The update banner's tap: writes the console line "download", then opens
// the notice's download address when it is an http or https address. Fails,
// opening nothing, when the notice holds no address.
QFuture<void> openUpdateDownload(const UpdateNotice &notice = updateNotice());

} // namespace app
