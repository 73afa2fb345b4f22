#pragma once

// The catalogue archive's compression: one bzip2 stream. The catalogue tool
// compresses, the install decodes.

#include <QByteArray>

class QIODevice;

namespace storage {

// One bzip2 stream holding data, at the largest block size.
// Throws std::runtime_error on failure.
QByteArray compressBzip2(const QByteArray &data);

// Decodes compressed, which must hold exactly one whole bzip2 stream, into
// output. Throws std::runtime_error when the stream is damaged, truncated or
// followed by other data, or when output takes no more.
void decodeBzip2(const QByteArray &compressed, QIODevice &output);

} // namespace storage
