/*
 * Compresses a byte array in memory into one bzip2 stream, throwing on any non-BZ_OK status.
 */
#include "tools/make_catalogue/bzip2_compress.h"

#include <bzlib.h>

#include <stdexcept>
#include <string>

namespace catalogue {

QByteArray compressBzip2(const QByteArray &data)
{
    // bzip2's documented bound: 1% more than the input plus 600 bytes.
    QByteArray compressed(data.size() + data.size() / 100 + 601, Qt::Uninitialized);
    auto length = unsigned(compressed.size());
    // The arguments 9, 0, 0 are block size, verbosity and work factor (0 means the library
    // default); length goes in as the buffer's capacity and comes back as the bytes written.
    const int status = BZ2_bzBuffToBuffCompress(compressed.data(), &length, const_cast<char *>(data.constData()),
                                                unsigned(data.size()), 9, 0, 0);
    if (status != BZ_OK)
        throw std::runtime_error("bzip2 compression failed with status " + std::to_string(status));
    compressed.truncate(length);
    return compressed;
}

} // namespace catalogue
