#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace glimplet {

// What a sticker image shows, measured once when an entry is made, in points of the 320-point square.
namespace StickerImageBounds {

// Used when the image has no pixels or none of them is visible.
inline constexpr QRectF fallbackContentBounds { 64, 24, 192, 272 };

// Every how many pixels the content scan samples: about 180 samples along the longer side.
int contentStride(QSize pixels);

// Bounds of the pixels with alpha above 0.12, one stride wide beyond the last visible sample.
QRectF contentBounds(const QImage& image);

// The head: the widest of `faces` (normalised boxes, origin bottom-left; the first of equally wide ones),
// grown over the visible pixels (alpha above 0.2) in a band 45 % of its width to either side, from one
// face height above it down to its bottom edge. Nothing without an image or a face.
std::optional<QRectF> faceBounds(const QImage& image, const QList<QRectF>& faces);

// The key under which the sticker's shirt area is stored: "sticker-shirt-area-v1-" and the SHA-256 of the
// image's canonical bytes (width and height as big-endian 32-bit numbers, then the pixels as straight
// RGBA, 8 bits each, row by row), so that equal pictures give equal keys in every run of the program.
QString placementKey(const QImage& image);

} // namespace StickerImageBounds

} // namespace glimplet
