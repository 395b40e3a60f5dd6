/*
 * Streams a PNG of fixed width and growing height into a staging file beside the destination.
 * create writes the signature, an IHDR with a placeholder height of 1, and an sRGB chunk. Each
 * append filters its rows and feeds them to one zlib stream, whose output goes out as IDAT chunks.
 * finish ends the stream, writes IEND, rewrites IHDR with the height counted so far, and moves the
 * file to a free name. Pixels go out as 8-bit RGB without alpha, so memory holds one line and one
 * output buffer whatever the height.
 */
#include "capture/encoding/ScrollingPNGWriter.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QUuid>
#include <array>
#include <climits>
#include <cstring>

namespace glimplet {

namespace {

const QString tooLargeMessage = QStringLiteral("This capture exceeds the PNG format or available memory.");

// PNG stores lengths, sizes and CRCs most significant byte first.
std::array<unsigned char, 4> bigEndian(quint32 value)
{
    return { static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
        static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value) };
}

// One PNG line with the Sub filter: the first pixel as it is, every later byte as its difference from
// the same channel of the pixel to its left. `pixels` are 0xAARRGGBB words whose colour is already
// premultiplied (alpha dropped means drawn over black).
void filterLine(const QRgb* pixels, int width, unsigned char* line)
{
    // Filter type 1 is Sub.
    line[0] = 1;
    unsigned char* out = line + 1;
    unsigned int red = 0, green = 0, blue = 0;
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = pixels[x];
        const unsigned int r = (pixel >> 16) & 0xFF;
        const unsigned int g = (pixel >> 8) & 0xFF;
        const unsigned int b = pixel & 0xFF;
        // Differences wrap modulo 256, so a left red of 200 and a red of 10 give 66.
        out[0] = static_cast<unsigned char>(r - red);
        out[1] = static_cast<unsigned char>(g - green);
        out[2] = static_cast<unsigned char>(b - blue);
        out += 3;
        red = r;
        green = g;
        blue = b;
    }
}

} // namespace

ScrollingPNGWriter::ScrollingPNGWriter(int width, QString destination)
    : m_width(width)
    , m_destination(std::move(destination))
{ }

std::expected<std::unique_ptr<ScrollingPNGWriter>, CaptureError> ScrollingPNGWriter::create(
    qint64 width, const QString& destination)
{
    // Limited to INT_MAX because QImage widths are int.
    if (width < 1 || width > INT_MAX)
        return std::unexpected(CaptureError::imageEncodingFailed());
    std::unique_ptr<ScrollingPNGWriter> writer(new ScrollingPNGWriter(static_cast<int>(width), destination));
    // 1 + 3 × width can pass what one allocation may hold; that is the same failure as an oversized strip.
    const auto lineSize = static_cast<size_t>(1) + 3 * static_cast<size_t>(width);
    try {
        // If either buffer cannot be allocated, this is reported as too large rather than thrown.
        writer->m_output.resize(outputBufferSize);
        writer->m_line.resize(lineSize);
    } catch (const std::bad_alloc&) {
        return std::unexpected(CaptureError::failed(tooLargeMessage));
    }

    const QString folder = QFileInfo(destination).absolutePath();
    // The staging file sits in the destination's folder, under a dot-prefixed name with a UUID.
    const QString staging = folder + QStringLiteral("/.scroll-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".partial");
    auto file = StagingFile::create(staging);
    if (!file)
        return std::unexpected(CaptureError::failed(QStringLiteral("The capture folder isn’t writable.")));
    writer->m_staging = std::move(*file);

    // Level 1 is zlib's fastest compression. m_initialized tells the destructor whether deflateEnd
    // is due. Any failure return destroys the writer, which removes the staging file.
    if (deflateInit(&writer->m_stream, 1) != Z_OK)
        return std::unexpected(CaptureError::imageEncodingFailed());
    writer->m_initialized = true;

    static constexpr unsigned char signature[8] = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
    if (auto written = writer->m_staging.write(signature, sizeof signature); !written)
        return std::unexpected(CaptureError::failed(written.error().message));
    // The height is not known yet. finish rewrites this fixed 13-byte chunk in place at offset 8,
    // directly after the signature.
    if (auto written = writer->writeHeader(1); !written)
        return std::unexpected(written.error());
    // In the sRGB chunk, rendering intent 0 means perceptual.
    static constexpr unsigned char perceptual = 0;
    if (auto written = writer->writeChunk("sRGB", &perceptual, 1); !written)
        return std::unexpected(written.error());
    return writer;
}

ScrollingPNGWriter::~ScrollingPNGWriter()
{
    if (m_initialized)
        deflateEnd(&m_stream);
    m_staging.remove();
}

std::expected<void, CaptureError> ScrollingPNGWriter::writeHeader(quint32 height)
{
    std::array<unsigned char, 13> data {};
    const auto widthBytes = bigEndian(static_cast<quint32>(m_width));
    const auto heightBytes = bigEndian(height);
    std::memcpy(data.data(), widthBytes.data(), 4);
    std::memcpy(data.data() + 4, heightBytes.data(), 4);
    data[8] = 8; // bit depth
    data[9] = 2; // truecolour
    return writeChunk("IHDR", data.data(), data.size());
}

std::expected<void, CaptureError> ScrollingPNGWriter::writeChunk(
    const char (&type)[5], const void* data, size_t size)
{
    // A chunk is its length, type, data and a CRC, sent in one gathered write. The CRC covers the
    // type and data but not the length. The size test lets IEND pass a null pointer.
    const auto length = bigEndian(static_cast<quint32>(size));
    std::array<unsigned char, 8> head {};
    std::memcpy(head.data(), length.data(), 4);
    std::memcpy(head.data() + 4, type, 4);
    uLong crc = crc32(0L, head.data() + 4, 4);
    if (size > 0)
        crc = crc32(crc, static_cast<const Bytef*>(data), static_cast<uInt>(size));
    const auto tail = bigEndian(static_cast<quint32>(crc));
    auto written
        = m_staging.write({ iovec { head.data(), head.size() }, iovec { const_cast<void*>(data), size },
            iovec { const_cast<unsigned char*>(tail.data()), tail.size() } });
    if (!written)
        return std::unexpected(CaptureError::failed(written.error().message));
    return {};
}

std::expected<void, CaptureError> ScrollingPNGWriter::compress(int flush)
{
    // Each pass offers the whole output buffer and sends whatever deflate produced as its own IDAT
    // chunk, so no chunk exceeds outputBufferSize.
    for (;;) {
        m_stream.next_out = m_output.data();
        m_stream.avail_out = outputBufferSize;
        const int result = deflate(&m_stream, flush);
        const size_t produced = outputBufferSize - m_stream.avail_out;
        if (produced > 0) {
            if (auto written = writeChunk("IDAT", m_output.data(), produced); !written)
                return written;
        }
        // While finishing, Z_OK means output is still pending, so the loop runs until
        // Z_STREAM_END.
        if (flush == Z_FINISH) {
            if (result == Z_STREAM_END)
                return {};
            if (result != Z_OK)
                return std::unexpected(CaptureError::imageEncodingFailed());
            continue;
        }
        // Without a flush, the work is done once all input is consumed and the buffer was not
        // filled. A full buffer may still have more waiting behind it.
        if (result == Z_OK) {
            if (m_stream.avail_in == 0 && m_stream.avail_out != 0)
                return {};
            continue;
        }
        if (result == Z_STREAM_END)
            return {};
        // Z_BUF_ERROR with no input left and nothing produced only means no progress was possible,
        // not a fault.
        if (result == Z_BUF_ERROR && m_stream.avail_in == 0 && produced == 0)
            return {};
        return std::unexpected(CaptureError::imageEncodingFailed());
    }
}

std::expected<void, CaptureError> ScrollingPNGWriter::append(const QImage& strip)
{
    // The height check keeps the running total within int.
    if (strip.width() != m_width || strip.height() > INT_MAX - m_height)
        return std::unexpected(CaptureError::failed(tooLargeMessage));
    if (strip.height() == 0)
        return {};

    // The rows are taken as opaque sRGB; alpha is dropped the way drawing into a bitmap without alpha does,
    // which is the premultiplied colour.
    QImage pixels = strip;
    // An invalid colour space is taken to be sRGB already.
    if (pixels.colorSpace().isValid() && pixels.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        pixels = pixels.convertedToColorSpace(QColorSpace::SRgb);
        if (pixels.isNull())
            return std::unexpected(CaptureError::failed(tooLargeMessage));
    }
    // Both formats are read as 0xAARRGGBB words. RGB32 has alpha 0xFF, and in premultiplied form
    // dropping alpha is the same as drawing over black.
    if (pixels.format() != QImage::Format_RGB32 && pixels.format() != QImage::Format_ARGB32_Premultiplied) {
        pixels = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (pixels.isNull())
            return std::unexpected(CaptureError::failed(tooLargeMessage));
    }

    for (int y = 0; y < pixels.height(); ++y) {
        filterLine(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), m_width, m_line.data());
        // zlib counts input in 32 bits; a line of a very wide image is fed in pieces.
        const unsigned char* input = m_line.data();
        size_t left = m_line.size();
        while (left > 0) {
            const auto piece = static_cast<uInt>(std::min<size_t>(left, UINT_MAX));
            m_stream.next_in = const_cast<Bytef*>(input);
            m_stream.avail_in = piece;
            if (auto compressed = compress(Z_NO_FLUSH); !compressed)
                return compressed;
            input += piece;
            left -= piece;
        }
    }
    // The height grows only after every row of the strip has been compressed.
    m_height += pixels.height();
    return {};
}

std::expected<QString, CaptureError> ScrollingPNGWriter::finish()
{
    // With no more input, Z_FINISH drains whatever deflate still holds.
    m_stream.next_in = nullptr;
    m_stream.avail_in = 0;
    if (auto compressed = compress(Z_FINISH); !compressed)
        return std::unexpected(compressed.error());
    if (auto written = writeChunk("IEND", nullptr, 0); !written)
        return std::unexpected(written.error());
    // Offset 8 is where the IHDR chunk starts. The new chunk is the same size, so it overwrites
    // the old one exactly, CRC included.
    if (auto sought = m_staging.seek(8); !sought)
        return std::unexpected(CaptureError::failed(sought.error().message));
    if (auto written = writeHeader(static_cast<quint32>(m_height)); !written)
        return std::unexpected(written.error());
    if (auto closed = m_staging.close(); !closed)
        return std::unexpected(CaptureError::failed(closed.error().message));
    auto moved = m_staging.moveToFreeName(m_destination);
    if (!moved)
        return std::unexpected(CaptureError::failed(moved.error().message));
    return *moved;
}

} // namespace glimplet
