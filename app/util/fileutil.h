#pragma once

#include <QString>
#include <QtGlobal>

namespace app {

// A byte count as a short text with a unit of powers of two: "1023 B",
// "29 KB" (no decimals), "1.2 MB", "1.5 GB" (one decimal). The last digit
// shown is rounded to the nearest, a half away from zero.
QString prettyFileSize(qint64 bytes);

} // namespace app
