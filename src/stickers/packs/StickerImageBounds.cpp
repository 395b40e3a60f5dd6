/*
 * Measures a sticker image in the 320-point square. contentBounds scans sampled alpha for the
 * visible extent. faceBounds turns a normalised face box into square points and grows it over
 * visible pixels around the head. placementKey hashes the image's canonical pixels into a
 * repeatable key. Both scans map pixels to points through StickerArtworkSquare::forImage, so
 * images of any size land in the same square.
 */
#include "stickers/packs/StickerImageBounds.h"

#include "editor/window/DigestHexStrings.h"
#include "stickers/packs/StickerArtworkSquare.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <algorithm>

namespace glimplet::StickerImageBounds {

namespace {

constexpr double kContentAlpha = 0.12;
constexpr double kHeadAlpha = 0.2;
constexpr int kContentSamples = 180;
constexpr int kHeadSamples = 240;
// How far the head band reaches beyond the face on either side, as a share of the face's width.
constexpr double kBandWidening = 0.45;

// Straight alpha, whatever the image's format.
QImage alphaOf(const QImage& image)
{
    // ARGB32 is not premultiplied, so qAlpha reads the straight alpha whatever the source format
    // was.
    return image.convertToFormat(QImage::Format_ARGB32);
}

double alphaAt(const QImage& argb, int x, int y)
{
    // x and y must lie inside the image; there is no bounds check.
    return qAlpha(reinterpret_cast<const QRgb*>(argb.constScanLine(y))[x]) / 255.0;
}

} // namespace

int contentStride(QSize pixels)
{
    // A 640-pixel image samples every 3rd pixel (640 / 180 = 3). An image under 360 pixels on its
    // longer side samples every pixel.
    return std::max(1, std::max(pixels.width(), pixels.height()) / kContentSamples);
}

QRectF contentBounds(const QImage& image)
{
    if (image.isNull())
        return fallbackContentBounds;
    const QImage argb = alphaOf(image);
    const int w = argb.width();
    const int h = argb.height();
    const int s = contentStride(argb.size());
    // Minimums start past the image and maximums at zero, so when no sample is visible maxX stays
    // below minX and the fallback is returned.
    int minX = w, minY = h, maxX = 0, maxY = 0;
    for (int y = 0; y < h; y += s) {
        for (int x = 0; x < w; x += s) {
            if (alphaAt(argb, x, y) > kContentAlpha) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < minX || maxY < minY)
        return fallbackContentBounds;
    const StickerArtworkSquare square = StickerArtworkSquare::forImage(argb.size());
    const QPointF topLeft = square.point(minX, minY);
    // The size adds one stride past the last visible sample: on a 640-pixel square (scale 0.5,
    // stride 3), samples 300 to 399 give (399 − 300 + 3) · 0.5 = 51 points.
    return { topLeft.x(), topLeft.y(), (maxX - minX + s) * square.scale, (maxY - minY + s) * square.scale };
}

std::optional<QRectF> faceBounds(const QImage& image, const QList<QRectF>& faces)
{
    if (image.isNull() || faces.isEmpty())
        return std::nullopt;
    // Only a strictly wider box replaces the current one, so among equal widths the first is kept.
    QRectF widest = faces.first();
    for (const QRectF& face : faces) {
        if (face.width() > widest.width())
            widest = face;
    }
    const QImage argb = alphaOf(image);
    const int w = argb.width();
    const int h = argb.height();
    const StickerArtworkSquare square = StickerArtworkSquare::forImage(argb.size());
    const double k = square.scale;
    // Flips y because the box's origin is bottom-left: its top in the image is 1 − (y + height).
    // With y 0.6 and height 0.2 on a 640-pixel image at scale 0.5, it starts 0.2 · 640 · 0.5 = 64
    // points down from the origin.
    const QRectF face(widest.left() * w * k + square.origin.x(),
        (1 - (widest.top() + widest.height())) * h * k + square.origin.y(), widest.width() * w * k,
        widest.height() * h * k);

    const double bandLeft = face.left() - kBandWidening * face.width();
    const double bandRight = face.right() + kBandWidening * face.width();
    // The band reaches one face height above the face and stops at its bottom edge, so pixels
    // below the face never enlarge the head.
    const double bandTop = face.top() - face.height();
    const double bandBottom = face.bottom();
    const int rowStep = std::max(1, h / kHeadSamples);
    const int columnStep = std::max(1, w / kHeadSamples);
    QRectF result = face;
    // Rows outside the band are skipped before any column is read. Each visible sample adds a
    // one-pixel square in points, so the result only ever grows from the face box.
    for (int py = 0; py < h; py += rowStep) {
        const double y = square.point(0, py).y();
        if (y < bandTop || y > bandBottom)
            continue;
        for (int px = 0; px < w; px += columnStep) {
            const double x = square.point(px, 0).x();
            if (x < bandLeft || x > bandRight || alphaAt(argb, px, py) <= kHeadAlpha)
                continue;
            result = result.united(QRectF(x, y, k, k));
        }
    }
    return result;
}

QString placementKey(const QImage& image)
{
    QByteArray canonical;
    // A null image hashes an empty buffer, so every null image gets the same key.
    if (!image.isNull()) {
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        // Width and height lead the bytes, so images of different shapes with identical pixel
        // bytes still hash differently.
        canonical.resize(8);
        qToBigEndian<quint32>(quint32(rgba.width()), canonical.data());
        qToBigEndian<quint32>(quint32(rgba.height()), canonical.data() + 4);
        // Only width · 4 bytes are taken from each row, leaving out any scanline padding.
        const qsizetype rowBytes = qsizetype(rgba.width()) * 4;
        for (int y = 0; y < rgba.height(); ++y)
            canonical.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rowBytes);
    }
    const QByteArray digest = QCryptographicHash::hash(canonical, QCryptographicHash::Sha256);
    return QStringLiteral("sticker-shirt-area-v1-") + sha256HexByteStrings(digest).join(QString());
}

} // namespace glimplet::StickerImageBounds
