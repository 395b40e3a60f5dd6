/*
 * Decodes image files and byte arrays into QImages, and reads their size, format and orientation
 * without decoding the pixels. HEIF content goes to libheif and everything else goes to
 * QImageReader. Each entry point first sniffs the first 64 bytes with isHeif, and the path-based
 * ones open the file through openRegularFile, so only regular files are read. Both decoders check
 * the claimed size against pixelBudget before decoding, and they bound the result with boundedSize
 * when maxPixelSize is set. Failures come back as ImageError kinds rather than as null images.
 */
#include "platform/images/ImageLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLocale>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <libheif/heif.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace glimplet {

namespace {

ImageError error(ImageError::Kind kind, QString message)
{
    return ImageError { kind, std::move(message) };
}

// Maps Qt's transformation flags back to the EXIF numbers 1 to 8. Any value not listed counts as
// upright (1).
int exifOrientation(QImageIOHandler::Transformations t)
{
    switch (int(t)) {
    case QImageIOHandler::TransformationNone:
        return 1;
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    }
    return 1;
}

// Runs before every use of a QImageReader, so the raised limit is already in place and the format
// is decided from the content, not from a file name.
void prepare(QImageReader& reader)
{
    // Qt keeps one allocation limit for the whole process; raising it once is enough.
    static std::once_flag raised;
    std::call_once(raised, [] { QImageReader::setAllocationLimit(ImageLoader::allocationLimitMegabytes); });
    reader.setDecideFormatFromContent(true);
}

ImageResult<QImage> readWithQt(QImageReader& reader, const ImageLoadOptions& options)
{
    prepare(reader);
    reader.setAutoTransform(options.applyOrientation);
    // The size comes from the header, so an oversized image is refused before any pixel is
    // decoded. A reader that cannot tell the size gives an invalid one, which passes this check
    // and is left to the allocation limit.
    const QSize stored = reader.size();
    if (ImageLoader::exceedsPixelBudget(stored))
        return std::unexpected(ImageLoader::tooLarge(stored));
    // Asking the reader to scale lets handlers that support it decode straight to the smaller
    // size.
    if (options.maxPixelSize > 0 && stored.isValid()) {
        const QSize bounded = ImageLoader::boundedSize(stored, options.maxPixelSize);
        if (bounded != stored)
            reader.setScaledSize(bounded);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        // A missing file or a device failure maps to Unreadable, an unknown format to Unsupported,
        // and every other reader error to Decode.
        switch (reader.error()) {
        case QImageReader::FileNotFoundError:
        case QImageReader::DeviceError:
            return std::unexpected(error(ImageError::Kind::Unreadable, reader.errorString()));
        case QImageReader::UnsupportedFormatError:
            return std::unexpected(error(ImageError::Kind::Unsupported, reader.errorString()));
        default:
            return std::unexpected(error(ImageError::Kind::Decode, reader.errorString()));
        }
    }
    // Handlers that cannot scale while decoding and size-less formats still honour the bound.
    if (options.maxPixelSize > 0) {
        const QSize bounded = ImageLoader::boundedSize(image.size(), options.maxPixelSize);
        if (bounded != image.size())
            image = image.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

struct HeifContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HeifHandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct HeifImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct HeifOptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

ImageError heifError(const heif_error& e)
{
    return error(ImageError::Kind::Decode,
        QStringLiteral("The HEIF image could not be read: %1").arg(QString::fromUtf8(e.message)));
}

// The primary image of a HEIF file, with the context that owns it.
struct HeifPrimary {
    // Declared before handle, so the handle is released before its context is freed, since members
    // are destroyed in reverse order.
    std::unique_ptr<heif_context, HeifContextFree> context;
    std::unique_ptr<heif_image_handle, HeifHandleFree> handle;
};

ImageResult<HeifPrimary> openHeif(const QByteArray& data)
{
    HeifPrimary primary;
    primary.context.reset(heif_context_alloc());
    if (!primary.context)
        return std::unexpected(
            error(ImageError::Kind::Decode, QStringLiteral("The HEIF decoder is not available.")));
    // libheif reads `data` in place, so the bytes must outlive the context. Each caller keeps them
    // alive for the whole call.
    heif_error e = heif_context_read_from_memory_without_copy(
        primary.context.get(), data.constData(), size_t(data.size()), nullptr);
    if (e.code != heif_error_Ok)
        return std::unexpected(heifError(e));
    heif_image_handle* handle = nullptr;
    e = heif_context_get_primary_image_handle(primary.context.get(), &handle);
    if (e.code != heif_error_Ok)
        return std::unexpected(heifError(e));
    primary.handle.reset(handle);
    return primary;
}

ImageResult<QImage> decodeHeif(const QByteArray& data, const ImageLoadOptions& options)
{
    auto primary = openHeif(data);
    if (!primary)
        return std::unexpected(primary.error());
    heif_image_handle* handle = primary->handle.get();
    // With orientation applied, the check uses the handle's width and height, which already
    // include the file's rotation; otherwise it uses the stored (ispe) size, which matches what
    // the decode will yield.
    const QSize size = options.applyOrientation
        ? QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle))
        : QSize(heif_image_handle_get_ispe_width(handle), heif_image_handle_get_ispe_height(handle));
    if (ImageLoader::exceedsPixelBudget(size))
        return std::unexpected(ImageLoader::tooLarge(size));

    std::unique_ptr<heif_decoding_options, HeifOptionsFree> decoding(heif_decoding_options_alloc());
    // libheif applies rotation and mirroring unless it is told to ignore them, and that choice
    // follows applyOrientation.
    decoding->ignore_transformations = options.applyOrientation ? 0 : 1;
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    heif_image* raw = nullptr;
    // RGBA is requested only when the image has alpha, matching the QImage formats chosen below.
    const heif_error e = heif_decode_image(handle, &raw, heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, decoding.get());
    if (e.code != heif_error_Ok)
        return std::unexpected(heifError(e));
    std::unique_ptr<heif_image, HeifImageFree> decoded(raw);

    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0)
        return std::unexpected(
            error(ImageError::Kind::Decode, QStringLiteral("The HEIF image has no pixels.")));
    // The wrapped pixels belong to libheif; the conversion makes our own copy in the program's usual
    // formats.
    const QImage wrapped(
        plane, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QImage image = wrapped.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A null result from the conversion is reported as TooLarge, with the size that was checked.
    if (image.isNull())
        return std::unexpected(ImageLoader::tooLarge(size));
    // libheif decodes at full size here, so the bound is applied by scaling afterwards.
    if (options.maxPixelSize > 0) {
        const QSize bounded = ImageLoader::boundedSize(image.size(), options.maxPixelSize);
        if (bounded != image.size())
            image = image.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

std::optional<ImageProperties> heifProperties(const QByteArray& data)
{
    auto primary = openHeif(data);
    if (!primary)
        return std::nullopt;
    heif_image_handle* handle = primary->handle.get();
    ImageProperties properties;
    // The handle's size already includes the file's rotation, so orientation stays 1 and
    // uprightSize equals storedSize.
    properties.storedSize = QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
    properties.format = QByteArrayLiteral("heif");
    return properties;
}

std::optional<ImageProperties> qtProperties(QImageReader& reader)
{
    prepare(reader);
    // canRead fails for content that no handler recognises, and a recognised format whose header
    // gives no valid size is refused as well.
    if (!reader.canRead())
        return std::nullopt;
    ImageProperties properties;
    properties.storedSize = reader.size();
    properties.format = reader.format();
    properties.orientation = exifOrientation(reader.transformation());
    if (!properties.storedSize.isValid())
        return std::nullopt;
    return properties;
}

// Opens `path` for reading only when it is a regular file. The open itself never blocks: without
// O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes. The check is made on the opened
// descriptor, so a name swapped for something else between a check and the open cannot get through.
ImageResult<std::unique_ptr<QFile>> openRegularFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::unexpected(error(ImageError::Kind::Unreadable,
            QStringLiteral("Cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)))));
    }
    struct stat info { };
    // A FIFO, device, socket or folder gets NotAFile, and the descriptor is closed before the
    // function returns.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::unexpected(
            error(ImageError::Kind::NotAFile, QStringLiteral("%1 is not a regular file.").arg(path)));
    }
    // Reads of a regular file do not wait anyway; the flag only mattered for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile closes the descriptor when it is destroyed; when this open
    // fails, the descriptor is closed here instead.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::unexpected(error(ImageError::Kind::Unreadable, file->errorString()));
    }
    return file;
}

ImageResult<QByteArray> readAll(QFile& file)
{
    QByteArray data = file.readAll();
    // An empty result could mean an empty file or a failed read, so the file's error state decides
    // between returning the data and reporting Unreadable.
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(error(ImageError::Kind::Unreadable, file.errorString()));
    return data;
}

} // namespace

QSize ImageLoader::boundedSize(QSize size, int maxPixelSize)
{
    const int longer = std::max(size.width(), size.height());
    // A size within the bound, an empty size, or a bound of 0 or less is returned unchanged, so a
    // smaller image is never enlarged.
    if (maxPixelSize <= 0 || longer <= maxPixelSize || size.isEmpty())
        return size;
    const double factor = double(maxPixelSize) / double(longer);
    // The longer side gets exactly maxPixelSize, and the other side is rounded but kept at 1 or
    // more. For example, 4000 × 3000 bounded by 1000 gives a factor of 0.25 and a result of 1000 ×
    // 750. And 5000 × 2 gives 1000 × 1, because 0.4 rounds to 0 and is raised to 1.
    const auto side = [&](int length) {
        return length == longer ? maxPixelSize : std::max(1, int(std::lround(length * factor)));
    };
    return { side(size.width()), side(size.height()) };
}

bool ImageLoader::isHeif(const QByteArray& head)
{
    // Heads shorter than 12 bytes are refused before libheif sees them, and at most 1 MiB is
    // passed on. Only a file that libheif reports as supported counts, not one it recognises but
    // cannot decode.
    if (head.size() < 12)
        return false;
    const heif_filetype_result result = heif_check_filetype(
        reinterpret_cast<const uint8_t*>(head.constData()), int(std::min<qsizetype>(head.size(), 1 << 20)));
    return result == heif_filetype_yes_supported;
}

bool ImageLoader::exceedsPixelBudget(QSize size)
{
    // An empty or invalid size is never over budget. The product is taken in 64 bits, so 50,000 ×
    // 50,000 (2.5 billion) cannot overflow an int.
    return !size.isEmpty() && qint64(size.width()) * qint64(size.height()) > pixelBudget;
}

ImageError ImageLoader::tooLarge(QSize size)
{
    // Numbers are formatted in the default locale, and the limit is shown in whole millions: 134
    // for the 2^27-pixel budget.
    const QLocale locale;
    return error(ImageError::Kind::TooLarge,
        QStringLiteral("The image is too large to open (%1 × %2 pixels). Glimplet opens images of up to %3 "
                       "million pixels.")
            .arg(locale.toString(size.width()), locale.toString(size.height()),
                locale.toString(pixelBudget / 1000000)));
}

ImageResult<QByteArray> ImageLoader::readFile(const QString& path)
{
    auto file = openRegularFile(path);
    if (!file)
        return std::unexpected(file.error());
    return readAll(**file);
}

ImageResult<QImage> ImageLoader::load(const QString& path, const ImageLoadOptions& options)
{
    auto file = openRegularFile(path);
    if (!file)
        return std::unexpected(file.error());
    // peek leaves the file position at the start, so the QImageReader below still sees the whole
    // file. HEIF is read into memory in full because libheif decodes from a buffer.
    if (isHeif((*file)->peek(64))) {
        auto data = readAll(**file);
        if (!data)
            return std::unexpected(data.error());
        return decodeHeif(*data, options);
    }
    QImageReader reader(file->get());
    return readWithQt(reader, options);
}

ImageResult<QImage> ImageLoader::loadData(const QByteArray& data, const ImageLoadOptions& options)
{
    if (isHeif(data.left(64)))
        return decodeHeif(data, options);
    // A read-only QBuffer over the bytes lets data go through the same Qt path as files.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readWithQt(reader, options);
}

std::optional<ImageProperties> ImageLoader::properties(const QString& path)
{
    auto file = openRegularFile(path);
    if (!file)
        return std::nullopt;
    if (isHeif((*file)->peek(64))) {
        auto data = readAll(**file);
        // A read failure gives no properties, the same as an image that cannot be read.
        return data ? heifProperties(*data) : std::nullopt;
    }
    QImageReader reader(file->get());
    return qtProperties(reader);
}

std::optional<ImageProperties> ImageLoader::propertiesOfData(const QByteArray& data)
{
    if (isHeif(data.left(64)))
        return heifProperties(data);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return qtProperties(reader);
}

} // namespace glimplet
