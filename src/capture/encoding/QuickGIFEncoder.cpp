/*
 * Builds the GIF file frame by frame while the recording runs. create makes a locked scratch file.
 * append turns each accepted frame into a tile and writes the frame before it. finish writes the
 * last held frame with its closing delay and the trailer, then moves the file into place. A
 * frame's delay is known only when the next frame arrives, so from the first accepted frame one
 * encoded image waits in m_pending until the next frame or finish. Tiles come from GIFImageWriter
 * as whole single-image GIFs that parseTile takes apart. The first tile's colours become the
 * global table, which later tiles reuse when their colours match. m_previous keeps the last
 * accepted frame, and each new frame is compared with it.
 */
#include "capture/encoding/QuickGIFEncoder.h"

#include "capture/encoding/GIFImageWriter.h"
#include "platform/log/Log.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glimplet {

namespace {

// The last frame that can start is at 69.98 s and the animation ends at 70 s at the latest.
constexpr double lastStartTick = 6998;
// Ticks are centiseconds after the first frame's time, which is the unit of GIF frame delays.
constexpr double lastEndTick = 7000;

// GIF stores its 16-bit fields low byte first, so 640 (0x0280) becomes 0x80, 0x02.
void appendLittleEndian16(QByteArray& bytes, int value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

// Every structural fault that parseTile finds is reported as an encoding failure.
CaptureError malformed()
{
    return CaptureError::imageEncodingFailed();
}

} // namespace

QuickGIFEncoder::QuickGIFEncoder(int width, int height)
    : m_width(width)
    , m_height(height)
{ }

std::expected<std::unique_ptr<QuickGIFEncoder>, CaptureError> QuickGIFEncoder::create(int width, int height)
{
    // The logical screen and image descriptors hold each size in 16 bits.
    if (width < 1 || width > 65535 || height < 1 || height > 65535)
        return std::unexpected(CaptureError::imageEncodingFailed());
    std::unique_ptr<QuickGIFEncoder> encoder(new QuickGIFEncoder(width, height));
    // The uppercase UUID without braces gives exactly the name shape that removeStaleScratchFiles'
    // pattern accepts, so the sweep recognises these files.
    const QString scratch = QDir::tempPath() + QStringLiteral("/Glimplet-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".partial");
    auto file = StagingFile::create(scratch);
    if (!file)
        return std::unexpected(
            CaptureError::failed(QStringLiteral("Could not create the GIF recording file.")));
    // The lock tells a live recording from one a crash left behind; where locks are not to be had, the
    // sweep cannot take one either and leaves every file alone.
    if (auto locked = file->lockExclusively(); !locked)
        qCWarning(logCapture).noquote() << locked.error().message;
    // From here the encoder owns the scratch file, and its destructor removes it.
    encoder->m_file = std::move(*file);
    return encoder;
}

int QuickGIFEncoder::removeStaleScratchFiles(const QString& folder, std::chrono::seconds minimumAge)
{
    // The glob below only prefilters names. This pattern demands the full UUID shape, so a name
    // like Glimplet-x.partial is passed over.
    static const QRegularExpression ours(
        QStringLiteral("^Glimplet-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.partial$"));
    const QString where = folder.isEmpty() ? QDir::tempPath() : folder;
    const QStringList names = QDir(where).entryList(
        { QStringLiteral("Glimplet-*.partial") }, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    const time_t now = ::time(nullptr);
    int removed = 0;
    for (const QString& name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(where + QLatin1Char('/') + name);
        // O_NOFOLLOW makes a symbolic link at the name fail to open. O_NONBLOCK keeps a FIFO of
        // that name from blocking the open.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened { };
        struct stat named { };
        // A file is stale only when all of these hold: it is a regular file owned by the effective
        // user, it has been unmodified for minimumAge, no one else holds an exclusive flock on it
        // (a live recording keeps one), and the name still leads to the opened inode. With 60 s, a
        // file last written 59 s ago stays.
        const bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
            && now - opened.st_mtime >= minimumAge.count() && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            // Still the file that was looked at, under the same name.
            && ::lstat(path.constData(), &named) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino;
        // Only successful unlinks are counted. The lock held through fd is released by the close
        // after it.
        if (stale && ::unlink(path.constData()) == 0) {
            ++removed;
            qCInfo(logCapture).noquote() << "Removed the GIF recording file of an earlier run:" << name;
        }
        ::close(fd);
    }
    return removed;
}

QuickGIFEncoder::~QuickGIFEncoder()
{
    m_file.remove();
}

std::optional<QRect> QuickGIFEncoder::changedBounds(
    const std::uint32_t* oldPixels, const std::uint32_t* newPixels, int width, int height)
{
    // The box starts empty, with left past every column and right before them, so the first
    // changed row sets both sides.
    int top = -1;
    int bottom = -1;
    int left = width;
    int right = -1;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* oldRow = oldPixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        const std::uint32_t* newRow = newPixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        // A single memcmp dismisses an equal row without touching the box.
        if (std::memcmp(oldRow, newRow, rowBytes) == 0)
            continue;
        bottom = y;
        if (top < 0)
            top = y;
        // Only the columns outside the box found so far need looking at.
        int x = 0;
        while (x < left && oldRow[x] == newRow[x])
            ++x;
        if (x < left)
            left = x;
        x = width - 1;
        while (x > right && oldRow[x] == newRow[x])
            --x;
        if (x > right)
            right = x;
    }
    if (top < 0)
        return std::nullopt;
    // Example: width 10, with row 2 differing in columns 4 to 6 and row 5 only in column 8. This
    // gives left 4, right 8, top 2 and bottom 5, so QRect(4, 2, 5, 4).
    return QRect(left, top, right - left + 1, bottom - top + 1);
}

std::expected<QuickGIFEncoder::Tile, CaptureError> QuickGIFEncoder::parseTile(QByteArrayView gif)
{
    const qsizetype length = gif.size();
    const auto byte = [&](qsizetype at) { return static_cast<std::uint8_t>(gif[at]); };
    // The position after the sub-blocks starting at `position` and their zero-length terminator.
    const auto skipSubBlocks = [&](qsizetype position) -> std::optional<qsizetype> {
        for (;;) {
            if (position >= length)
                return std::nullopt;
            const int blockLength = byte(position);
            position += 1 + blockLength;
            if (blockLength == 0)
                return position;
        }
    };
    // A colour table of the size a packed byte announces, starting at `position`.
    const auto colourTable = [&](std::uint8_t packed, qsizetype position) -> std::optional<QByteArray> {
        const qsizetype size = 3 * (qsizetype(1) << ((packed & 7) + 1));
        if (position + size > length)
            return std::nullopt;
        return gif.sliced(position, size).toByteArray();
    };
    // A GIF needs its 6-byte signature and 7-byte logical screen descriptor, 13 bytes in all,
    // before anything else.
    if (length <= 13)
        return std::unexpected(malformed());

    Tile tile;
    QByteArray colours;
    qsizetype position = 13;
    // Byte 10 is the screen descriptor's packed field. Bit 0x80 announces a global colour table
    // and the low three bits give its size, so 7 means 3 × 256 = 768 bytes.
    const std::uint8_t screenPacked = byte(10);
    if (screenPacked & 0x80) {
        const auto table = colourTable(screenPacked, position);
        if (!table)
            return std::unexpected(malformed());
        colours = *table;
        tile.sizeBits = screenPacked & 7;
        position += colours.size();
    }

    // Steps over each extension (introducer 0x21). A graphic control extension (label 0xF9) whose
    // flags byte has bit 0 set names the transparent index three bytes after those flags.
    while (position + 2 < length && byte(position) == 0x21) {
        if (byte(position + 1) == 0xF9 && position + 7 < length && (byte(position + 3) & 1))
            tile.transparentIndex = byte(position + 6);
        const auto next = skipSubBlocks(position + 2);
        if (!next)
            return std::unexpected(malformed());
        position = *next;
    }

    // The image descriptor (0x2C) is 10 bytes with its packed field last. A local colour table
    // after it replaces the global one.
    if (position + 10 >= length || byte(position) != 0x2C)
        return std::unexpected(malformed());
    const std::uint8_t imagePacked = byte(position + 9);
    position += 10;
    if (imagePacked & 0x80) {
        const auto table = colourTable(imagePacked, position);
        if (!table)
            return std::unexpected(malformed());
        colours = *table;
        tile.sizeBits = imagePacked & 7;
        position += colours.size();
    }
    // A tile without any colour table, or one ending before its image data, is refused.
    if (colours.isEmpty() || position >= length)
        return std::unexpected(malformed());

    // The image data: the LZW minimum code size, then the data sub-blocks.
    const auto end = skipSubBlocks(position + 1);
    if (!end || *end > length)
        return std::unexpected(malformed());
    tile.colors = colours;
    tile.interlace = imagePacked & 0x40;
    // These bytes are later copied unchanged into the animation.
    tile.lzw = gif.sliced(position, *end - position).toByteArray();
    return tile;
}

std::expected<QuickGIFEncoder::Tile, CaptureError> QuickGIFEncoder::encodeTile(
    const QByteArray& pixels, const QRect& rectangle) const
{
    const auto* frame = reinterpret_cast<const std::uint32_t*>(pixels.constData());
    std::optional<QByteArray> gif;
    if (m_previous.isEmpty()) {
        // The first frame covers the whole frame and is opaque: its pixels go to the writer as they are.
        gif = GIFImageWriter::encode(frame, m_width, m_height, true);
    } else {
        const auto* previous = reinterpret_cast<const std::uint32_t*>(m_previous.constData());
        const int tileWidth = rectangle.width();
        const int tileHeight = rectangle.height();
        // The tile starts as zero words with alpha 0. Every pixel left untouched is therefore
        // transparent and lets the previous frame show through.
        std::vector<std::uint32_t> tile(static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight));
        for (int y = 0; y < tileHeight; ++y) {
            const size_t offset = static_cast<size_t>(rectangle.top() + y) * static_cast<size_t>(m_width)
                + static_cast<size_t>(rectangle.left());
            const std::uint32_t* newRow = frame + offset;
            const std::uint32_t* oldRow = previous + offset;
            if (std::memcmp(newRow, oldRow, static_cast<size_t>(tileWidth) * 4) == 0)
                continue;
            std::uint32_t* out = tile.data() + static_cast<size_t>(y) * static_cast<size_t>(tileWidth);
            for (int x = 0; x < tileWidth; ++x) {
                if (newRow[x] != oldRow[x])
                    out[x] = newRow[x] | 0xFF000000u;
            }
        }
        gif = GIFImageWriter::encode(tile.data(), tileWidth, tileHeight, false);
    }
    if (!gif)
        return std::unexpected(CaptureError::imageEncodingFailed());
    // The writer's complete GIF is taken apart so that only its palette and image data are spliced
    // into the animation.
    return parseTile(*gif);
}

std::expected<void, CaptureError> QuickGIFEncoder::write(const QByteArray& bytes)
{
    if (auto written = m_file.write(bytes.constData(), static_cast<size_t>(bytes.size())); !written)
        return std::unexpected(CaptureError::failed(written.error().message));
    return {};
}

std::expected<void, CaptureError> QuickGIFEncoder::writePending(int delay)
{
    // The delay field holds 16 bits of centiseconds.
    const int clamped = std::clamp(delay, 0, 65535);
    // This is the graphic control extension: block size 4, then flags 0x04 (disposal 1, which
    // leaves the frame in place for the next tile to draw over) plus 0x01 when there is a
    // transparent index, then the delay low byte first, the index and the terminator. The held
    // image follows in the same gathered write.
    const unsigned char control[8]
        = { 0x21, 0xF9, 0x04, static_cast<unsigned char>(m_transparentIndex ? 0x05 : 0x04),
              static_cast<unsigned char>(clamped & 0xFF), static_cast<unsigned char>(clamped >> 8),
              m_transparentIndex.value_or(0), 0x00 };
    auto written = m_file.write({ iovec { const_cast<unsigned char*>(control), sizeof control },
        iovec { const_cast<char*>(m_pending.constData()), static_cast<size_t>(m_pending.size()) } });
    if (!written)
        return std::unexpected(CaptureError::failed(written.error().message));
    return {};
}

std::expected<void, CaptureError> QuickGIFEncoder::append(const QByteArray& pixels, double time)
{
    const qsizetype expected = qsizetype(m_width) * m_height * 4;
    if (pixels.size() != expected || !std::isfinite(time))
        return std::unexpected(CaptureError::imageEncodingFailed());

    QRect rectangle(0, 0, m_width, m_height);
    // Later frames encode only the changed rectangle. A frame identical to m_previous is dropped,
    // and the held frame simply lasts longer.
    if (!m_previous.isEmpty()) {
        const auto changed = changedBounds(reinterpret_cast<const std::uint32_t*>(m_previous.constData()),
            reinterpret_cast<const std::uint32_t*>(pixels.constData()), m_width, m_height);
        if (!changed)
            return {};
        rectangle = *changed;
    }
    const double firstTime = m_previous.isEmpty() ? time : m_firstTime;
    // A frame 1.234 s after the first one gets tick 123.
    const double rawTick = std::round((time - firstTime) * 100.0);
    // The first frame is taken whatever its time. Later frames past tick 6998 are dropped.
    if (m_frameCount > 0 && rawTick > lastStartTick)
        return {};
    // A timestamp earlier than the first frame's counts as tick 0.
    const int tick = rawTick < 0 ? 0 : static_cast<int>(rawTick);
    // If the held frame is at 100, a frame at 101 is skipped and one at 102 is taken. m_previous
    // is left as it was, so the next frame taken is compared with the last written one, and its
    // rectangle covers whatever the skipped frames changed.
    if (m_frameCount > 0 && tick < m_pendingTick + 2)
        return {};

    // The tile is made before anything is written, so a frame that cannot be encoded leaves the file as
    // it was.
    auto tile = encodeTile(pixels, rectangle);
    if (!tile)
        return std::unexpected(tile.error());

    if (m_frameCount > 0) {
        // The held frame's delay is the gap up to this frame's tick.
        if (auto written = writePending(tick - m_pendingTick); !written)
            return written;
    } else {
        QByteArray header;
        header.reserve(32 + tile->colors.size());
        header.append("GIF89a", 6);
        appendLittleEndian16(header, m_width);
        appendLittleEndian16(header, m_height);
        // In the packed byte, 0x80 marks a global colour table, 0x70 gives a colour resolution of
        // 8 bits per channel, and the low bits give the first tile's table size. Background index
        // 0 and aspect ratio 0 follow.
        header.append(static_cast<char>(0xF0 | tile->sizeBits));
        header.append('\0');
        header.append('\0');
        header.append(tile->colors);
        // The NETSCAPE2.0 application extension holds a 3-byte sub-block with id 1 and loop count
        // 0, which means endless looping, followed by the terminator.
        header.append("\x21\xFF\x0B", 3);
        header.append("NETSCAPE2.0", 11);
        header.append("\x03\x01\x00\x00\x00", 5);
        if (auto written = write(header); !written)
            return written;
        // The first tile's palette becomes the global table, and its time becomes zero for all
        // later ticks.
        m_palette = tile->colors;
        m_firstTime = time;
    }

    QByteArray pending;
    pending.reserve(16 + tile->colors.size() + tile->lzw.size());
    pending.append('\x2C');
    appendLittleEndian16(pending, rectangle.left());
    appendLittleEndian16(pending, rectangle.top());
    appendLittleEndian16(pending, rectangle.width());
    appendLittleEndian16(pending, rectangle.height());
    // A tile whose colours equal the global table stores no local table. Otherwise its table goes
    // inline, with the local-table flag set.
    if (tile->colors == m_palette) {
        pending.append(static_cast<char>(tile->interlace));
    } else {
        pending.append(static_cast<char>(0x80 | tile->sizeBits | tile->interlace));
        pending.append(tile->colors);
    }
    pending.append(tile->lzw);

    // The frame is only held here. Its bytes reach the file once the next frame or finish supplies
    // its delay.
    m_pending = std::move(pending);
    m_transparentIndex = tile->transparentIndex;
    m_previous = pixels;
    m_pendingTick = tick;
    ++m_frameCount;
    return {};
}

std::expected<QuickGIFEncoder::Finished, CaptureError> QuickGIFEncoder::finish(
    double time, const QString& destination)
{
    if (m_frameCount == 0)
        return std::unexpected(
            CaptureError::failed(QStringLiteral("No screen frames arrived. Try recording again.")));
    // The animation ends at 70 s at the latest. A NaN time falls back to the held frame's tick.
    double endTick = std::min(std::round((time - m_firstTime) * 100.0), lastEndTick);
    if (std::isnan(endTick))
        endTick = m_pendingTick;
    // The last frame shows for at least 2 ticks. If it is held at 500, an end at 501 gives 2 and
    // an end at 650 gives 150.
    int lastDelay = endTick - m_pendingTick < 3 ? 2 : static_cast<int>(endTick) - m_pendingTick;

    if (auto written = writePending(lastDelay); !written)
        return std::unexpected(written.error());
    // 0x3B is the GIF trailer.
    if (auto written = write(QByteArray(1, '\x3B')); !written)
        return std::unexpected(written.error());
    if (auto closed = m_file.close(); !closed)
        return std::unexpected(CaptureError::failed(closed.error().message));
    auto moved = m_file.moveToFreeName(destination);
    if (!moved)
        return std::unexpected(CaptureError::failed(moved.error().message));
    // The duration is the held tick plus the last delay, for example (500 + 150) / 100 = 6.5 s.
    return Finished { (m_pendingTick + lastDelay) / 100.0, *moved };
}

} // namespace glimplet
