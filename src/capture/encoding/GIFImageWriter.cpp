/*
 * Builds a single-image GIF in memory with giflib. The quantiser turns the pixels into a palette
 * and one index per pixel. The palette becomes the global colour map, and the indices are written
 * row by row through an output callback that appends to a QByteArray. Any giflib failure returns
 * nothing, and the unique_ptr deleters close the GIF and free the colour map on those early
 * returns.
 */
#include "capture/encoding/GIFImageWriter.h"

#include "capture/encoding/GIFPaletteQuantizer.h"

#include <gif_lib.h>
#include <memory>

namespace glimplet::GIFImageWriter {

namespace {

// giflib's output callback: UserData is the QByteArray given to EGifOpen, and returning `length`
// reports every byte as written.
int appendToByteArray(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct ColorMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

} // namespace

std::optional<QByteArray> encode(const std::uint32_t* pixels, int width, int height, bool opaque)
{
    // 65535 is the most that a GIF's 16-bit width and height fields can hold.
    if (!pixels || width < 1 || height < 1 || width > 65535 || height > 65535)
        return std::nullopt;
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    GIFPaletteQuantizer::Result quantized = GIFPaletteQuantizer::quantize(pixels, pixelCount, opaque);

    // The quantiser gives entryCount colours as flat R, G, B triples.
    std::vector<GifColorType> colours(static_cast<size_t>(quantized.entryCount));
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = { quantized.colors[i * 3], quantized.colors[i * 3 + 1], quantized.colors[i * 3 + 2] };
    std::unique_ptr<ColorMapObject, ColorMapFree> map(GifMakeMapObject(quantized.entryCount, colours.data()));
    if (!map)
        return std::nullopt;

    QByteArray output;
    // Only a starting capacity; the array still grows as giflib writes.
    output.reserve(static_cast<qsizetype>(pixelCount / 2 + 1024));
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&output, appendToByteArray, &error));
    if (!gif)
        return std::nullopt;
    // Selects GIF89a, which the graphic control extension below requires.
    EGifSetGifVersion(gif.get(), true);
    // Colour resolution 8, background index 0, and the palette as the global colour map.
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_ERROR)
        return std::nullopt;
    // Only TransparentColor matters here; the delay is 0 and no user input is asked for.
    if (quantized.transparentIndex) {
        GraphicsControlBlock control {};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = *quantized.transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension)
            == GIF_ERROR)
            return std::nullopt;
    }
    // A full-frame image at 0,0, not interlaced, with no local colour map, so the global one
    // applies.
    if (EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return std::nullopt;
    GifPixelType* row = quantized.indices.data();
    // `indices` holds exactly width bytes per row with no padding, so each line starts `width`
    // further on.
    for (int y = 0; y < height; ++y, row += width) {
        if (EGifPutLine(gif.get(), row, width) == GIF_ERROR)
            return std::nullopt;
    }
    // Released from the unique_ptr so the close happens once, here, where its result can be
    // checked.
    GifFileType* closing = gif.release();
    if (EGifCloseFile(closing, &error) == GIF_ERROR)
        return std::nullopt;
    return output;
}

} // namespace glimplet::GIFImageWriter
