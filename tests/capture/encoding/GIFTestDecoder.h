/*
 * Reads a GIF with giflib and replays it frame by frame onto one opaque canvas. For each frame it
 * records the painted rectangle, the raw colour indices and the control-block fields such as
 * delay, disposal and transparent index, and for the file it records the loop count. Each frame's
 * screen is a snapshot of the canvas after that frame was drawn, so tests can compare the composed
 * picture at every step against the source frames.
 */
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <gif_lib.h>
#include <optional>
#include <vector>

namespace glimplet::testing {

// A GIF as giflib reads it, with every frame drawn over the ones before (disposal "leave in place").
struct DecodedGIF {
    struct Frame {
        QImage screen; // the whole logical screen after this frame, opaque
        QRect rect;
        int delay = 0; // centiseconds
        int disposal = -1;
        std::optional<int> transparentIndex;
        bool localTable = false;
        // The raw palette indices of the frame's rectangle, row by row, before transparency is
        // applied.
        std::vector<std::uint8_t> indices;
    };
    QSize size;
    std::optional<int> loopCount;
    std::vector<Frame> frames;
};

inline std::optional<DecodedGIF> decodeGIF(const QString& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.toLocal8Bit().constData(), &error);
    if (!gif)
        return std::nullopt;
    // DGifSlurp reads all images and extensions at once; on failure the handle is closed before
    // returning.
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return std::nullopt;
    }
    DecodedGIF decoded;
    decoded.size = QSize(gif->SWidth, gif->SHeight);
    QImage screen(decoded.size, QImage::Format_RGB32);
    // The canvas starts black, and any pixel that no frame paints stays black.
    screen.fill(Qt::black);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // giflib keeps extension blocks with the image that follows them, and the loop count sits
        // in the block after the application identifier, hence e + 1.
        for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
                && QByteArray(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0") {
                const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
                // A first sub-block byte of 1 marks a loop count, stored little-endian in the next
                // two bytes; 0 means loop forever.
                if (data.ByteCount == 3 && data.Bytes[0] == 1)
                    decoded.loopCount = data.Bytes[1] | (data.Bytes[2] << 8);
            }
        }
        DecodedGIF::Frame frame;
        GraphicsControlBlock control {};
        // A frame without a graphic control block keeps delay 0, disposal -1 and no transparent
        // index.
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
            frame.delay = control.DelayTime;
            frame.disposal = control.DisposalMode;
            if (control.TransparentColor != NO_TRANSPARENT_COLOR)
                frame.transparentIndex = control.TransparentColor;
        }
        const GifImageDesc& desc = image.ImageDesc;
        frame.rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
        frame.localTable = desc.ColorMap != nullptr;
        // A local colour table takes precedence over the global one.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        frame.indices.assign(image.RasterBits, image.RasterBits + desc.Width * desc.Height);
        for (int y = 0; y < desc.Height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(screen.scanLine(desc.Top + y)) + desc.Left;
            for (int x = 0; x < desc.Width; ++x) {
                const int index = image.RasterBits[y * desc.Width + x];
                // Transparent indices leave the canvas as the earlier frames left it, which is how
                // frames compose under "leave in place".
                if (frame.transparentIndex && index == *frame.transparentIndex)
                    continue;
                const GifColorType colour = map->Colors[index];
                line[x] = qRgb(colour.Red, colour.Green, colour.Blue);
            }
        }
        // copy() detaches the snapshot from the canvas that later frames keep drawing on.
        frame.screen = screen.copy();
        decoded.frames.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

} // namespace glimplet::testing
