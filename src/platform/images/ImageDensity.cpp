/*
 * Reads an image's density from the pHYs chunk of a PNG, whether it comes from a device, a byte
 * array or a file, and uses it to turn pixel sizes into point sizes. pngDensity walks the chunk
 * headers that follow the signature. The density and point-size helpers fall back to 72 DPI
 * whenever the walk finds nothing, and the point-size helpers take the upright pixel size from
 * ImageLoader.
 */
#include "platform/images/ImageDensity.h"

#include "platform/images/ImageLoader.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <cmath>

namespace glimplet::ImageDensity {

namespace {
const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
}

qreal dpiFromDotsPerMeter(quint32 dotsPerMeter)
{
    // 2835 dots per metre gives 72.009, which is within 0.05 of 72, so 72 is returned; a reading
    // such as 72.3 is returned unchanged.
    const qreal dpi = qreal(dotsPerMeter) * metersPerInch;
    const qreal whole = std::round(dpi);
    return std::abs(dpi - whole) < 0.05 ? whole : dpi;
}

int dotsPerMeter(qreal dpi)
{
    // 72 DPI gives 2834.6, rounded to 2835, which dpiFromDotsPerMeter reads back as 72.
    return int(std::lround(dpi / metersPerInch));
}

std::optional<Dpi> pngDensity(QIODevice& device)
{
    if (device.read(8) != pngSignature)
        return std::nullopt;
    // The chunks before the pixel data are few and small; the walk skips each one without reading it.
    for (;;) {
        const QByteArray header = device.read(8);
        if (header.size() != 8)
            return std::nullopt;
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        const QByteArray type = header.mid(4, 4);
        // Lengths of 2^31 or more are refused. The walk also stops at the first pixel data or at
        // the end, so a pHYs placed after them is never found.
        if (type == "IDAT" || type == "IEND" || length > 0x7fffffffu)
            return std::nullopt;
        if (type == "pHYs") {
            if (length != 9)
                return std::nullopt;
            const QByteArray body = device.read(9);
            if (body.size() != 9)
                return std::nullopt;
            const quint32 x = qFromBigEndian<quint32>(body.constData());
            const quint32 y = qFromBigEndian<quint32>(body.constData() + 4);
            // The unit byte must be 1 (metres); with any other unit the two numbers give only an
            // aspect ratio, not a density.
            const bool meters = body.at(8) == 1;
            if (!meters || x == 0 || y == 0)
                return std::nullopt;
            return Dpi { dpiFromDotsPerMeter(x), dpiFromDotsPerMeter(y) };
        }
        const qint64 skip = qint64(length) + 4; // body and CRC
        if (device.isSequential()) {
            if (device.skip(skip) != skip)
                return std::nullopt;
        } else if (!device.seek(device.pos() + skip) || device.pos() > device.size()) {
            return std::nullopt;
        }
    }
}

std::optional<Dpi> pngDensity(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return pngDensity(buffer);
}

Dpi densityOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return pngDensity(file).value_or(Dpi {});
}

Dpi densityOfData(const QByteArray& data)
{
    return pngDensity(data).value_or(Dpi {});
}

QSizeF pointSize(QSize pixels, Dpi dpi)
{
    // A zero or negative density counts as 72 DPI. For example, 200 × 100 pixels at 144 DPI is 100
    // × 50 points.
    const qreal x = dpi.x > 0 ? dpi.x : defaultDpi;
    const qreal y = dpi.y > 0 ? dpi.y : defaultDpi;
    return { pixels.width() * defaultDpi / x, pixels.height() * defaultDpi / y };
}

std::optional<QSizeF> pointSizeOfFile(const QString& path)
{
    const auto properties = ImageLoader::properties(path);
    if (!properties)
        return std::nullopt;
    return pointSize(properties->uprightSize(), densityOfFile(path));
}

std::optional<QSizeF> pointSizeOfData(const QByteArray& data)
{
    const auto properties = ImageLoader::propertiesOfData(data);
    if (!properties)
        return std::nullopt;
    return pointSize(properties->uprightSize(), densityOfData(data));
}

} // namespace glimplet::ImageDensity
