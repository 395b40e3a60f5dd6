#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace glimplet {

// Image files made in memory: the image in `format` (lossy formats at quality 95).
inline QByteArray encodeImage(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "png") != 0)
        writer.setQuality(95);
    EXPECT_TRUE(writer.write(image)) << format << writer.errorString().toStdString();
    return bytes;
}

// Qt cannot write EXIF, so the orientation tag is spliced in by hand: an APP1 segment right after the
// JPEG's start-of-image marker holding a big-endian TIFF header and one IFD entry, Orientation (0x0112,
// SHORT, 1 value).
inline QByteArray jpegWithOrientation(const QImage& image, int orientation)
{
    const QByteArray jpeg = encodeImage(image, "jpeg");
    QByteArray tiff;
    tiff.append("MM\x00\x2a", 4).append("\x00\x00\x00\x08", 4); // byte order, magic, first IFD at 8
    tiff.append("\x00\x01", 2); // one entry
    tiff.append("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // tag, type SHORT, count 1
    tiff.append(char(0)).append(char(orientation)).append("\x00\x00", 2); // value, padded to 4 bytes
    tiff.append("\x00\x00\x00\x00", 4); // no next IFD
    QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    EXPECT_TRUE(jpeg.startsWith("\xff\xd8"));
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace glimplet
