#pragma once

#include <QByteArray>
#include <QSize>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace glimplet {

// A valid black PNG of `size` (1-bit greyscale), a few kilobytes on disk however many pixels it claims:
// the shape of a decompression bomb, made without ever holding the pixels.
inline QByteArray sparsePNG(QSize size)
{
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray out(4, Qt::Uninitialized);
        qToBigEndian(quint32(data.size()), out.data());
        const QByteArray body = QByteArray(type, 4) + data;
        out += body;
        QByteArray crc(4, Qt::Uninitialized);
        qToBigEndian(quint32(::crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
            crc.data());
        return out + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian(quint32(size.width()), header.data());
    qToBigEndian(quint32(size.height()), header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 0; // greyscale

    // Each row: filter byte 0 and (width + 7) / 8 zero bytes, deflated row by row.
    const QByteArray row(1 + (size.width() + 7) / 8, '\0');
    z_stream stream {};
    EXPECT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
    QByteArray compressed;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    const auto pump = [&](int flush) {
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            compressed.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    for (int y = 0; y < size.height(); ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        stream.avail_in = uInt(row.size());
        pump(Z_NO_FLUSH);
    }
    pump(Z_FINISH);
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed)
        + chunk("IEND", {});
}

} // namespace glimplet
