/*
 * Returns the addresses fixed at build time as strings and builds a mailto link to the developer
 * whose subject carries the given version.
 */
#include "app/util/build_settings.h"

#include <QUrl>

namespace app {

QString makerServerUrl()
{
    return QStringLiteral(GLYPHHOUND_SERVER_URL);
}

QString makerHomePage()
{
    return QStringLiteral(GLYPHHOUND_HOME_PAGE);
}

QString developerMailAddress()
{
    return QStringLiteral(GLYPHHOUND_MAIL_ADDRESS);
}

QString developerMailLink(const QString &version)
{
    const QString subject = QStringLiteral("Flutter Glyphhound ") + version + QStringLiteral(" macos");
    // Percent-encoding escapes spaces, '&' and '=' in the subject, so a version "1.2 beta" arrives
    // as "1.2%20beta" inside it.
    return QStringLiteral("mailto:") + developerMailAddress() + QStringLiteral("?subject=")
        + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

} // namespace app
