#pragma once

#include "capture/encoding/QuickGIFEncoder.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>
#include <gtest/gtest.h>

namespace glimplet {

// Writes a looping GIF of `frames` frames of `size`, each a different colour (Qt reads GIF but cannot write
// it). Returns the file's address, empty when it could not be written.
inline QUrl writeTestGIF(const QString& path, QSize size = { 20, 10 }, int frames = 3)
{
    auto encoder = QuickGIFEncoder::create(size.width(), size.height());
    EXPECT_TRUE(encoder.has_value());
    if (!encoder)
        return {};
    for (int frame = 0; frame < frames; ++frame) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(frame * 100 % 360, 255, 255));
        const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_TRUE((*encoder)->append(pixels, frame * 0.1).has_value());
    }
    const auto finished = (*encoder)->finish(frames * 0.1, path);
    EXPECT_TRUE(finished.has_value());
    return finished ? QUrl::fromLocalFile(finished->path) : QUrl();
}

} // namespace glimplet
