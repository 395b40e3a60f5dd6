#pragma once

#include "capture/encoding/CaptureError.h"
#include "capture/encoding/StagingFile.h"

#include <QImage>
#include <QString>
#include <expected>
#include <memory>
#include <vector>
#include <zlib.h>

namespace glimplet {

// Writes the tall image of a scrolling capture as a PNG while the capture runs, one strip of rows at a
// time, so memory stays at one strip plus the compressor however tall the image grows. The height is only
// known at the end: the header carries 1 until `finish` rewrites it in place. The file is built under a
// hidden name beside the destination and appears under the destination's name only when complete.
//
// Not thread-safe: one owner calls it from one thread at a time.
class ScrollingPNGWriter {
public:
    static constexpr int outputBufferSize = 65536;

    // Creates the staging file and writes the signature, the header (height 1) and the colour-space chunk.
    static std::expected<std::unique_ptr<ScrollingPNGWriter>, CaptureError> create(
        qint64 width, const QString& destination);

    // Ends the compressor, closes and removes the staging file unless `finish` moved it into place.
    ~ScrollingPNGWriter();
    ScrollingPNGWriter(const ScrollingPNGWriter&) = delete;
    ScrollingPNGWriter& operator=(const ScrollingPNGWriter&) = delete;

    // Adds every row of `strip` (exactly `width` pixels wide) below the rows written so far.
    std::expected<void, CaptureError> append(const QImage& strip);
    // Completes the file and moves it to the destination, or to the first free numbered name beside it when
    // the destination is taken. Returns the path of the finished file. Call at most once.
    std::expected<QString, CaptureError> finish();

    int width() const { return m_width; }
    int height() const { return m_height; }
    QString destination() const { return m_destination; }
    QString stagingPath() const { return m_staging.path(); }

private:
    ScrollingPNGWriter(int width, QString destination);

    std::expected<void, CaptureError> writeHeader(quint32 height);
    std::expected<void, CaptureError> writeChunk(const char (&type)[5], const void* data, size_t size);
    // Runs the compressor over its current input and writes whatever it produces as IDAT chunks.
    std::expected<void, CaptureError> compress(int flush);

    int m_width = 0;
    QString m_destination;
    StagingFile m_staging;
    z_stream m_stream {};
    bool m_initialized = false;
    std::vector<unsigned char> m_output;
    int m_height = 0;
    std::vector<unsigned char> m_line;
};

} // namespace glimplet
