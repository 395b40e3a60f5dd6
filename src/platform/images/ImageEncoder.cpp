/*
 * Encodes a QImage as PNG or TIFF bytes stamped with a density of 72 × the backing scale. writePng
 * passes the PNG bytes to FileOps, either as an atomic replacement or as a new file, with the
 * given mode.
 */
#include "platform/images/ImageEncoder.h"

#include "platform/images/ImageDensity.h"

#include <QBuffer>
#include <QImageWriter>

namespace glimplet::ImageEncoder {

namespace {

std::optional<QByteArray> encode(const QImage& image, qreal backingScale, const char* format)
{
    // Testing the negation of backingScale > 0 also refuses a NaN scale.
    if (image.isNull() || !(backingScale > 0))
        return std::nullopt;
    // Qt's PNG and TIFF writers store the image's own dots per metre (PNG as pHYs in metres).
    QImage dense = image;
    // A scale of 2 gives 144 DPI, stored as 5669 dots per metre. It is set on a copy, so the
    // caller's image is left as it is.
    const int dpm = ImageDensity::dotsPerMeter(ImageDensity::defaultDpi * backingScale);
    dense.setDotsPerMeterX(dpm);
    dense.setDotsPerMeterY(dpm);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(dense))
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> png(const QImage& image, qreal backingScale)
{
    return encode(image, backingScale, "png");
}

std::optional<QByteArray> tiff(const QImage& image, qreal backingScale)
{
    return encode(image, backingScale, "tiff");
}

FileResult<void> writePng(
    const QString& path, const QImage& image, qreal backingScale, Replace replace, mode_t mode)
{
    const auto bytes = png(image, backingScale);
    if (!bytes)
        return std::unexpected(
            FileError { FileError::Kind::Invalid, QStringLiteral("The image could not be encoded as PNG.") });
    // With Replace::No, createNew is used, and it fails when the name is already taken.
    if (replace == Replace::Yes)
        return FileOps::writeAtomically(path, *bytes, mode);
    return FileOps::createNew(path, *bytes, mode);
}

} // namespace glimplet::ImageEncoder
