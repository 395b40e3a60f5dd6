#pragma once

#include "capture/encoding/CaptureError.h"
#include "core/CaptureItem.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QUuid>
#include <expected>

class QThreadPool;

namespace glimplet {

// "Screenshot " + the local time as "yyyy-MM-dd HH.mm.ss" (in the user's locale) + ".png".
QString captureFileName(const QDateTime& now = QDateTime::currentDateTime());

// The name of one shot of a repeated capture: the capture file name with "-" and the first 8 characters of
// a new UUID (upper case) before ".png", so that shots of the same second differ.
QString repeatedCaptureFileName(
    const QDateTime& now = QDateTime::currentDateTime(), const QUuid& id = QUuid::createUuid());

// Encodes `image` as PNG with a pHYs of 72·scale dots per inch and writes it to `destination` atomically
// (the file appears complete or not at all). A capture never replaces a file: when the name is taken, the
// first free name of " 2", " 3", … before the extension is used. Returns the path written.
//
// Fails with imageEncodingFailed when no PNG can be made (nothing is written), and with failed carrying the
// file system's description when writing fails. With `encoders`, the encoding uses that pool's threads
// instead of starting its own.
std::expected<QString, CaptureError> writePNG(
    const QImage& image, const QString& destination, qreal scale = 1, QThreadPool* encoders = nullptr);

// The writing half of writePNG, for bytes already encoded: atomic, under the first free name.
std::expected<QString, CaptureError> writeCaptureFile(const QByteArray& bytes, const QString& destination);

// Orders captures newest first. Stable: captures of the same moment keep their order.
void sortCapturesNewestFirst(QList<CaptureItem>& items);

} // namespace glimplet
