#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

class QThreadPool;

namespace glimplet {

// Encodes captures as PNG quickly, since the user waits for the file: each row gets the cheaper of the Sub
// and Up filters (whichever leaves smaller numbers), and bands of rows are compressed at zlib's fastest level
// on several threads at once, each band ending on a byte boundary so the bands join into one zlib stream.
// The file carries a pHYs chunk of 72·scale dots per inch.
//
// Opaque images are written as 8-bit RGB, others as 8-bit RGBA (straight, not premultiplied, alpha).
class CapturePNGEncoder {
public:
    // Nothing when the image is null or too large for PNG, or the compressor fails. `threads` 0 means as many
    // as the machine has cores (a band is never fewer than 32 rows).
    static std::optional<QByteArray> encode(const QImage& image, qreal scale = 1, int threads = 0);
    // The same, with the bands beyond the caller's own compressed on `helpers`' threads (one band for each
    // of them), so that a program that encodes often starts no threads per image. The caller must not be one
    // of `helpers`' threads.
    static std::optional<QByteArray> encode(const QImage& image, qreal scale, QThreadPool& helpers);

private:
    static std::optional<QByteArray> encode(
        const QImage& image, qreal scale, int threads, QThreadPool* helpers);
};

} // namespace glimplet
