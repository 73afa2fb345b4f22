#pragma once

// Addresses fixed when the application is built (CMake cache variables
// GLYPHHOUND_SERVER_URL, GLYPHHOUND_HOME_PAGE, GLYPHHOUND_MAIL_ADDRESS).
// Operations that reach the maker's server take its address as an argument
// whose default is makerServerUrl(), so that tests point them elsewhere.

#include <QString>

namespace app {

// The maker's web server, scheme and host without a trailing "/", such as
// "https://apps.example.com".
QString makerServerUrl();

// The maker's home page, opened by the settings screen.
QString makerHomePage();

// The developer's mail address, shown and written to by the settings screen.
QString developerMailAddress();

// "mailto:" + developerMailAddress() + "?subject=" + the subject
// "Flutter Glyphhound <version> macos", percent-encoded, so that no
// version text can add fields to the mail.
QString developerMailLink(const QString &version);

} // namespace app
