#pragma once

#include "editor/canvas/core/RenderMode.h"

#include <QImage>
#include <QSizeF>

namespace glimplet {

class EditorDocument;
struct ScreenshotEditorRaster;

// Everything one drawing of a composition reads besides the view size. The screenshot comes from the
// raster when one is given, else from the fallback image; the layout uses `imageSize` either way, so a
// full-resolution source lays out exactly like the preview.
struct CompositionInputs {
    const EditorDocument& document;
    QSizeF imageSize; // the screenshot's size in points
    const ScreenshotEditorRaster* raster = nullptr;
    const QImage* fallback = nullptr;
    RenderMode mode = RenderMode::exportImage;
    bool pixelZoom = false; // draw the screenshot without interpolation
    double checkerboardPhase = 0; // radians; only the interactive clear backdrop uses it

    bool interactive() const { return mode == RenderMode::interactive; }
    // The crop tool is open: the canvas shows the whole screenshot and hides every layer.
    bool cropping() const;
};

} // namespace glimplet
