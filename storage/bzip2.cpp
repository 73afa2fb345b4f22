/*
 * Compresses a whole buffer into one bzip2 stream with a single library call, and decodes one
 * stream into a device through a decoder object that owns the library's stream state. The decoder
 * hands over the whole input at once and drains the output a mebibyte at a time, writing each
 * piece before asking for more, so memory does not grow with the decoded size. Every failure, from
 * the library or from the device, becomes a std::runtime_error, and once built the decoder
 * releases its stream state in its destructor, thrown or not.
 */
#include "storage/bzip2.h"

#include <QIODevice>

#include <bzlib.h>

#include <stdexcept>
#include <string>

namespace storage {

namespace {

class Bzip2Decoder
{
public:
    Bzip2Decoder()
    {
        // The two zeros ask for no progress messages and for the faster decoding algorithm rather
        // than the small-memory one.
        if (BZ2_bzDecompressInit(&m_stream, 0, 0) != BZ_OK)
            throw std::runtime_error("Unable to start the bzip2 decoder");
    }
    ~Bzip2Decoder() { BZ2_bzDecompressEnd(&m_stream); }
    Bzip2Decoder(const Bzip2Decoder &) = delete;
    Bzip2Decoder &operator=(const Bzip2Decoder &) = delete;

    void decode(const QByteArray &compressed, QIODevice &output)
    {
        // bzlib's next_in is a non-const pointer, but decoding only reads from it.
        m_stream.next_in = const_cast<char *>(compressed.constData());
        // The whole input is given here, once; no later round adds more.
        m_stream.avail_in = unsigned(compressed.size());
        // One 1 MiB buffer, refilled from its start on every round.
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (;;) {
            m_stream.next_out = buffer.data();
            m_stream.avail_out = unsigned(buffer.size());
            const int status = BZ2_bzDecompress(&m_stream);
            if (status != BZ_OK && status != BZ_STREAM_END)
                throw std::runtime_error("The archive is damaged (bzip2 error " + std::to_string(status) + ")");
            // A round that fills the buffer gives 1048576 - 0 = 1048576 bytes; the last round
            // usually gives fewer.
            const qint64 produced = buffer.size() - qint64(m_stream.avail_out);
            writeAll(output, buffer.constData(), produced);
            if (status == BZ_STREAM_END)
                break;
            // Without this, a stream that stops early would keep the loop calling the library with
            // nothing left to give.
            if (m_stream.avail_in == 0 && produced == 0)
                throw std::runtime_error("The archive is truncated");
        }
        // Input left over after the end marker means other bytes follow the stream.
        if (m_stream.avail_in != 0)
            throw std::runtime_error("The archive holds data after its bzip2 stream");
    }

private:
    // A write that stops short (a full disk, a file size limit) reports no
    // error; the write of the rest fails with the system's cause.
    static void writeAll(QIODevice &output, const char *data, qint64 size)
    {
        for (qint64 written = 0; written < size;) {
            const qint64 part = output.write(data + written, size - written);
            // write gives -1 on an error, and 0 when it took nothing; either one ends the decode.
            if (part <= 0)
                throw std::runtime_error("Unable to write the decoded archive: " + output.errorString().toStdString());
            written += part;
        }
    }

    // Zero-filled, so the allocator fields are null and bzlib uses its default allocation.
    bz_stream m_stream{};
};

} // namespace

QByteArray compressBzip2(const QByteArray &data)
{
    // bzip2's documented bound: 1% more than the input plus 600 bytes.
    QByteArray compressed(data.size() + data.size() / 100 + 601, Qt::Uninitialized);
    // In: the room in compressed; out: the size of the stream written there.
    auto length = unsigned(compressed.size());
    // 9 is the 900 kB block size, then no messages and work factor 0 for the library's default.
    const int status = BZ2_bzBuffToBuffCompress(compressed.data(), &length, const_cast<char *>(data.constData()),
                                                unsigned(data.size()), 9, 0, 0);
    if (status != BZ_OK)
        throw std::runtime_error("bzip2 compression failed with status " + std::to_string(status));
    // Drops the unused room after the stream.
    compressed.truncate(length);
    return compressed;
}

void decodeBzip2(const QByteArray &compressed, QIODevice &output)
{
    Bzip2Decoder().decode(compressed, output);
}

} // namespace storage
