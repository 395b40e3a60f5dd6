#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <expected>
#include <optional>

class QIODevice;

namespace glimplet {

struct ImageError {
    // NotAFile: the path names a FIFO, a device, a socket or a folder, which is never opened as an image.
    enum class Kind { Unreadable, NotAFile, Unsupported, TooLarge, Decode };
    Kind kind = Kind::Decode;
    QString message;
    friend bool operator==(const ImageError&, const ImageError&) = default;
};

template <typename T> using ImageResult = std::expected<T, ImageError>;

struct ImageLoadOptions {
    // 0 decodes at full size; otherwise the longer side of the result is at most this many pixels, with
    // the aspect ratio kept. A smaller image is never enlarged.
    int maxPixelSize = 0;
    // Turns the image upright as its file says (EXIF orientation, HEIF rotation and mirroring).
    bool applyOrientation = true;
};

// What can be learnt about an image without decoding its pixels.
struct ImageProperties {
    QSize storedSize; // as the pixels are stored, before any orientation is applied
    int orientation = 1; // EXIF numbering: 1 upright … 8; HEIF files report 1 (their rotation is in the size)
    QByteArray format; // "png", "jpeg", "gif", "tiff", "webp", "heif", …
    // The size once turned upright (width and height swapped for the quarter turns, 5 to 8).
    QSize uprightSize() const { return orientation >= 5 ? storedSize.transposed() : storedSize; }
    friend bool operator==(const ImageProperties&, const ImageProperties&) = default;
};

// The one way the program reads image files: PNG, JPEG, GIF (first frame), TIFF, WebP and the rest of
// Qt's formats, and HEIC/HEIF through libheif. The format is decided from the content, not the name.
// Safe to call from any thread.
class ImageLoader {
public:
    // The most pixels a decode may produce. Tall scrolling captures (610 × 20,000 is 12 million) and
    // large photographs fit many times over; a file whose header claims more, such as a small PNG that
    // inflates to tens of thousands of pixels a side, is refused from its header before any pixel is
    // decoded, with a message that says so.
    static constexpr qint64 pixelBudget = qint64(1) << 27;
    // Qt's own guard for decoders whose header gives no size: the budget at 8 bytes a pixel (16-bit
    // colour), so nothing the budget allows is refused by it.
    static constexpr int allocationLimitMegabytes = int(pixelBudget * 8 / (1024 * 1024));

    static ImageResult<QImage> load(const QString& path, const ImageLoadOptions& options = {});
    static ImageResult<QImage> loadData(const QByteArray& data, const ImageLoadOptions& options = {});

    static std::optional<ImageProperties> properties(const QString& path);
    // The bytes of a regular file. Anything else (a FIFO, a device, a socket, a folder) is refused
    // before it is read, and opening never waits for a writer.
    static ImageResult<QByteArray> readFile(const QString& path);
    static std::optional<ImageProperties> propertiesOfData(const QByteArray& data);

    // Whether the bytes start like a HEIF file (HEIC, AVIF) that libheif can read.
    static bool isHeif(const QByteArray& head);

    // Whether an image of `size` is beyond the pixel budget, and the error that says so.
    static bool exceedsPixelBudget(QSize size);
    static ImageError tooLarge(QSize size);

    // The size that a decode bounded by `maxPixelSize` yields for an image of `size` (see ImageLoadOptions).
    static QSize boundedSize(QSize size, int maxPixelSize);
};

} // namespace glimplet
