/*
 * Encodes an image as PNG in memory. The image is first brought to 32-bit RGB or ARGB, and 3 or 4
 * channels are chosen by whether any pixel is translucent. The rows are then split into bands, and
 * each band is filtered and compressed as raw deflate on its own thread, either a pool's or a
 * jthread started per call. The bands are stitched into one zlib stream: a header goes before the
 * first band and the combined Adler-32 after the last, with each band written as one IDAT chunk
 * between IHDR, pHYs and IEND.
 */
#include "capture/encoding/CapturePNGEncoder.h"

#include "platform/images/ImageDensity.h"

#include <QThread>
#include <QThreadPool>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <limits>
#include <thread>
#include <vector>
#include <zlib.h>

namespace glimplet {

namespace {

// Caps the band count at height / 32, so a 100-row image gets at most 3 bands and one under 64
// rows gets a single band.
constexpr int minimumBandRows = 32;
// Never more than 16 bands, whatever the thread count.
constexpr int maximumBands = 16;

// Appends one chunk: the big-endian length of the data alone, the four-letter type, the data, then
// a CRC-32 over type and data, read back from the bytes just appended starting at `start`.
void putChunk(QByteArray& out, const char* type, const uchar* data, size_t size)
{
    uchar length[4];
    qToBigEndian<quint32>(quint32(size), length);
    out.append(reinterpret_cast<const char*>(length), 4);
    const qsizetype start = out.size();
    out.append(type, 4);
    if (size > 0)
        out.append(reinterpret_cast<const char*>(data), qsizetype(size));
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start), uInt(size + 4));
    uchar crcBytes[4];
    qToBigEndian<quint32>(quint32(crc), crcBytes);
    out.append(reinterpret_cast<const char*>(crcBytes), 4);
}

// One band of rows, filtered and compressed by one thread into the data of one IDAT chunk.
struct Band {
    int firstRow = 0;
    int rowCount = 0;
    // The last band is finished with Z_FINISH; the others end with a sync flush.
    bool last = false;
    std::vector<uchar> compressed;
    // Adler-32 of this band's filtered bytes, seeded with 1 as zlib does; the bands' values are
    // combined afterwards.
    uLong adler = 1;
    // Byte count of the filtered rows, which adler32_combine needs.
    size_t rawLength = 0;
    // Set only when deflate consumed the whole band; a single false band fails the whole encode.
    bool ok = false;
};

// The bytes of one row as PNG stores them: R, G, B (and A) per pixel.
void unpackRow(const QImage& image, int row, int channels, uchar* out)
{
    // Rows are 32-bit 0xAARRGGBB words (Format_RGB32 or ARGB32), so red sits in bits 16–23 and
    // alpha in the top byte.
    const auto* pixels = reinterpret_cast<const quint32*>(image.constScanLine(row));
    const int width = image.width();
    if (channels == 3) {
        for (int x = 0; x < width; ++x) {
            const quint32 p = pixels[x];
            out[0] = uchar(p >> 16);
            out[1] = uchar(p >> 8);
            out[2] = uchar(p);
            out += 3;
        }
    } else {
        for (int x = 0; x < width; ++x) {
            const quint32 p = pixels[x];
            out[0] = uchar(p >> 16);
            out[1] = uchar(p >> 8);
            out[2] = uchar(p);
            out[3] = uchar(p >> 24);
            out += 4;
        }
    }
}

// Writes the row with the Sub or the Up filter, whichever gives the smaller sum of (signed) residues:
// a cheap stand-in for trying every filter that does well on both text and gradients.
void filterRow(const uchar* current, const uchar* previous, int length, int channels, uchar* out)
{
    // Sub residues go straight into the output after byte 0, which is kept for the filter type;
    // they are overwritten only if Up wins.
    uchar* sub = out + 1;
    unsigned sumSub = 0;
    unsigned sumUp = 0;
    for (int i = 0; i < length; ++i) {
        // Bytes to the left of the first pixel count as 0, as the Sub filter defines.
        const uchar left = i >= channels ? current[i - channels] : 0;
        const uchar s = uchar(current[i] - left);
        const uchar u = uchar(current[i] - previous[i]);
        sub[i] = s;
        // Residues count by signed magnitude. For a byte of 200 with 10 to its left and 198 above,
        // Sub gives 190, read as −66 (66), while Up gives 2, so Up scores lower.
        sumSub += unsigned(std::abs(int(static_cast<signed char>(s))));
        sumUp += unsigned(std::abs(int(static_cast<signed char>(u))));
    }
    if (sumUp < sumSub) {
        // Filter type 2 (Up): the row is rewritten, since `sub` still holds Sub residues.
        out[0] = 2;
        for (int i = 0; i < length; ++i)
            sub[i] = uchar(current[i] - previous[i]);
    } else {
        // Filter type 1 (Sub): the residues already written stand.
        out[0] = 1;
    }
}

void encodeBand(const QImage& image, int channels, Band& band)
{
    // `length` is the bytes per row; `stride` adds the filter-type byte in front.
    const int length = image.width() * channels;
    const size_t stride = size_t(length) + 1;
    std::vector<uchar> filtered(stride * size_t(band.rowCount));
    std::vector<uchar> previous(static_cast<size_t>(length), 0);
    std::vector<uchar> current(static_cast<size_t>(length));
    // A later band starts from the real row above, so its Up residues match what a decoder of the
    // joined stream computes. The first band's row above stays all zeros, as PNG requires.
    if (band.firstRow > 0)
        unpackRow(image, band.firstRow - 1, channels, previous.data());
    for (int r = 0; r < band.rowCount; ++r) {
        unpackRow(image, band.firstRow + r, channels, current.data());
        filterRow(current.data(), previous.data(), length, channels, filtered.data() + stride * size_t(r));
        // Swapping makes the row just filtered the previous row without copying it.
        std::swap(current, previous);
    }
    band.rawLength = filtered.size();
    // A raw deflate stream carries no checksum, so each band's Adler-32 is taken here for the
    // encoder to combine.
    band.adler = adler32(1, filtered.data(), uInt(filtered.size()));

    z_stream stream {};
    // A raw stream: the zlib header and checksum are written once for all bands.
    if (deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    // Sized from deflateBound plus a margin so a single deflate call can take the whole band; if
    // it cannot, `complete` below is false.
    band.compressed.resize(deflateBound(&stream, uLong(filtered.size())) + 16);
    stream.next_in = filtered.data();
    stream.avail_in = uInt(filtered.size());
    stream.next_out = band.compressed.data();
    stream.avail_out = uInt(band.compressed.size());
    // Every band but the last ends on a byte boundary without a final block, so the next band's blocks
    // can follow it.
    const int result = deflate(&stream, band.last ? Z_FINISH : Z_SYNC_FLUSH);
    // A finishing band must reach Z_STREAM_END; a flushed band must return Z_OK with all its input
    // consumed.
    const bool complete = band.last ? result == Z_STREAM_END : (result == Z_OK && stream.avail_in == 0);
    // Shrinks the buffer to the bytes deflate actually produced.
    band.compressed.resize(stream.total_out);
    deflateEnd(&stream);
    band.ok = complete;
}

} // namespace

std::optional<QByteArray> CapturePNGEncoder::encode(const QImage& source, qreal scale, int threads)
{
    // No pool: bands beyond the first run on jthreads started for this call.
    return encode(source, scale, threads, nullptr);
}

std::optional<QByteArray> CapturePNGEncoder::encode(const QImage& source, qreal scale, QThreadPool& helpers)
{
    // The calling thread counts as one, so a pool of 3 threads gives threads = 4 and up to four
    // bands.
    return encode(source, scale, std::max(helpers.maxThreadCount(), 0) + 1, &helpers);
}

std::optional<QByteArray> CapturePNGEncoder::encode(
    const QImage& source, qreal scale, int threads, QThreadPool* helpers)
{
    // Rejects a null image and a scale that is not positive; the comparison also rejects NaN. The
    // width limit keeps width·4 + 1, the widest row with its filter byte, within int.
    if (source.isNull() || !(scale > 0) || source.width() > (std::numeric_limits<int>::max() - 1) / 4)
        return std::nullopt;

    // Straight alpha only where some pixel is not opaque.
    QImage image;
    int channels = 3;
    // Images with an alpha channel are converted to non-premultiplied ARGB32 and scanned. The
    // first pixel whose alpha is not 0xff switches to 4 channels and ends the scan.
    if (source.hasAlphaChannel()) {
        image = source.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height() && channels == 3; ++y) {
            const auto* pixels = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((pixels[x] >> 24) != 0xff) {
                    channels = 4;
                    break;
                }
            }
        }
    } else if (source.format() == QImage::Format_RGB32) {
        // Already RGB32, so it is used without conversion.
        image = source;
    } else {
        image = source.convertToFormat(QImage::Format_RGB32);
    }
    // A failed conversion leaves a null image, which fails the encode.
    if (image.isNull())
        return std::nullopt;

    const int height = image.height();
    const int cores = threads > 0 ? threads : std::max(QThread::idealThreadCount(), 1);
    // With height 1000 on 8 cores this is min(8, 31) = 8 bands; with height 20 it is min(8, 0) =
    // 0, clamped up to 1.
    const int bandCount = std::clamp(std::min(cores, height / minimumBandRows), 1, maximumBands);
    std::vector<Band> bands(static_cast<size_t>(bandCount));
    for (int b = 0; b < bandCount; ++b) {
        // Integer division makes band sizes differ by at most one row: 100 rows in 3 bands start
        // at 0, 33 and 66, with 33, 33 and 34 rows.
        bands[size_t(b)].firstRow = int(qint64(height) * b / bandCount);
        bands[size_t(b)].rowCount = int(qint64(height) * (b + 1) / bandCount) - bands[size_t(b)].firstRow;
        bands[size_t(b)].last = b == bandCount - 1;
    }
    if (helpers) {
        // The caller encodes band 0 itself and then waits on the latch. This keeps the lambdas'
        // references to image, channels and bands valid until every helper has counted down.
        std::latch done(bandCount - 1);
        for (int b = 1; b < bandCount; ++b) {
            helpers->start([&, b] {
                encodeBand(image, channels, bands[size_t(b)]);
                done.count_down();
            });
        }
        encodeBand(image, channels, bands[0]);
        done.wait();
    } else {
        // The jthreads join when this vector is destroyed at the end of the block, so every band
        // is finished before the ok check below.
        std::vector<std::jthread> threadsForBands;
        for (int b = 1; b < bandCount; ++b)
            threadsForBands.emplace_back([&, b] { encodeBand(image, channels, bands[size_t(b)]); });
        encodeBand(image, channels, bands[0]);
    }
    if (std::any_of(bands.begin(), bands.end(), [](const Band& b) { return !b.ok; }))
        return std::nullopt;

    QByteArray out;
    size_t compressedSize = 0;
    for (const Band& b : bands)
        compressedSize += b.compressed.size();
    // Allows 12 bytes per chunk for length, type and CRC, plus room for the signature, IHDR, pHYs,
    // IEND and the zlib header and checksum.
    out.reserve(qsizetype(compressedSize + 128 + 12 * bands.size()));
    out.append("\x89PNG\r\n\x1a\n", 8);

    uchar header[13];
    qToBigEndian<quint32>(quint32(image.width()), header);
    qToBigEndian<quint32>(quint32(height), header + 4);
    header[8] = 8; // bits per channel
    // Colour type 2 is RGB and 6 is RGBA; the compression, filter method and interlace bytes are
    // all 0.
    header[9] = channels == 3 ? 2 : 6; // truecolour, with alpha for 4 channels
    header[10] = 0;
    header[11] = 0;
    header[12] = 0;
    putChunk(out, "IHDR", header, sizeof header);

    uchar density[9];
    // ImageDensity::defaultDpi times scale, converted to dots per metre (the unit pHYs uses), with
    // the same value for both axes.
    const auto dotsPerMeter = quint32(ImageDensity::dotsPerMeter(ImageDensity::defaultDpi * scale));
    qToBigEndian<quint32>(dotsPerMeter, density);
    qToBigEndian<quint32>(dotsPerMeter, density + 4);
    density[8] = 1; // metres
    putChunk(out, "pHYs", density, sizeof density);

    // The zlib header (deflate, 32 KiB window, fastest level) goes before the first band, and the checksum of
    // every band's filtered rows after the last.
    uLong adler = 1;
    for (size_t b = 0; b < bands.size(); ++b) {
        std::vector<uchar>& data = bands[b].compressed;
        if (b == 0) {
            const uchar zlibHeader[2] = { 0x78, 0x01 };
            data.insert(data.begin(), zlibHeader, zlibHeader + 2);
        }
        // Combining in band order gives the checksum of all filtered rows as one sequence; each
        // call needs the length of the band being appended.
        adler = b == 0 ? bands[b].adler : adler32_combine(adler, bands[b].adler, z_off_t(bands[b].rawLength));
        // The last band's data gets the big-endian checksum, which completes the zlib stream
        // spread across the IDAT chunks.
        if (b + 1 == bands.size()) {
            uchar checksum[4];
            qToBigEndian<quint32>(quint32(adler), checksum);
            data.insert(data.end(), checksum, checksum + 4);
        }
        // One IDAT per band; PNG decoders concatenate IDAT data, so the bands read as a single
        // stream.
        putChunk(out, "IDAT", data.data(), data.size());
    }
    // IEND carries no data; its CRC covers only the type.
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace glimplet
