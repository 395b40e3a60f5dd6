#pragma once

#include "capture/encoding/CaptureError.h"
#include "capture/encoding/StagingFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>
#include <QString>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>

namespace glimplet {

// Turns the screen frames of one quick-GIF recording into an endlessly looping GIF89a file, written as the
// recording runs into a private temporary file and moved into place at the end. The first frame is stored
// whole; every later frame only as the smallest rectangle that changed, with unchanged pixels inside it
// transparent, drawn over the frame before. Unchanged frames, frames less than 2 centiseconds after the last
// one and anything after 70 seconds are left out.
//
// Not thread-safe: one serial queue creates, feeds, finishes and releases it.
class QuickGIFEncoder {
public:
    // The useful content of a single-image GIF.
    struct Tile {
        QByteArray colors; // red, green, blue triplets, 3 × 2^(sizeBits + 1) bytes
        std::uint8_t sizeBits = 0;
        std::uint8_t interlace = 0; // 0x40 or 0, where an image descriptor's packed byte keeps it
        QByteArray lzw; // minimum code size, data sub-blocks and the terminator, as found
        std::optional<std::uint8_t> transparentIndex;
        friend bool operator==(const Tile&, const Tile&) = default;
    };

    struct Finished {
        double duration = 0; // seconds
        QString path; // where the file went: the destination, or the first free numbered name beside it
    };

    // Frame sizes are 1 to 65535 pixels each way. Creates the empty temporary file (mode 0600).
    static std::expected<std::unique_ptr<QuickGIFEncoder>, CaptureError> create(int width, int height);

    // Closes and removes the temporary file unless `finish` moved it into place.
    ~QuickGIFEncoder();
    QuickGIFEncoder(const QuickGIFEncoder&) = delete;
    QuickGIFEncoder& operator=(const QuickGIFEncoder&) = delete;

    // Offers one frame: `pixels` holds width × height little-endian 0xAARRGGBB words (bytes blue, green,
    // red, alpha), rows without padding; `time` is its timestamp in seconds on the clock `finish` uses. The
    // frame is taken or silently skipped.
    std::expected<void, CaptureError> append(const QByteArray& pixels, double time);

    // Ends the animation at `time`, completes the file and moves it to `destination` (or a free numbered
    // name beside it; nothing is replaced). Call at most once.
    std::expected<Finished, CaptureError> finish(double time, const QString& destination);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int frameCount() const { return m_frameCount; }
    QString scratchPath() const { return m_file.path(); }

    // Removes the temporary files that recordings of crashed runs left in `folder` (the temporary folder when
    // empty): only files named as ours and owned by this user, that no live recording holds (a recording
    // keeps its file locked) and that have not changed for `minimumAge`. Returns how many went.
    static int removeStaleScratchFiles(
        const QString& folder = {}, std::chrono::seconds minimumAge = std::chrono::seconds(60));

    // The exact bounding box of the pixels whose words differ, or nothing when none does.
    static std::optional<QRect> changedBounds(
        const std::uint32_t* oldPixels, const std::uint32_t* newPixels, int width, int height);

    // Takes a single-image GIF apart; a malformed one fails with imageEncodingFailed.
    static std::expected<Tile, CaptureError> parseTile(QByteArrayView gif);

private:
    QuickGIFEncoder(int width, int height);

    std::expected<Tile, CaptureError> encodeTile(const QByteArray& pixels, const QRect& rectangle) const;
    std::expected<void, CaptureError> writePending(int delay);
    std::expected<void, CaptureError> write(const QByteArray& bytes);

    int m_width = 0;
    int m_height = 0;
    StagingFile m_file;
    QByteArray m_previous;
    QByteArray m_pending;
    std::optional<std::uint8_t> m_transparentIndex;
    QByteArray m_palette;
    double m_firstTime = 0;
    int m_pendingTick = 0;
    int m_frameCount = 0;
};

} // namespace glimplet
