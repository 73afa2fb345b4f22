#include "app/util/fileutil.h"

#include <cmath>

namespace app {

namespace {

// value in fixed notation with the given decimals; a half rounds away from
// zero (the quotients here are exact, so halves do occur: 2560 B is 2.5 KB).
QString fixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return QString::number(std::round(value * scale) / scale, 'f', decimals);
}

} // namespace

QString prettyFileSize(qint64 bytes)
{
    constexpr qint64 kilo = 1024;
    constexpr qint64 mega = kilo * 1024;
    constexpr qint64 giga = mega * 1024;
    const auto value = static_cast<double>(bytes);
    if (bytes < kilo)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < mega)
        return fixed(value / kilo, 0) + QStringLiteral(" KB");
    if (bytes < giga)
        return fixed(value / mega, 1) + QStringLiteral(" MB");
    return fixed(value / giga, 1) + QStringLiteral(" GB");
}

} // namespace app
