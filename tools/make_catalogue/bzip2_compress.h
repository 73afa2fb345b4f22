#pragma once

#include <QByteArray>

namespace catalogue {

// One bzip2 stream holding data, at the largest block size.
// Throws std::runtime_error on failure.
QByteArray compressBzip2(const QByteArray &data);

} // namespace catalogue
