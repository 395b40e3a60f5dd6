/*
 * Shared helpers for capture tests: seeded opaque noise images, a pixel comparison that ignores
 * format, and a minimal PNG chunk reader that checks each chunk's CRC with zlib. The chunk reader
 * only splits the file into chunks, and callers do any decompression or field reading themselves.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>
#include <zlib.h>

namespace glimplet::testing {

// Opaque noise: every pixel independent, so a wrongly placed or altered row is always caught.
inline QImage randomTexture(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        // The top byte is forced to 0xFF for opacity, and the other 24 bits come from the seeded
        // generator, so one seed always gives the same image.
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

// Same size and the same colour in every pixel, whatever the formats and colour spaces.
inline bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    // Both sides go through the same conversion to RGB32 before comparing, so differing formats or
    // colour spaces do not matter.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    // Only width × 4 bytes are compared per row, so padding at the end of a scan line is never
    // read.
    for (int y = 0; y < left.height(); ++y)
        if (std::memcmp(left.constScanLine(y), right.constScanLine(y), size_t(left.width()) * 4) != 0)
            return false;
    return true;
}

struct PngChunk {
    QByteArray type;
    QByteArray data;
    quint32 storedCrc = 0;
    bool crcMatches = false;
};

inline quint32 readBigEndian(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    // PNG stores lengths and CRCs with the most significant byte first.
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// The chunks after the signature, or nothing when the layout does not hold together.
inline std::optional<std::vector<PngChunk>> readPngChunks(const QByteArray& file)
{
    if (!file.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return std::nullopt;
    std::vector<PngChunk> chunks;
    // Chunks start after the eight-byte signature. Each chunk has a four-byte length, a four-byte
    // type, the data and a four-byte CRC, so 12 bytes surround the data.
    qsizetype position = 8;
    while (position < file.size()) {
        // A header or CRC that would run past the end rejects the whole file rather than returning
        // a partial list.
        if (position + 12 > file.size())
            return std::nullopt;
        const quint32 length = readBigEndian(file.constData() + position);
        if (position + 12 + qsizetype(length) > file.size())
            return std::nullopt;
        PngChunk chunk;
        chunk.type = file.mid(position + 4, 4);
        chunk.data = file.mid(position + 8, length);
        chunk.storedCrc = readBigEndian(file.constData() + position + 8 + length);
        // The CRC covers the type and the data, but not the length.
        const auto crc
            = crc32(0, reinterpret_cast<const Bytef*>(file.constData() + position + 4), 4 + length);
        chunk.crcMatches = crc == chunk.storedCrc;
        chunks.push_back(chunk);
        position += 12 + length;
    }
    return chunks;
}

} // namespace glimplet::testing
